#pragma once

#include <QObject>
#include <memory>

#include "platform/report/Report.h"

class QWidget;

namespace kytdb {
class Pilot;
class PilotFlightHours;
}  // namespace kytdb

namespace kyt {

// The printed summary of one crew member's experience, as at a date or over a date range: a line per aircraft type
// (after the brought-forward hours where they are one total) with its hours by category, and the totals with the
// grand total flying hours and the total aeronautical experience at the end. Landscape.
class rptPilotExperienceSummary : public QObject {
    Q_OBJECT

public:
    // Services other than the program's are for tests.
    explicit rptPilotExperienceSummary(std::shared_ptr<platform::ReportServices> services = {});

    // The end date first; a start date of 0 gives the summary as at the end date, another one the hours flown from
    // the start to the end date.
    void Load(const kytdb::Pilot& pilot, double endDate, double startDate);
    // The preview, modal over the owner; returns when it has closed.
    void Show(QWidget* owner);

    platform::Report& Report() { return m_report; }

private:
    void BuildLayout();
    void BuildReportHeader();
    void BuildPageHeader();
    void BuildDetail();
    void BuildFooters();
    void FillHeader(const kytdb::Pilot& pilot, double endDate, double startDate);
    void FillFooter(const kytdb::Pilot& pilot, double endDate, double startDate);
    std::shared_ptr<platform::ReportRecordset> Records(const kytdb::Pilot& pilot, double endDate,
                                                       double startDate) const;
    void AddRecord(platform::ReportRecordset& records, const QString& name, double date, const QString& remark,
                   const kytdb::PilotFlightHours& hours) const;
    // The text shortened to one line of the detail control, ending in "…" when it had to be cut.
    QString FitToControl(const QString& text, const char* control) const;
    void SetCaption(const QString& control, const QString& caption);

    platform::Report m_report;
};

}  // namespace kyt
