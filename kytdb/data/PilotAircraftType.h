#pragma once

#include <QString>
#include <array>
#include <memory>

#include "kytdb/core/PilotFlightHours.h"
#include "kytdb/folder/CrewReading.h"

namespace kytdb {

// One aircraft type of a crew member's summary of experience: its name, a remark and the past experience entered
// for it, a snapshot of its record that reaches the file only through Save; the figures worked out from the
// logbook use its current name and the stored records.
class PilotAircraftType {
    struct Key {
        explicit Key() = default;
    };

public:
    explicit PilotAircraftType(Key) : m_pastExperience(std::make_shared<PilotFlightHours>()) {}

    QString TheType() const { return m_theType; }
    void setTheType(const QString& value) { m_theType = value; }
    // The object itself, so that changing it changes what the next Save stores. A missing object raises "Object
    // is Nothing" and keeps the old one.
    const std::shared_ptr<PilotFlightHours>& PastExperience() const { return m_pastExperience; }
    void setPastExperience(const std::shared_ptr<PilotFlightHours>& value);
    // The logbook flight hours on the type within the crew member's aircraft-type total periods 1 and 2 ending on
    // the date (elements 0 and 1).
    std::array<float, 2> TotalledFlightHours(double dtDate) const;
    // As at the date: past experience when totalled per type, plus logbook hours after the reference date.
    std::shared_ptr<PilotFlightHours> Experience(double dtToDate) const;
    // Logbook hours from the start to the end date, both included.
    std::shared_ptr<PilotFlightHours> ExperienceBetweenDates(double dtStartDate, double dtEndDate) const;
    // The latest date the type was logged; 0 when never.
    double LastFlown() const;
    bool HasFlown() const;
    QString Remarks() const { return m_remarks; }
    void setRemarks(const QString& value) { m_remarks = value; }
    // Stores the type under its current name: a new record, or the one of that name (letter case ignored). An
    // empty name raises "Invalid index: Aircraft type is null".
    void Save();

    // Library-internal.
    const QString& PilotName() const { return m_pilotName; }
    void setPilotName(const QString& value) {
        m_pilotName = value;
        m_reading = CrewReading::Of(value);
    }
    const CrewReading& Reading() const { return m_reading; }

private:
    friend std::shared_ptr<PilotAircraftType> NewPilotAircraftType(const QString& pilotName);

    QString m_pilotName;
    // Which reading of the crew member this object was made from: its save is refused where the table holds another.
    CrewReading m_reading;
    QString m_theType;
    QString m_remarks;
    std::shared_ptr<PilotFlightHours> m_pastExperience;
};

// For the library's own use: a type of the crew member with no name, remark or past experience.
std::shared_ptr<PilotAircraftType> NewPilotAircraftType(const QString& pilotName);

}  // namespace kytdb
