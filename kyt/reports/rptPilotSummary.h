#pragma once

#include <QObject>
#include <memory>

#include "platform/report/Report.h"

class QWidget;

namespace kytdb {
class PilotsSummaryItems;
}

namespace kyt {

// The printed crew summary: a line per crew member with the name and up to 13 of the summary columns, valued at a
// date; consecutive columns of one kind share a grey heading over their titles. Every crew member, whatever crew
// group is shown. Landscape.
class rptPilotSummary : public QObject {
    Q_OBJECT

public:
    static constexpr int kColumns = 13;

    // Services other than the program's are for tests.
    explicit rptPilotSummary(std::shared_ptr<platform::ReportServices> services = {});

    // The headings and a line per crew member as at the date. Tells when columns beyond the 13th are left out.
    void Load(double workDate);
    // The preview, modal over the owner; returns when it has closed.
    void Show(QWidget* owner);

    platform::Report& Report() { return m_report; }

private:
    void BuildLayout();
    void SetUpHeadings(double workDate, kytdb::PilotsSummaryItems& items);
    std::shared_ptr<platform::ReportRecordset> Records(double workDate, kytdb::PilotsSummaryItems& items) const;
    platform::ReportControl& Control(const QString& name) const;

    platform::Report m_report;
};

}  // namespace kyt
