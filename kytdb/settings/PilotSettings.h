#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "kytdb/core/CAOSetupEnum.h"
#include "kytdb/core/Collection.h"
#include "kytdb/folder/CrewReading.h"
#include "kytdb/settings/PilotSettingsAircraftTypeTotal.h"
#include "kytdb/settings/PilotSettingsApproachTotal.h"
#include "kytdb/settings/PilotSettingsDutyTotal.h"
#include "kytdb/settings/PilotSettingsDutyUnitTotal.h"
#include "kytdb/settings/PilotSettingsFlightTLTotal.h"
#include "kytdb/settings/PilotSettingsFlightTotal.h"
#include "kytdb/settings/PilotSettingsInstrCheckDue.h"
#include "kytdb/settings/PilotSettingsInstrFlightTotal.h"
#include "kytdb/settings/PilotSettingsInstrGroundTotal.h"
#include "kytdb/settings/PilotSettingsInstrTimeTotal.h"
#include "kytdb/settings/PilotSettingsMapping.h"  // Data::GetPilotSettings, the only maker of loaded settings
#include "kytdb/settings/PilotSettingsNightFlightTotal.h"
#include "kytdb/settings/PilotSettingsNightTLTotal.h"
#include "kytdb/settings/PilotSettingsSectorTotal.h"

namespace kytdb {

class CrewGroup;
class ICAORegulation;
class Pilot;
class PilotCurrencyChecks;
class PilotDetails;
class PilotSettingsCopyOptions;

// How past experience brought forward is totalled.
enum PastExperienceHoursTotallingEnum : int32_t {
    dbPastExperienceTotalsBroughtForward = 0,
    dbPastExperienceAircraftTypeTotalsBroughtForward = 1,
};

// Which day the main window shows first.
enum OpenToRecordMode : int32_t {
    LastestRecordByDate = 0,
    TodaysRecord = 1,
};

// One crew member's settings as the programs read and change them: the rule set, dates and display choices, the
// settings of every total, the currency checks and the personal details. A view built afresh from the crew
// member's cached settings on every read; changes stay here until Save, and the last Save wins.
class PilotSettings {
    struct Key {
        explicit Key() = default;
    };

public:
    explicit PilotSettings(Key);

    // Any value is accepted here; only CAOSetupRegulation checks it.
    CAOSetupEnum CAOSetup() const { return m_caoSetup; }
    void setCAOSetup(CAOSetupEnum value) { m_caoSetup = value; }
    double LastEntryDate() const { return m_lastEntryDate; }
    void setLastEntryDate(double value) { m_lastEntryDate = value; }
    double PastExperienceReferenceDate() const { return m_pastExperienceReferenceDate; }
    void setPastExperienceReferenceDate(double value) { m_pastExperienceReferenceDate = value; }
    PastExperienceHoursTotallingEnum PastExperienceHoursTotalling() const { return m_pastExperienceHoursTotalling; }
    void setPastExperienceHoursTotalling(PastExperienceHoursTotallingEnum value) {
        m_pastExperienceHoursTotalling = value;
    }
    bool Part61DataUpgraded() const { return m_part61DataUpgraded; }
    void setPart61DataUpgraded(bool value) { m_part61DataUpgraded = value; }
    kytdb::OpenToRecordMode OpenToRecord() const { return m_openToRecord; }
    void setOpenToRecord(kytdb::OpenToRecordMode value) { m_openToRecord = value; }
    QString EmailAddress() const { return m_emailAddress; }
    void setEmailAddress(const QString& value) { m_emailAddress = value; }
    const std::shared_ptr<PilotCurrencyChecks>& CurrencyChecks() const { return m_currencyChecks; }
    const std::shared_ptr<PilotDetails>& Details() const { return m_details; }
    // A new rule set for CAOSetup on every read; a setting without one raises library error 18.
    std::shared_ptr<ICAORegulation> CAOSetupRegulation() const;
    int16_t CurrencyCheckPriorDaysNotice() const { return m_currencyCheckPriorDaysNotice; }
    // Negative: library error 14; the old value stays.
    void setCurrencyCheckPriorDaysNotice(int16_t value);
    // The earliest day in the crew member's day records; 0 when there is none.
    double FirstEntryDate() const;
    bool DisplayReportCertification() const { return m_displayReportCertification; }
    void setDisplayReportCertification(bool value) { m_displayReportCertification = value; }
    double StartingFlightHours() const { return m_startingFlightHours; }
    void setStartingFlightHours(double value) { m_startingFlightHours = value; }
    double StartingFlightHoursReferenceDate() const { return m_startingFlightHoursReferenceDate; }
    void setStartingFlightHoursReferenceDate(double value) { m_startingFlightHoursReferenceDate = value; }
    double ModifiedDateTimeUTC() const { return m_modifiedDateTimeUTC; }
    const std::shared_ptr<kytdb::CrewGroup>& CrewGroup() const { return m_crewGroup; }
    // Null: library error 9; the old group stays.
    void setCrewGroup(std::shared_ptr<kytdb::CrewGroup> value);
    // Titles 1 to 3; another index raises "Subscript out of range".
    QString InstructorTitle(int16_t intIndex) const;
    void setInstructorTitle(int16_t intIndex, const QString& value);

    // The total settings themselves (not copies); an index outside the range raises "Subscript out of range".
    const std::shared_ptr<PilotSettingsApproachTotal>& InstrumentApproach(int16_t intIndex) const;
    const std::shared_ptr<PilotSettingsDutyUnitTotal>& DutyUnitTotal(int16_t intIndex) const;
    const std::shared_ptr<PilotSettingsDutyTotal>& DutyTotal(int16_t intIndex) const;
    const std::shared_ptr<PilotSettingsNightFlightTotal>& NightFlightTotal(int16_t intIndex) const;
    void FlightTotalsDaysResetOnConsecutiveDayDisable();
    const std::shared_ptr<PilotSettingsFlightTotal>& FlightTotal(int16_t intIndex) const;
    void FlightTotalsUserEditable(bool bEditable);
    void FlightTotalsInformationClear();
    const std::shared_ptr<PilotSettingsAircraftTypeTotal>& AircraftTypeTotal(int16_t intIndex) const;

    // At least 1 (no crew member is current with no approaches, or within no days): below 1 raises library
    // error 14 and the old value stays.
    int16_t InstrumentApproachesCurrentMinRequired() const { return m_approachesRequired; }
    void setInstrumentApproachesCurrentMinRequired(int16_t value);
    int16_t InstrumentApproachesCurrentMinRequiredInDays() const { return m_approachesRequiredInDays; }
    void setInstrumentApproachesCurrentMinRequiredInDays(int16_t value);

    const std::shared_ptr<PilotSettingsFlightTLTotal>& FlightTakeoffAndLandingsTotal(int16_t intIndex) const;
    const std::shared_ptr<PilotSettingsNightTLTotal>& NightTakeoffAndLandingsTotal(int16_t intIndex) const;
    const std::shared_ptr<PilotSettingsInstrFlightTotal>& InstrumentFlightTimeTotal(int16_t intIndex) const;
    const std::shared_ptr<PilotSettingsInstrGroundTotal>& InstrumentGroundTotal(int16_t intIndex) const;
    const std::shared_ptr<PilotSettingsInstrTimeTotal>& InstrumentTimeTotal(int16_t intIndex) const;
    const std::shared_ptr<PilotSettingsInstrCheckDue>& InstrumentFlightCheckDue(int16_t intIndex) const;
    const std::shared_ptr<PilotSettingsSectorTotal>& SectorTotal(int16_t intIndex) const;

    // Sets CAOSetup, then lets the new rule set adjust the totals in this object. Nothing is written. An unknown
    // setting raises library error 18 with CAOSetup already changed.
    void SetupForRegulation(CAOSetupEnum eSetup);
    // Puts back the days of every total that a new settings file has; limits, flags, names and texts stay.
    void SetupDefaultsTotals();
    // Stamps ModifiedDateTimeUTC and writes everything, checks and details included, to the settings file.
    void Save();

    // Copies the parts the options choose from these settings as they are now, saved or not, into each crew
    // member of the collection in order, and writes their settings files; these settings themselves are not
    // saved. A value that these settings cannot store fails before anything is copied, and a copy that fails on
    // any target leaves every target as it was. Each target's file is written under their lock, as it is then,
    // with only the copied settings changed; a crew member that another program has open is skipped, and the texts
    // returned name each one skipped ("'<name>' is in use on ...: his settings were not copied"). Error 9 for a null
    // argument or crew member, error 5 for a crew member that is not in the data folder.
    QStringList CopyToAll(const std::shared_ptr<PilotSettingsCopyOptions>& objCopyOptions,
                          const std::shared_ptr<Collection<Pilot>>& objCrew) const;
    // The same for every member of the group but the crew member whose settings these are.
    QStringList CopyToOthersInGroup(const std::shared_ptr<PilotSettingsCopyOptions>& objCopyOptions,
                                    const std::shared_ptr<kytdb::CrewGroup>& objGroup) const;
    // The same for one crew member.
    QStringList CopyTo(const std::shared_ptr<PilotSettingsCopyOptions>& objCopyOptions,
                       const std::shared_ptr<Pilot>& objPilot) const;

    // Library-internal.
    QString PilotName() const { return m_pilotName; }
    void setPilotName(const QString& value) {
        m_pilotName = value;
        m_reading = CrewReading::Of(value);
    }
    const CrewReading& Reading() const { return m_reading; }
    void setDetails(std::shared_ptr<PilotDetails> value) { m_details = std::move(value); }
    void setCurrencyChecks(std::shared_ptr<PilotCurrencyChecks> value) { m_currencyChecks = std::move(value); }
    void setModifiedDateTimeUTC(double value) { m_modifiedDateTimeUTC = value; }
    // Takes the stored approach currency as it is (a stored 0 loads, and Save then refuses it); only a negative
    // value is refused.
    void LoadInstrumentApproachesCurrency(int16_t required, int16_t requiredInDays);

private:
    friend std::shared_ptr<PilotSettings> NewPilotSettings();

    template <class T, size_t N>
    static void Fill(std::array<std::shared_ptr<T>, N>& totals);

    CAOSetupEnum m_caoSetup = dbGenericRegulation;
    double m_lastEntryDate = 0.0;
    double m_pastExperienceReferenceDate = 0.0;
    PastExperienceHoursTotallingEnum m_pastExperienceHoursTotalling = dbPastExperienceTotalsBroughtForward;
    bool m_part61DataUpgraded = false;
    kytdb::OpenToRecordMode m_openToRecord = LastestRecordByDate;
    QString m_emailAddress;
    QString m_pilotName;
    // Which reading of the crew member this object was made from: its save is refused where the table holds another.
    CrewReading m_reading;
    std::array<QString, 3> m_instructorTitles;
    std::shared_ptr<kytdb::CrewGroup> m_crewGroup;
    bool m_displayReportCertification = false;
    double m_startingFlightHours = 0.0;
    double m_startingFlightHoursReferenceDate = 0.0;
    double m_modifiedDateTimeUTC = 0.0;
    int16_t m_currencyCheckPriorDaysNotice = 0;
    std::array<std::shared_ptr<PilotSettingsDutyTotal>, 2> m_dutyTotals;
    std::array<std::shared_ptr<PilotSettingsFlightTotal>, 4> m_flightTotals;
    std::array<std::shared_ptr<PilotSettingsAircraftTypeTotal>, 2> m_aircraftTypeTotals;
    std::array<std::shared_ptr<PilotSettingsNightFlightTotal>, 1> m_nightFlightTotals;
    std::array<std::shared_ptr<PilotSettingsDutyUnitTotal>, 16> m_dutyUnitTotals;
    std::array<std::shared_ptr<PilotSettingsApproachTotal>, 6> m_approaches;
    int16_t m_approachesRequired = 0;
    int16_t m_approachesRequiredInDays = 0;
    std::array<std::shared_ptr<PilotSettingsFlightTLTotal>, 1> m_flightTLTotals;
    std::array<std::shared_ptr<PilotSettingsNightTLTotal>, 1> m_nightTLTotals;
    std::array<std::shared_ptr<PilotSettingsInstrFlightTotal>, 1> m_instrFlightTotals;
    std::array<std::shared_ptr<PilotSettingsInstrGroundTotal>, 1> m_instrGroundTotals;
    std::array<std::shared_ptr<PilotSettingsInstrTimeTotal>, 1> m_instrTimeTotals;
    std::array<std::shared_ptr<PilotSettingsInstrCheckDue>, 1> m_instrCheckDue;
    std::array<std::shared_ptr<PilotSettingsSectorTotal>, 1> m_sectorTotals;
    std::shared_ptr<PilotDetails> m_details;
    std::shared_ptr<PilotCurrencyChecks> m_currencyChecks;
};

// Library-internal: settings with every total in its starting state and nothing read from storage. Only the
// storage procedures fill one (Data::GetPilotSettings).
std::shared_ptr<PilotSettings> NewPilotSettings();

}  // namespace kytdb
