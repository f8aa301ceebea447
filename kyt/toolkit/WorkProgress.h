#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace kyt {

// A long piece of work that the user may stop: a window with words that say what is being done, a bar and a Cancel
// button comes up once the work has run for half a second, clear of the window the work came from. The work tells
// its progress often; every few hundredths of a second the window is brought up to date and the program's windows
// draw and run their timers, so that Cancel stops the work within a step of being pressed. Until the window shows,
// the user's clicks and keys wait, so that nothing else starts meanwhile. Nothing shows for work that ends sooner.
class WorkProgress {
public:
    // The words are the title until the work tells what it does.
    WorkProgress(const QString& title, int steps, QWidget* owner = nullptr);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // Tells how many steps are done; false once the user has cancelled.
    bool Reached(int done);
    // Tells what the work does now and how far it has come, done of steps; false once the user has cancelled.
    bool Reached(const QString& text, int done, int steps);
    bool Cancelled() const;
    // Whether the next Reached brings the window up to date; until then it only says whether the user cancelled, and
    // its words need not be made.
    bool LookDue() const;

    // Runs the work for each whole date from the first to the last, both included, in order, with its progress shown
    // under the title; false when the user cancelled, and the work then stops before the next date.
    static bool EachDay(const QString& title, double firstDate, double lastDate,
                        const std::function<void(double date)>& work);
    // The same under a progress already shown, which says the text meanwhile.
    static bool EachDay(WorkProgress& progress, const QString& text, double firstDate, double lastDate,
                        const std::function<void(double date)>& work);

    // For tests: while one is set, every step the work tells brings the window up to date (until the user cancels),
    // shows it at once and is handed to the observer, so that a test acts at a step however fast the work runs
    // through it. Empty: none.
    static void SetStepObserver(std::function<void(QProgressDialog& window)> observer);

private:
    // Brings the window up to date, shows it once the work has run long enough, and lets the program's windows draw.
    void Look(const QString& text, int done, int steps);

    std::unique_ptr<QProgressDialog> m_window;
    QElapsedTimer m_running;
    QElapsedTimer m_sinceLook;
};

}  // namespace kyt
