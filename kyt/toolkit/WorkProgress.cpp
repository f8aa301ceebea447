#include "kyt/toolkit/WorkProgress.h"

#include <QProgressDialog>
#include <algorithm>

namespace kyt {
namespace {

constexpr int kShowAfterMs = 500;
constexpr int kLookEveryMs = 50;

}  // namespace

WorkProgress::WorkProgress(const QString& title, int steps, QWidget* owner)
    : m_window(std::make_unique<QProgressDialog>(title, QStringLiteral("Cancel"), 0, steps, owner)) {
    m_window->setObjectName(QStringLiteral("WorkProgress"));
    m_window->setWindowTitle(title);
    // Modal, so that the window takes the user's clicks while the work runs and the rest of the program waits.
    m_window->setWindowModality(Qt::ApplicationModal);
    m_window->setMinimumDuration(kShowAfterMs);
    m_window->setAutoReset(false);
    m_window->setAutoClose(false);
    m_window->setValue(0);
    m_sinceLook.start();
}

WorkProgress::~WorkProgress() = default;

bool WorkProgress::Reached(int done) {
    if (m_sinceLook.elapsed() >= kLookEveryMs) {
        // The window shows once the work has run long enough, and then hands it the user's clicks.
        m_window->setValue(std::min(done, m_window->maximum()));
        m_sinceLook.restart();
    }
    return !m_window->wasCanceled();
}

bool WorkProgress::EachDay(const QString& title, double firstDate, double lastDate,
                           const std::function<void(double date)>& work) {
    const int days = static_cast<int>(std::max(0.0, lastDate - firstDate)) + 1;
    WorkProgress progress(title, days);
    int done = 0;
    for (double date = firstDate; date <= lastDate; date += 1.0) {
        if (!progress.Reached(done++)) return false;
        work(date);
    }
    return true;
}

}  // namespace kyt
