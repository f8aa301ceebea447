#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "kytdb/core/HoursDayNight.h"
#include "kytdb/folder/CrewReading.h"

namespace kytdb {

class Aircraft;

// One entry of a crew member's logbook: a snapshot of the stored entry when it was read (or a new one), which
// reaches the logbook only through Save. It remembers which stored entry it was read as, so that a Save after its
// date changed moves that entry rather than leaving a copy behind.
class PilotLogbookEntry {
    struct Key {
        explicit Key() = default;
    };

public:
    explicit PilotLogbookEntry(Key);

    float InstrumentFlight() const { return m_instrumentFlight; }
    void setInstrumentFlight(float hours) { m_instrumentFlight = hours; }
    float InstrumentGround() const { return m_instrumentGround; }
    void setInstrumentGround(float hours) { m_instrumentGround = hours; }
    // The logbook keeps at most 30, 40 and 100 characters of these.
    QString PilotInCommand() const { return m_pilotInCommand; }
    void setPilotInCommand(const QString& value) { m_pilotInCommand = value; }
    QString OtherPilotOrCrew() const { return m_otherPilotOrCrew; }
    void setOtherPilotOrCrew(const QString& value) { m_otherPilotOrCrew = value; }
    QString Details() const { return m_details; }
    void setDetails(const QString& value) { m_details = value; }

    double TheDate() const { return m_theDate; }
    void setTheDate(double value) { m_theDate = value; }
    // The entry's number within its date. A new entry shows the number it would take now; saving gives it the
    // next free number of its date.
    int16_t Index() const { return m_index; }

    // Takes the aircraft's ID; a missing aircraft raises "Object is Nothing" and changes nothing.
    void setAircraft(const std::shared_ptr<kytdb::Aircraft>& value);
    // A new copy of the register's aircraft; an ID no longer in the register raises library error 14.
    std::shared_ptr<kytdb::Aircraft> Aircraft() const;

    // The entry's own pairs: changing a returned pair changes the entry.
    const std::shared_ptr<HoursDayNight>& ICUS() const { return m_icus; }
    const std::shared_ptr<HoursDayNight>& Dual() const { return m_dual; }
    const std::shared_ptr<HoursDayNight>& Command() const { return m_command; }
    const std::shared_ptr<HoursDayNight>& CoPilot() const { return m_coPilot; }

    // Instructor hours 1 to 3; another index raises "Invalid index: <index>" and changes nothing.
    float Instructor(int16_t intIndex) const;
    void setInstructor(int16_t intIndex, float hours);

    // Stores the entry and brings the day's flight times in the day record into line with the logbook.
    void Save();

    // Library-internal.
    const QString& PilotName() const { return m_pilotName; }
    void setPilotName(const QString& value) {
        m_pilotName = value;
        m_reading = CrewReading::Of(value);
    }
    const CrewReading& Reading() const { return m_reading; }
    void setIndex(int16_t value) { m_index = value; }
    int16_t AircraftID() const { return m_aircraftID; }
    void setAircraftID(int16_t value) { m_aircraftID = value; }
    // The stored entry this object stands for, when it stands for one.
    bool IsStored() const { return m_stored; }
    double StoredDate() const { return m_storedDate; }
    int16_t StoredIndex() const { return m_storedIndex; }
    void setStored(double date, int16_t index);
    void setUnstored() { m_stored = false; }

private:
    friend std::shared_ptr<PilotLogbookEntry> NewPilotLogbookEntry(const QString& pilotName);

    QString m_pilotName;
    // Which reading of the crew member this object was made from: its save is refused where the table holds another.
    CrewReading m_reading;
    double m_theDate = 0.0;
    int16_t m_index = 0;
    int16_t m_aircraftID = 0;
    std::array<float, 3> m_instructor{};
    std::shared_ptr<HoursDayNight> m_icus;
    std::shared_ptr<HoursDayNight> m_dual;
    std::shared_ptr<HoursDayNight> m_command;
    std::shared_ptr<HoursDayNight> m_coPilot;
    float m_instrumentFlight = 0.0f;
    float m_instrumentGround = 0.0f;
    QString m_pilotInCommand;
    QString m_otherPilotOrCrew;
    QString m_details;
    bool m_stored = false;
    double m_storedDate = 0.0;
    int16_t m_storedIndex = 0;
};

// For the library's own use: a blank entry of the crew member, not stored.
std::shared_ptr<PilotLogbookEntry> NewPilotLogbookEntry(const QString& pilotName);

}  // namespace kytdb
