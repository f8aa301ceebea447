#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "kytdb/core/CrewConfigurationType.h"
#include "kytdb/core/DutyRestLocationType.h"
#include "kytdb/folder/CrewReading.h"

namespace kytdb {

class DutyTimes;
class KytTime;
class PilotAircraftTypeKYT;
class TimeDisplacement;
class TimeOnOff;

// One crew member's record of one calendar day: duty periods and units, flight, night and instrument times,
// take-offs and landings, approaches, the hours per duty-time aircraft type and the facts the rule sets ask for.
// The storage module fills it from the day record and sets the crew member and the date; only such an object can
// be saved. Every read of a day makes a new object.
class PilotHours {
public:
    PilotHours();

    // Plain values of the day, read and written without checks.
    QString DutyInfo;  // stored as at most 10 characters
    uint8_t NightTakeOffs = 0;
    uint8_t NightLandings = 0;
    bool InstrumentFlightCheck = false;
    bool ConsiderMyselfFitForExtension = false;
    bool SubsequentRestOver2LocalNights = false;
    bool SubsequentRestOverALocalNight = false;
    bool SubsequentRest1Day = false;
    bool TomorrowWillBeLateNightOperation = false;
    bool ConductedFlightTraining = false;
    CrewConfigurationType CrewConfiguration = dbCrewConfigurationSinglePilot;
    bool UrgentOperation = false;
    bool MusteringOperation = false;
    DutyRestLocationType DutyRestLocation = dbDutyRestNoAccomodation;

    double TheDate() const { return m_theDate; }

    // The held object itself: callers change the displacement in place.
    const std::shared_ptr<TimeDisplacement>& OffDutyDisplacement() const { return m_offDutyDisplacement; }

    // The day's hours on a duty-time aircraft type. The "Other" type only reads: its share is worked out from
    // the flight time when the day is saved, so setting it raises "The Method/Property is locked".
    float AircraftFlightHours(const PilotAircraftTypeKYT& objAircraftType) const;
    void setAircraftFlightHours(const PilotAircraftTypeKYT& objAircraftType, float hours);

    // Types 1 to 3, and 4 (or 0) for "Other", which is set here without any check; other indices raise
    // "Subscript out of range".
    float AircraftFlightHoursByIndex(int16_t intAircraftIndex) const;
    void setAircraftFlightHoursByIndex(int16_t intAircraftIndex, float hours);

    // Setting marks the duty hours as the user's, so saving keeps them instead of working them out.
    float DutyDay() const { return m_dutyDay; }
    void setDutyDay(float hours);

    // Duty period 1 or 2, the held object itself.
    const std::shared_ptr<TimeOnOff>& Duty(int16_t intIndex) const;
    void setDuty(int16_t intIndex, std::shared_ptr<TimeOnOff> duty);
    bool DutyIsSplit() const;
    // A new working form of both duty periods.
    std::shared_ptr<kytdb::DutyTimes> DutyTimes() const;

    // Duty units 1 to 16, the held objects themselves.
    const std::shared_ptr<KytTime>& DutyUnit(int16_t intIndex) const;
    void setDutyUnit(int16_t intIndex, std::shared_ptr<KytTime> unit);

    // Approach kinds 1 to 6.
    bool InstrumentApproach(int16_t intIndex) const;
    void setInstrumentApproach(int16_t intIndex, bool flown);

    float InstrumentFlightTime() const { return m_instrumentFlightTime; }
    void setInstrumentFlightTime(float hours) { m_instrumentFlightTime = hours; }
    float InstrumentTime() const;
    // 0 to 24 hours.
    float InstrumentGround() const { return m_instrumentGround; }
    void setInstrumentGround(float hours);
    float FlightTime() const { return m_flightTime; }
    void setFlightTime(float hours) { m_flightTime = hours; }
    // 0 to 24 each.
    int16_t FlightTakeoffs() const { return m_flightTakeoffs; }
    void setFlightTakeoffs(int16_t count);
    int16_t FlightLandings() const { return m_flightLandings; }
    void setFlightLandings(int16_t count);
    float NightFlightTime() const { return m_nightFlightTime; }
    void setNightFlightTime(float hours) { m_nightFlightTime = hours; }

    // Re-reads the day's record from the day file into the store; this object keeps its values.
    void Refresh();

    // Not negative; no upper limit.
    int16_t Sectors() const { return m_sectors; }
    void setSectors(int16_t count);

    // Flight times were recorded for the day without a logbook entry to carry them.
    bool IsPreLogbookEntry() const;

    // UTC time of the last change, 0 when never stamped.
    double ModifiedDateTimeUTC() const { return m_modifiedDateTimeUTC; }

    // A new time: the minutes from sign-on to sign-off of both duty periods, one past midnight wrapping once.
    std::shared_ptr<KytTime> DutyTotal() const;
    // A new time: every duty unit added up.
    std::shared_ptr<KytTime> DutyUnitsTotal() const;

    // Every value of the day equals the other's; the crew member, the date and the stamp are not compared. What an
    // edit undone leaves is the same day, which needs no write.
    bool SameEntries(const PilotHours& other) const;

    // Stamps the day with the time given (0 keeps the stamp), writes it, then saves the next day again, creating
    // it when missing, since its duty hours include the part of this day's duties after midnight.
    void Save(double dtModifiedDateTimeUTC);

    // Library-internal: identity and stored values set by the storage module.
    const QString& PilotName() const { return m_pilotName; }
    void setPilotName(const QString& name) {
        m_pilotName = name;
        m_reading = CrewReading::Of(name);
    }
    const CrewReading& Reading() const { return m_reading; }
    void setTheDate(double date) { m_theDate = date; }
    // Slots 1 to 3 and 4 ("Other"), as the day record keeps them.
    float AircraftFlightHoursBySlot(int16_t slot) const;
    void setAircraftFlightHoursBySlot(int16_t slot, float hours);
    bool DutyDayIsUserSet() const { return m_dutyDayIsUserSet; }
    // Duty hours worked out by the library: not the user's.
    void setDutyDayCalculated(float hours) { m_dutyDay = hours; }
    void setModifiedDateTimeUTC(double stamp) { m_modifiedDateTimeUTC = stamp; }

    static constexpr int16_t kDutyUnitCount = 16;
    static constexpr int16_t kApproachCount = 6;
    static constexpr int16_t kOtherAircraftIndex = 4;

private:
    float& AircraftHours(int16_t index);
    float AircraftHours(int16_t index) const;

    QString m_pilotName;
    // Which reading of the crew member this object was made from: its save is refused where the table holds another.
    CrewReading m_reading;
    double m_theDate = 0.0;
    std::array<std::shared_ptr<TimeOnOff>, 2> m_duties;
    std::array<std::shared_ptr<KytTime>, kDutyUnitCount> m_dutyUnits;
    float m_dutyDay = 0.0f;
    bool m_dutyDayIsUserSet = false;
    float m_flightTime = 0.0f;
    float m_nightFlightTime = 0.0f;
    float m_instrumentFlightTime = 0.0f;
    float m_instrumentGround = 0.0f;
    int16_t m_flightTakeoffs = 0;
    int16_t m_flightLandings = 0;
    int16_t m_sectors = 0;
    std::array<bool, kApproachCount> m_approaches{};
    // Index 0 is "Other", 1 to 3 the named duty-time aircraft types.
    std::array<float, 4> m_aircraftHours{};
    std::shared_ptr<TimeDisplacement> m_offDutyDisplacement;
    double m_modifiedDateTimeUTC = 0.0;
};

}  // namespace kytdb
