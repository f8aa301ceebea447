#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>

class QWidget;

namespace kyt {

// Remembers a window's state (normal, minimised, maximised), position and size in the settings store, per window
// and unique id, and puts them back when the window loads, never larger than the screen nor off it, frame included:
// fitted again once the window manager has given the window its frame. A place is stored as it lies on the screen.
class FormRestore : public QObject {
    Q_OBJECT
public:
    FormRestore() = default;

    // Binds the window and applies its stored placement at once; call before the window is first shown.
    void Initialize(QWidget* frmForm, const QString& strRegAppName, bool bRestorePosition, const QString& strUniqueID,
                    bool bRestoreSize);
    // Takes the new id and applies the placement stored under it.
    void Restore(const QString& strUniqueID);
    // Writes the placement under the current id; also runs by itself when the window is closed or hidden.
    void Save();

    // The section the placement is kept in.
    QString Section() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply();
    int32_t ReadNumber(const char* key, const char* defaultValue) const;
    void Write(const char* key, int32_t value) const;
    void MoveOnScreenIfOff();
    void FitOnScreen();
    // Fits the window again where the frame it has is not the one it was fitted with.
    void FitIfFramed();
    // Where the window's frame lies kept whole on its screen's free area.
    QPoint StoredPlace() const;

    QPointer<QWidget> m_form;
    QString m_appName;
    bool m_restorePosition = false;
    bool m_restoreSize = false;
    QString m_uniqueId;
    // The frame the window was last fitted with.
    QSize m_fittedFrame;
    // Since the window was last shown.
    QElapsedTimer m_placing;
};

}  // namespace kyt
