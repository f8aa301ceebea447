#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace kyt {

// A long piece of work that the user may stop: a window with a bar and a Cancel button comes up once the work has
// run for half a second, and it is looked at every few hundredths of a second, so that Cancel stops the work within
// a step of being pressed. Nothing shows for work that ends sooner.
class WorkProgress {
public:
    WorkProgress(const QString& title, int steps, QWidget* owner = nullptr);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // Tells how many steps are done; false once the user has cancelled.
    bool Reached(int done);

    // Runs the work for each whole date from the first to the last, both included, in order, with its progress shown
    // under the title; false when the user cancelled, and the work then stops before the next date.
    static bool EachDay(const QString& title, double firstDate, double lastDate,
                        const std::function<void(double date)>& work);

private:
    std::unique_ptr<QProgressDialog> m_window;
    QElapsedTimer m_sinceLook;
};

}  // namespace kyt
