#pragma once

#include <QString>
#include <memory>

#include "platform/report/ReportProgress.h"

class QWidget;

namespace kyt {

class WorkProgress;

// A report's progress told in the program's progress window, in words: "Laying out Ben Carter", "Printing page 312
// of 766".
class ReportWorkProgress : public platform::ReportProgress {
public:
    // Under a window already shown; the subject names what is laid out or printed (a crew member of a batch), and
    // is empty for a report alone.
    explicit ReportWorkProgress(WorkProgress& progress, QString subject = QString());
    // A window of its own, titled so, clear of the owner.
    ReportWorkProgress(const QString& title, QWidget* owner);
    ~ReportWorkProgress() override;

    bool Reached(Stage stage, int done, int total) override;

    // What the window says at that point of the stage.
    static QString Text(Stage stage, int done, int total, const QString& subject);

private:
    std::unique_ptr<WorkProgress> m_own;
    WorkProgress& m_progress;
    QString m_subject;
};

}  // namespace kyt
