#include "kyt/app/ExperienceSummaryPrinter.h"

#include "kyt/toolkit/Installed.h"

namespace kyt {
namespace {

// No report yet.
class NoExperienceSummaryPrinter final : public ExperienceSummaryPrinter {
public:
    bool IsAvailable() const override { return false; }
    void Print(const std::shared_ptr<kytdb::Pilot>&, double, double, QWidget*) override {}
};

// The module's one piece of state: the printer in force.
Installed<ExperienceSummaryPrinter>& ThePrinter() {
    // Built on the first call, so an Install during another file's static initialisation finds it
    // ready.
    static Installed<ExperienceSummaryPrinter> printer;
    return printer;
}

}  // namespace

ExperienceSummaryPrinter::~ExperienceSummaryPrinter() = default;

ExperienceSummaryPrinter& ExperienceSummaryPrinter::Current() {
    return ThePrinter().Get<NoExperienceSummaryPrinter>();
}

void ExperienceSummaryPrinter::Install(std::shared_ptr<ExperienceSummaryPrinter> printer) {
    ThePrinter().Set(std::move(printer));
}

}  // namespace kyt
