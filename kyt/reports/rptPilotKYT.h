#pragma once

#include <QObject>
#include <memory>

#include "platform/report/Report.h"

class QWidget;

namespace kytdb {
class Pilot;
class PilotHours;
class PilotTotals;
class SummaryItemTitles;
}  // namespace kytdb

namespace kyt {

class WorkProgress;

// The printed day record: for one crew member over a date range a line per duty period of each day with the day's
// figures and the running totals, a "*" where a duty or flight total limitation was exceeded and the remarks when
// asked; or for all crew members one line each on one date. A4 landscape.
class rptPilotKYT : public QObject {
    Q_OBJECT

public:
    // Services other than the program's are for tests.
    explicit rptPilotKYT(std::shared_ptr<platform::ReportServices> services = {});

    // One crew member from the start to the end date, both included, with its progress shown; false when the user
    // cancelled, and the report then holds no days.
    bool Load(const kytdb::Pilot& pilot, double startDate, double endDate, bool includeRemarks);
    // The same under a progress window already shown, which names the crew member so, or by name when that is empty
    // ("Reading the days of Ann (1 of 12)").
    bool Load(const kytdb::Pilot& pilot, double startDate, double endDate, bool includeRemarks, WorkProgress& progress,
              const QString& subject = QString());
    // Every crew member on the date.
    void LoadForAllPilots(double date);
    // The preview, modal over the owner; returns when it has closed.
    void Show(QWidget* owner);

    platform::Report& Report() { return m_report; }

    // The certification sentence of the crew member's reports.
    static QString Certification(const QString& name, const QString& verb);

private:
    void BuildLayout();
    void BuildReportHeader();
    void BuildPageHeader();
    void BuildDetail();
    void BuildFooters();
    void SetHeadings(const kytdb::SummaryItemTitles& titles);
    void MakeRoomForHeadings();
    void AddDayLines(platform::ReportRecordset& records, const kytdb::Pilot& pilot, double date,
                     bool includeRemarks) const;
    void SetCaption(const char* control, const QString& caption);

    platform::Report m_report;
};

}  // namespace kyt
