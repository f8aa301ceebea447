#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <cstdint>

namespace kyt {

// Turns records done into whole-percent progress for a long export, and lets the window repaint meanwhile.
class RecordCounter : public QObject {
    Q_OBJECT

public:
    explicit RecordCounter(QObject* parent = nullptr);

    int64_t RecordCount() const { return m_recordCount; }
    // Starts counting afresh towards that many records.
    void setRecordCount(int64_t count);
    int64_t CurrentIndex() const { return m_currentIndex; }
    // Counts one record. Past 100 percent (the count was an estimate) the counter starts again as when made, and
    // says nothing.
    void DoneRecord();

signals:
    // The whole percentage changed.
    void DonePercent(int intPercent);

private:
    void Reset();
    void LetWindowsRepaint();

    int64_t m_recordCount = 500;
    int64_t m_currentIndex = 0;
    int m_lastPercent = 0;
    QElapsedTimer m_sinceRepaint;
};

}  // namespace kyt
