#pragma once

#include <QString>
#include <memory>

#include "kytdb/core/IPrincipal.h"

namespace kytdb {

class PilotAircraftTypeSet;
class PilotAircraftTypeSetKYT;
class PilotExperience;
class PilotDays;
class PilotLogbook;
class PilotSettings;
class SummaryItemTitles;

// One crew member: a name (in the caller's letter case) through which every member finds the crew member's data
// again, so the object stays valid across reloads while the name exists.
class Pilot : public IPrincipal {
    struct Key {
        explicit Key() = default;
    };

public:
    Pilot(Key, const QString& name) : m_name(name) {}

    // The password reaches the settings (as a hash) at the next Save.
    void setPassword(const QString& value);
    bool PasswordMatches(const QString& strEnteredPassword) const override;
    QString Name() const override { return m_name; }
    // Reloads this crew member's entry of the table from its files.
    void Refresh();
    // Adds a new crew member (creating its files) or writes a saved one's settings with a new password.
    void Save();
    bool Equals(const std::shared_ptr<Pilot>& objOtherPilot) const;
    bool Equals(const Pilot* objOtherPilot) const;
    bool IsSaved() const;
    // After an aircraft merge (AircraftSet.Integrate), gives the crew member's logbook the merged register's
    // aircraft IDs; once per crew member and merge.
    void Integrate();
    // A new view of the crew member's logbook; error 6 when the crew member is not saved.
    std::shared_ptr<PilotLogbook> Logbook() const;
    // A new view of the crew member's days; error 6 when the crew member is not saved.
    std::shared_ptr<PilotDays> Days() const;
    // The crew member's settings as stored now; error 6 when not saved.
    std::shared_ptr<PilotSettings> Settings() const;
    // The crew member's grand totals as at the date, past experience included.
    std::shared_ptr<PilotExperience> Experience(double dtDate) const;
    // The crew member's logbook totals from the start to the end date (as at the end date when the start is 0).
    std::shared_ptr<PilotExperience> ExperienceBetweenDates(double dtStartDate, double dtEndDate) const;
    // The crew member's aircraft types with their past experience, and the brought-forward totals.
    std::shared_ptr<PilotAircraftTypeSet> AircraftTypes() const;
    // The crew member's duty-time aircraft type slots.
    std::shared_ptr<PilotAircraftTypeSetKYT> AircraftTypesKYT() const;
    // Duty and flight hours of the days in the period.
    float DutyHoursCompleted(double dtStartDate, double dtEndDate) const;
    float FlightHoursCompleted(double dtStartDate, double dtEndDate) const;
    // The days in the period whose duty hours exceed the maximum.
    int16_t DutiesExceededMaxHour(double dtStartDate, double dtEndDate, float sngMaxHours) const;
    // The one-time conversion of the day file's instrument-approach fields.
    void UpgradePart61Data();
    // The crew summary headings for this crew member alone, over the current column setups.
    std::shared_ptr<kytdb::SummaryItemTitles> SummaryItemTitles() const;

    bool IsAdministrator() const override { return false; }
    // Takes the password and saves.
    void SetPassword(const QString& strPassword) override;

    // Library-internal.
    void setName(const QString& value) { m_name = value; }
    bool PasswordIsSet() const { return m_passwordIsSet; }
    QString PasswordText() const { return m_password; }
    // Only a crew member made by Pilots.Add, whose name was checked, may create files under its name.
    bool MayCreateFiles() const { return m_mayCreateFiles; }
    void setMayCreateFiles(bool value) { m_mayCreateFiles = value; }

private:
    void RequireSaved() const;

    friend std::shared_ptr<Pilot> NewPilot(const QString& name);

    QString m_name;
    QString m_password;
    bool m_passwordIsSet = false;
    bool m_mayCreateFiles = false;
};

// For the library's own use: a crew member of that name that may not create files.
std::shared_ptr<Pilot> NewPilot(const QString& name);

}  // namespace kytdb
