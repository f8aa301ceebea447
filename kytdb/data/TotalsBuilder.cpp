#include "kytdb/data/TotalsBuilder.h"

#include <algorithm>

#include "kytdb/core/Checked.h"
#include "kytdb/core/OneBased.h"
#include "kytdb/core/Rounding.h"
#include "kytdb/data/Data.h"
#include "kytdb/data/DayHoursStore.h"
#include "kytdb/records/Database.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/regulation/ITotalItemLimit.h"
#include "kytdb/regulation/InfoAggregator.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsMapping.h"
#include "kytdb/settings/PilotTotals.h"

namespace kytdb {
namespace {

int64_t WholeDay(double date) {
    return Rounding::ToInt32(date);
}

// Calls `visit(day, hasDuty)` for each calendar day that has a record among fromDay to toDay, latest first, with
// the later record of a day held twice deciding, as one entry per day would have it; stops when visit says so.
// Records outside `within` are not seen.
template <class Visit>
void WalkDutyDaysBackwards(const DayRecordSet& records, const Database::DayWindow& within, int64_t fromDay,
                           int64_t toDay, Visit visit) {
    const auto entries = records.EntriesInRange(std::max(fromDay, within.firstDay), std::min(toDay, within.lastDay));
    const size_t first = entries.Offset();
    int64_t previousDay = toDay + 1;
    for (size_t i = entries.size(); i > 0; --i) {
        const int64_t day = entries[i - 1].day;
        if (day == previousDay) continue;
        previousDay = day;
        if (!visit(day, records.RawByDate(dbDayFieldDutyDay, first + i - 1) > 0)) return;
    }
}

// The sum over the `days` days that end with the date, of the records within the window only.
double SumOverDays(const DayRecordSet& records, const Database::DayWindow& within, int32_t selector, double date,
                   int32_t days) {
    const int64_t end = WholeDay(date);
    const int64_t from = std::max(end - days + 1, within.firstDay);
    const int64_t to = std::min(end, within.lastDay);
    return DayFields::ToDouble(
        Database::SumFieldInRange(records, selector, static_cast<double>(from), static_cast<double>(to)));
}

int16_t DynamicDays(const DayRecordSet& records, const Database::DayWindow& within, double date, int16_t days,
                    int16_t reset) {
    if (reset <= 0) return days;
    const int64_t end = WholeDay(date);
    // One entry per day from `first` to the day before the date. Walking back from the latest duty day seen (the
    // date to begin with), the rest run is found at the first day without duty hours that lies `reset` days
    // before it: that day is A - reset, found when no duty day lies between it and A and it is inside the walk.
    const int64_t first = end - days - reset;
    int64_t a = end;
    bool found = false;
    WalkDutyDaysBackwards(records, within, first, end - 1, [&](int64_t day, bool hasDuty) {
        if (!hasDuty) return true;
        if (a - reset > day) {
            found = true;
            return false;
        }
        a = day;
        return true;
    });
    if (found || a - reset >= first) return Checked::Int16(end - a + 1);
    return days;
}

int16_t ResetInDays(const DayRecordSet& records, const Database::DayWindow& within, double date, int16_t reset) {
    if (reset <= 0) return 0;
    const int64_t end = WholeDay(date);
    int16_t result = -1;
    WalkDutyDaysBackwards(records, within, end - reset, end, [&](int64_t day, bool hasDuty) {
        if (!hasDuty) return true;
        result = Checked::Int16(reset - (end - day));
        return false;
    });
    return result;
}

}  // namespace

// Fills a new PilotTotals total by total; an error of a read or of a limit leaves nothing half-built behind.
class TotalsBuilder {
public:
    TotalsBuilder(const QString& pilotName, const DayRecordSet& records, const Database::DayWindow& within, double date)
        : m_name(pilotName), m_records(records), m_within(within), m_date(date) {}

    std::shared_ptr<PilotTotals> Build() {
        m_hours = Data::GetPilotHours(m_name, m_date);
        m_settings = Data::GetPilotSettings(m_name);
        m_totals = std::make_shared<PilotTotals>(PilotTotalsKey());
        DutyTotals();
        FlightTotals();
        TakeoffsAndLandings();
        InstrumentAndNightTotals();
        Approaches();
        m_totals->m_sectors = Completed(dbDayFieldSectors, m_settings->SectorTotal(1)->Days());
        return m_totals;
    }

private:
    void DutyTotals() {
        for (int16_t i = 1; i <= 2; ++i) {
            const PilotSettingsDutyTotal& total = *m_settings->DutyTotal(i);
            if (!total.CompletedVisible()) continue;
            const float completed = Hours(dbDayFieldDutyDay, total.Days());
            OneBased::At(m_totals->m_dutyCompleted, i) = HoursCompleted(completed);
            if (!total.RemainingVisible()) continue;
            auto info = std::make_shared<InfoAggregator>();
            const int16_t limit = total.MaxHours()->Value(m_hours, info);
            OneBased::At(m_totals->m_dutyRemaining, i) = HoursRemaining(limit, completed, info);
        }
    }

    void FlightTotals() {
        for (int16_t i = 1; i <= 4; ++i) {
            const PilotSettingsFlightTotal& total = *m_settings->FlightTotal(i);
            if (!total.CompletedVisible()) continue;
            const int16_t reset = total.DaysResetOnConsecutiveDaysRest();
            const int16_t days = DynamicDays(m_records, m_within, m_date, total.Days(), reset);
            const float completed = Hours(dbDayFieldFlightTime, days);
            const int16_t resetIn = ResetInDays(m_records, m_within, m_date, reset);
            OneBased::At(m_totals->m_flightCompleted, i) =
                std::make_shared<PilotTotalFlightCompleted>(PilotTotalsKey(), completed, days, resetIn);
            if (!total.RemainingVisible()) continue;
            const int16_t limit = total.MaxHours()->Value(m_hours, nullptr);
            OneBased::At(m_totals->m_flightRemaining, i) = HoursRemaining(limit, completed, nullptr);
        }
    }

    void TakeoffsAndLandings() {
        const PilotSettingsFlightTLTotal& flight = *m_settings->FlightTakeoffAndLandingsTotal(1);
        m_totals->m_flightTakeoffs = Completed(dbDayFieldFlightTakeoffs, flight.Days());
        m_totals->m_flightTakeoffsDue = DueAndRequired(dbDayFieldFlightTakeoffs, flight.Days(), flight.Required());
        m_totals->m_flightLandings = Completed(dbDayFieldFlightLandings, flight.Days());
        m_totals->m_flightLandingsDue = DueAndRequired(dbDayFieldFlightLandings, flight.Days(), flight.Required());
        const PilotSettingsNightTLTotal& night = *m_settings->NightTakeoffAndLandingsTotal(1);
        m_totals->m_nightTakeoffs = Completed(dbDayFieldNightTakeOffs, night.Days());
        m_totals->m_nightTakeoffsDue = DueAndRequired(dbDayFieldNightTakeOffs, night.Days(), night.Required());
        m_totals->m_nightLandings = Completed(dbDayFieldNightLandings, night.Days());
        m_totals->m_nightLandingsDue = DueAndRequired(dbDayFieldNightLandings, night.Days(), night.Required());
    }

    void InstrumentAndNightTotals() {
        const PilotSettings& s = *m_settings;
        m_totals->m_instrumentFlight =
            HoursOver(dbDayFieldInstrumentFlightTime, s.InstrumentFlightTimeTotal(1)->Days());
        m_totals->m_instrumentGround = HoursOver(dbDayFieldInstrumentGround, s.InstrumentGroundTotal(1)->Days());
        m_totals->m_instrumentTime = HoursOver(dbDayFieldInstrumentTime, s.InstrumentTimeTotal(1)->Days());
        m_totals->m_instrumentFlightCheck =
            DaysRemaining(dbDayFieldInstrumentFlightCheck, s.InstrumentFlightCheckDue(1)->Days());
        m_totals->m_nightFlight = HoursOver(dbDayFieldNightFlightTime, s.NightFlightTotal(1)->Days());
    }

    void Approaches() {
        for (int16_t i = 1; i <= 6; ++i) {
            const PilotSettingsApproachTotal& approach = *m_settings->InstrumentApproach(i);
            if (!approach.Enabled()) continue;
            OneBased::At(m_totals->m_approaches, i) = DaysRemaining(dbDayFieldApproach1 + i - 1, approach.Days());
        }
        m_totals->m_approachesDue =
            DueAndRequired(dbDayFieldApproachKindsFlown, m_settings->InstrumentApproachesCurrentMinRequiredInDays(),
                           m_settings->InstrumentApproachesCurrentMinRequired());
    }

    static std::shared_ptr<PilotTotalHoursCompleted> HoursCompleted(float hours) {
        return std::make_shared<PilotTotalHoursCompleted>(PilotTotalsKey(), hours);
    }

    static std::shared_ptr<PilotTotalHoursRemaining> HoursRemaining(int16_t limit, float completed,
                                                                    std::shared_ptr<InfoAggregator> info) {
        return std::make_shared<PilotTotalHoursRemaining>(PilotTotalsKey(), static_cast<float>(limit) - completed,
                                                          std::move(info));
    }

    float Hours(int32_t selector, int32_t days) const {
        return static_cast<float>(SumOverDays(m_records, m_within, selector, m_date, days));
    }

    std::shared_ptr<PilotTotalHoursCompleted> HoursOver(int32_t selector, int32_t days) const {
        return HoursCompleted(Hours(selector, days));
    }

    std::shared_ptr<PilotTotalCompleted> Completed(int32_t selector, int32_t days) const {
        const int16_t count = Rounding::ToInt16(SumOverDays(m_records, m_within, selector, m_date, days));
        return std::make_shared<PilotTotalCompleted>(PilotTotalsKey(), count);
    }

    std::shared_ptr<PilotTotalDueAndRequired> DueAndRequired(int32_t selector, int32_t days, int32_t required) const {
        const kytdb::DueAndRequired due =
            Database::GetDueAndRequired(m_records, selector, m_date, days, required, m_within);
        return std::make_shared<PilotTotalDueAndRequired>(PilotTotalsKey(), due.DueDays, due.Required);
    }

    std::shared_ptr<PilotTotalApproach> DaysRemaining(int32_t selector, int32_t days) const {
        return std::make_shared<PilotTotalApproach>(
            PilotTotalsKey(), Database::DaysUntilFieldTotalLapses(m_records, selector, m_date, days, 1, m_within));
    }

    QString m_name;
    const DayRecordSet& m_records;
    Database::DayWindow m_within;
    double m_date;
    std::shared_ptr<PilotHours> m_hours;
    std::shared_ptr<PilotSettings> m_settings;
    std::shared_ptr<PilotTotals> m_totals;
};

}  // namespace kytdb

namespace kytdb::KYTDBDatabase {

std::shared_ptr<PilotTotals> BuildPilotTotals(const QString& pilotName, const DayRecordSet& records, double date,
                                              int32_t spanDays) {
    const int64_t end = WholeDay(date);
    return TotalsBuilder(pilotName, records, Database::DayWindow{end - spanDays + 1, end}, date).Build();
}

int16_t GetFlightTotalDynamicDays(const DayRecordSet& records, double date, int16_t days, int16_t reset) {
    return DynamicDays(records, Database::DayWindow{}, date, days, reset);
}

int16_t GetFlightTotalResetInDays(const DayRecordSet& records, double date, int16_t reset) {
    return ResetInDays(records, Database::DayWindow{}, date, reset);
}

}  // namespace kytdb::KYTDBDatabase

namespace kytdb::Data {

std::shared_ptr<PilotTotals> GetPilotTotals(const QString& pilotName, double date) {
    // Over the store itself: its date index and sums answer every total without copying the span.
    const int32_t span = GetTotalsSpanDays(pilotName, *GetSetupOptions(pilotName));
    return KYTDBDatabase::BuildPilotTotals(pilotName, DayStoreOf(pilotName), date, std::max(span, 0));
}

int32_t GetTotalsSpanDays(const QString& pilotName, const SetupOptionsAll& s) {
    const int32_t recency =
        std::max<int32_t>({s.FlightTakeoffAndLandingsDays(1), s.NightFlightTakeoffAndLandingsDays(1),
                           s.InstrumentFlightTimeDays(1), s.InstrumentGroundDays(1), s.InstrumentTimeDays(1),
                           s.InstrumentFlightCheckDueDays(1), s.InstrumentApproachesCurrentMinRequiredInDays()});
    return std::max<int32_t>(GetTotalsLookBackDays(pilotName, s), recency);
}

}  // namespace kytdb::Data
