#pragma once

#include <memory>

class QWidget;

namespace kytdb {
class Pilot;
}

namespace kyt {

// The printed summary of experience as the windows of other families reach it: the summary of experience window
// prints through it. The reports' code installs the real report; until it does there is none, and the windows'
// print commands stay disabled.
class ExperienceSummaryPrinter {
public:
    virtual ~ExperienceSummaryPrinter();

    // The printer in force: none unless one was installed.
    static ExperienceSummaryPrinter& Current();
    // Puts a printer in force; nullptr goes back to none.
    static void Install(std::shared_ptr<ExperienceSummaryPrinter> printer);

    virtual bool IsAvailable() const = 0;
    // Builds the crew member's summary (as at the end date when the start date is 0, else over the range) and
    // shows its preview modally over the owner; returns when the preview has closed.
    virtual void Print(const std::shared_ptr<kytdb::Pilot>& pilot, double endDate, double startDate,
                       QWidget* owner) = 0;
};

}  // namespace kyt
