#pragma once

#include <QObject>
#include <memory>

#include "platform/report/Report.h"

class QWidget;

namespace kytdb {
class Pilot;
}

namespace kyt {

// The printed report of one crew member's details and currency checks as at a date: the personal details and
// the flight hours per duty-time aircraft type, one line per check with the most urgent first, and the crew
// member's comments at the end.
class rptPilotCurrencyChecks : public QObject {
    Q_OBJECT

public:
    // The names of the record set's fields.
    static constexpr const char* kCurrencyCheck = "CurrencyCheck";
    static constexpr const char* kDueDateDescription = "DueDateDescription";
    static constexpr const char* kDueDate = "DueDate";
    static constexpr const char* kDueDays = "DueDays";
    static constexpr const char* kDueDaysDescription = "DueDaysDescription";
    static constexpr const char* kDateCompleted = "DateCompleted";
    // Where a check whose expiry is no date sorts: after every other.
    static constexpr int kNoDateDueDays = 32767;
    // Where a check due too far ahead to count in days sorts: after the dated checks, before those without a date.
    static constexpr int kFarAheadDueDays = 32000;

    // Services other than the program's are for tests.
    explicit rptPilotCurrencyChecks(std::shared_ptr<platform::ReportServices> services = {});

    // Fills the header, the checks and the comments from the crew member's settings.
    void Load(const kytdb::Pilot& pilot, double workDate);
    // The preview, modal over the owner; returns when it has closed.
    void Show(QWidget* owner);

    platform::Report& Report() { return m_report; }

private:
    void BuildLayout();
    void BuildReportHeader();
    void BuildPageSections();
    void FillDetails(const kytdb::Pilot& pilot, double workDate);
    void FillAircraft(const kytdb::Pilot& pilot, double workDate);
    std::shared_ptr<platform::ReportRecordset> Checks(const kytdb::Pilot& pilot, double workDate) const;
    void SetCaption(const char* control, const QString& caption);

    platform::Report m_report;
};

}  // namespace kyt
