#pragma once

#include <QObject>
#include <memory>

#include "platform/report/Report.h"

class QWidget;

namespace kytdb {
class Pilot;
class PilotLogbookEntry;
}  // namespace kytdb

namespace kyt {

class WorkProgress;

// The printed logbook of one crew member over a date range: a line per logbook entry in date order and, within a
// date, in the order of the day's entries, with the hours in the single- or multi-engine columns by the aircraft's
// engines. Every year starts its own page, whose header shows it. A4 landscape.
class rptPilotLogbook : public QObject {
    Q_OBJECT

public:
    // Services other than the program's are for tests.
    explicit rptPilotLogbook(std::shared_ptr<platform::ReportServices> services = {});

    // The entries from the start to the end date, both included, with its progress shown; an end before the start
    // gives no lines. False when the user cancelled, and the report then holds no entries.
    bool Load(const kytdb::Pilot& pilot, double startDate, double endDate);
    // The same under a progress window already shown.
    bool Load(const kytdb::Pilot& pilot, double startDate, double endDate, WorkProgress& progress);
    // The preview, modal over the owner; returns when it has closed.
    void Show(QWidget* owner);

    platform::Report& Report() { return m_report; }

private:
    void BuildLayout();
    void BuildReportHeader();
    void BuildPageHeader();
    void BuildDetail();
    void BuildFooters();
    void AddEntry(platform::ReportRecordset& records, const kytdb::PilotLogbookEntry& entry) const;
    void SetCaption(const QString& control, const QString& caption);

    platform::Report m_report;
};

}  // namespace kyt
