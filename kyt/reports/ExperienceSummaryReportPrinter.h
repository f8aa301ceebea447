#pragma once

#include "kyt/app/ExperienceSummaryPrinter.h"

namespace kyt {

// The printed summary of experience as the program installs it for the windows of other families.
class ExperienceSummaryReportPrinter final : public ExperienceSummaryPrinter {
public:
    bool IsAvailable() const override { return true; }
    void Print(const std::shared_ptr<kytdb::Pilot>& pilot, double endDate, double startDate, QWidget* owner) override;
};

}  // namespace kyt
