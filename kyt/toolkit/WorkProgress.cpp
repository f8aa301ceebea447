#include "kyt/toolkit/WorkProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>

#include "kyt/toolkit/WindowLook.h"

namespace kyt {
namespace {

constexpr int kShowAfterMs = 500;
constexpr int kLookEveryMs = 50;

// The progress window, placed clear of the window it came from so that the user still sees what is being worked
// on. A longer text widens it after it was placed: it is kept whole on the screen, Cancel with it.
class ProgressWindow : public QProgressDialog {
public:
    ProgressWindow(const QString& title, int steps, QWidget* owner)
        : QProgressDialog(title, QStringLiteral("Cancel"), 0, steps, owner) {}

    void setVisible(bool visible) override {
        if (visible && !isVisible() && parentWidget() != nullptr) WindowLook::PlaceClearOf(*this, *parentWidget());
        QProgressDialog::setVisible(visible);
        if (visible) WindowLook::KeepOnScreen(*this);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QProgressDialog::resizeEvent(event);
        if (isVisible()) WindowLook::KeepOnScreen(*this);
    }
};

std::function<void(QProgressDialog&)>& StepObserver() {
    static std::function<void(QProgressDialog&)> observer;
    return observer;
}

}  // namespace

void WorkProgress::SetStepObserver(std::function<void(QProgressDialog& window)> observer) {
    StepObserver() = std::move(observer);
}

WorkProgress::WorkProgress(const QString& title, int steps, QWidget* owner)
    : m_window(std::make_unique<ProgressWindow>(title, steps, owner)) {
    m_window->setObjectName(QStringLiteral("WorkProgress"));
    m_window->setWindowTitle(title);
    // Modal, so that the window takes the user's clicks while the work runs and the rest of the program waits.
    m_window->setWindowModality(Qt::ApplicationModal);
    m_window->setMinimumDuration(kShowAfterMs);
    m_window->setAutoReset(false);
    m_window->setAutoClose(false);
    m_window->setValue(0);
    m_running.start();
    m_sinceLook.start();
}

WorkProgress::~WorkProgress() = default;

bool WorkProgress::Reached(int done) {
    if (LookDue()) Look(m_window->labelText(), done, m_window->maximum());
    return !Cancelled();
}

bool WorkProgress::Reached(const QString& text, int done, int steps) {
    if (LookDue()) Look(text, done, steps);
    return !Cancelled();
}

bool WorkProgress::LookDue() const {
    return m_sinceLook.elapsed() >= kLookEveryMs || StepObserver();
}

bool WorkProgress::Cancelled() const {
    return m_window->wasCanceled();
}

void WorkProgress::Look(const QString& text, int done, int steps) {
    if (!Cancelled()) {
        if (m_window->labelText() != text) m_window->setLabelText(text);
        if (m_window->maximum() != steps) m_window->setMaximum(std::max(steps, 1));
        m_window->setValue(std::clamp(done, 0, m_window->maximum()));
        // Shown here rather than left to the window, which waits again whenever its bar starts over.
        if (!m_window->isVisible() && (StepObserver() || m_running.elapsed() >= kShowAfterMs)) m_window->show();
    }
    if (StepObserver()) StepObserver()(*m_window);
    // The windows draw and run their timers; the user's clicks and keys go only to a window that shows, and that
    // then keeps them from the rest of the program.
    QCoreApplication::processEvents(m_window->isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    m_sinceLook.restart();
}

bool WorkProgress::EachDay(const QString& title, double firstDate, double lastDate,
                           const std::function<void(double date)>& work) {
    WorkProgress progress(title, 1);
    return EachDay(progress, title, firstDate, lastDate, work);
}

bool WorkProgress::EachDay(WorkProgress& progress, const QString& text, double firstDate, double lastDate,
                           const std::function<void(double date)>& work) {
    const int days = static_cast<int>(std::max(0.0, lastDate - firstDate)) + 1;
    int done = 0;
    for (double date = firstDate; date <= lastDate; date += 1.0) {
        if (!progress.Reached(text, done++, days)) return false;
        work(date);
    }
    return true;
}

}  // namespace kyt
