#include "kyt/transfer/RecordCounter.h"

#include <QCoreApplication>

#include "kytdb/core/Rounding.h"

namespace kyt {
namespace {

constexpr int64_t kFirstCount = 500;
// The message loop runs at most this often: a whole folder has over a million days, and a pass through the loop
// for each would cost more than the export's own work.
constexpr qint64 kRepaintMs = 25;

}  // namespace

RecordCounter::RecordCounter(QObject* parent) : QObject(parent) {}

void RecordCounter::setRecordCount(int64_t count) {
    Reset();
    m_recordCount = count;
}

void RecordCounter::Reset() {
    m_recordCount = kFirstCount;
    m_currentIndex = 0;
    m_lastPercent = 0;
}

void RecordCounter::DoneRecord() {
    if (m_recordCount == 0) return;
    ++m_currentIndex;
    const double percent =
        kytdb::Rounding::HalfEven(static_cast<double>(m_currentIndex) / static_cast<double>(m_recordCount) * 100.0);
    if (percent > 100.0) {
        Reset();
    } else if (static_cast<int>(percent) != m_lastPercent) {
        m_lastPercent = static_cast<int>(percent);
        emit DonePercent(m_lastPercent);
    }
    LetWindowsRepaint();
}

void RecordCounter::LetWindowsRepaint() {
    if (m_sinceRepaint.isValid() && m_sinceRepaint.elapsed() < kRepaintMs) return;
    QCoreApplication::processEvents();
    m_sinceRepaint.start();
}

}  // namespace kyt
