#include "kytdb/api/PilotDay.h"

#include "kytdb/api/PilotDayWarnings.h"
#include "kytdb/data/Data.h"
#include "kytdb/data/DayHoursStore.h"
#include "kytdb/data/SummaryItemValues.h"
#include "kytdb/data/TotalsBuilder.h"
#include "kytdb/folder/CrewRemarks.h"
#include "kytdb/records/RemarksFile.h"
#include "kytdb/regulation/EarliestSignOnInput.h"
#include "kytdb/regulation/EarliestSignOnResult.h"
#include "kytdb/regulation/LatestSignOffInput.h"
#include "kytdb/regulation/LatestSignOffResult.h"
#include "kytdb/rulesets/EarliestSignOnCalculator.h"
#include "kytdb/rulesets/LatestSignOffCalculator.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotTotals.h"
#include "kytdb/settings/SummaryItemSetup.h"

namespace kytdb {

std::shared_ptr<PilotHours> PilotDay::Hours() const {
    return Data::GetPilotHours(m_pilotName, m_theDate);
}

float PilotDay::TotalFlightHours() const {
    return Data::GetTotalFlightHours(m_pilotName, m_theDate);
}

float PilotDay::TotalInstrumentTime() const {
    return Data::GetTotalInstrumentTime(m_pilotName, m_theDate);
}

std::shared_ptr<PilotDayWarnings> PilotDay::Warnings() const {
    return NewPilotDayWarnings(m_pilotName, m_theDate);
}

std::shared_ptr<PilotTotals> PilotDay::Totals() {
    if (!m_totals) m_totals = Data::GetPilotTotals(m_pilotName, m_theDate);
    return m_totals;
}

SummaryItemValue PilotDay::Summary(SummaryItemTypeEnum eType, int16_t intIndex) {
    return SummaryItemValues::Summary(m_pilotName, m_theDate, *Totals(), eType, intIndex);
}

SummaryItemValue PilotDay::SummaryItem(const SummaryItemSetup& objSummary) {
    return Summary(objSummary.TheType(), objSummary.TypeIndex());
}

std::shared_ptr<EarliestSignOnResult> PilotDay::CalculateEarliestSignOn() const {
    return EarliestSignOnCalculator().Calculate(*NewEarliestSignOnInput(m_pilotName, m_theDate - 1.0));
}

std::shared_ptr<LatestSignOffResult> PilotDay::CalculateLatestSignOff() const {
    return LatestSignOffCalculator().Calculate(*NewLatestSignOffInput(m_pilotName, m_theDate - 1.0));
}

void PilotDay::Refresh() {
    Data::RefreshDayRemarks(m_pilotName, m_theDate);
}

QString PilotDay::Remarks() const {
    return Data::GetDayRemarks(m_pilotName, m_theDate);
}

void PilotDay::setRemarks(const QString& text) {
    const CrewWriteHold hold = Data::HoldPilotForSave(m_pilotName, {}, kRemarksFile);
    if (hold.Entry()) {
        Data::SaveDayRemarks(*hold.Entry(), m_theDate, text);
    } else {
        Data::SaveDayRemarks(m_pilotName, m_theDate, text);
    }
}

std::shared_ptr<PilotDay> NewPilotDay(const QString& pilotName, double date) {
    auto day = std::make_shared<PilotDay>(PilotDay::Key());
    day->setPilotName(pilotName);
    day->setTheDate(date);
    return day;
}

}  // namespace kytdb
