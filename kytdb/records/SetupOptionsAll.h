#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "kytdb/core/FileStamp.h"
#include "kytdb/records/SetupOptionsAircraftType.h"
#include "kytdb/records/SetupOptionsAircraftTypeHours.h"
#include "kytdb/records/SetupOptionsCurrencyCheck.h"
#include "kytdb/records/SetupOptionsRecord.h"

namespace kytdb {

class ReadElsewhere;

// One settings file (".60C") of a crew member, or of "Admin" for the installation, held in memory. Library code
// reaches the stored fields only through these members and then calls WriteOptions. Indexed members raise
// "Subscript out of range" for an index outside their range; texts are cut to their field's width or padded
// with blanks when stored.
class SetupOptionsAll {
public:
    SetupOptionsAll() = default;

    // Indexed numbers (days and counts 1 to 10 or 1 to 5, flags -1/0).
    int16_t FlightTotalEnabled(int index) const;
    void setFlightTotalEnabled(int index, int16_t value);
    QString FlightTotalInfo(int index) const;
    void setFlightTotalInfo(int index, const QString& value);
    int32_t FlightTotalIsUserEditableFlags(int index) const;
    void setFlightTotalIsUserEditableFlags(int index, int32_t value);
    int16_t SectorDays(int index) const;
    void setSectorDays(int index, int16_t value);
    int16_t DutyTotalDays(int index) const;
    void setDutyTotalDays(int index, int16_t value);
    int16_t FlightTotalDays(int index) const;
    void setFlightTotalDays(int index, int16_t value);
    int16_t AircraftTypeTotalDays(int index) const;
    void setAircraftTypeTotalDays(int index, int16_t value);
    // Untrimmed: all 20 characters as stored.
    QString DutyUnitNames(int index) const;
    void setDutyUnitNames(int index, const QString& value);
    int16_t ApproachDays(int index) const;
    void setApproachDays(int index, int16_t value);
    // Untrimmed: all 10 characters as stored.
    QString ApproachNames(int index) const;
    void setApproachNames(int index, const QString& value);
    int16_t ApproachEnabled(int index) const;
    void setApproachEnabled(int index, int16_t value);
    int16_t NightFlightTotalDays(int index) const;
    void setNightFlightTotalDays(int index, int16_t value);
    int16_t FlightTotalDaysResetOnConsecutiveDaysRest(int index) const;
    void setFlightTotalDaysResetOnConsecutiveDaysRest(int index, int16_t value);
    int16_t InstrumentApproachesCurrentMinRequired() const;
    void setInstrumentApproachesCurrentMinRequired(int16_t value);  // 0 or less: error 14
    int16_t InstrumentApproachesCurrentMinRequiredInDays() const;
    void setInstrumentApproachesCurrentMinRequiredInDays(int16_t value);  // 0 or less: error 14

    // Fixed answers of the record; they read no field, so they are asked without an object too.
    static constexpr int16_t BaseOrLocationMaxLength() { return 80; }
    static constexpr int16_t NumberOfAircraftExcludingOther() { return 3; }
    static constexpr int16_t MaximumCurrencyChecks() { return 50; }
    static constexpr int16_t PilotCommentsLength() { return 400; }
    static constexpr int16_t PilotCurrencyDetailsLength() { return 80; }
    static constexpr int16_t PilotCurrencyNameLength() { return 20; }
    static constexpr int16_t PilotCurrencyExpiryDateLength() { return 20; }
    static constexpr int16_t PilotCurrencyCompletedDateLength() { return 19; }
    static constexpr int16_t CurrencyCheckSlotCount() { return SetupOptionsRecord::kCheckCount; }
    static constexpr int16_t DefaultCurrencyCheckDaysNotice() { return 21; }
    static constexpr int16_t PilotCurrencyCommentsMaxLength() { return 50; }
    static constexpr int16_t InstructorTitlesMaxLength() { return 50; }
    static QString ConfigExtension() { return QStringLiteral(".60C"); }

    int16_t KYTDBDatabaseVersion() const { return m_record.KYTDBDatabaseVersion; }
    void setKYTDBDatabaseVersion(int16_t value) { m_record.KYTDBDatabaseVersion = value; }

    // Crew member details (80 characters each), comments (400), base location (80).
    QString FullName() const;
    void setFullName(const QString& value);
    QString Seniority() const;
    void setSeniority(const QString& value);
    QString LicenseNumber() const;
    void setLicenseNumber(const QString& value);
    QString CommencedEmployment() const;
    void setCommencedEmployment(const QString& value);
    QString Address() const;
    void setAddress(const QString& value);
    QString ParentOrGuardian() const;
    void setParentOrGuardian(const QString& value);
    QString Phone() const;
    void setPhone(const QString& value);
    QString Fax() const;
    void setFax(const QString& value);
    QString Comments() const;
    void setComments(const QString& value);
    QString BaseLocation() const;
    void setBaseLocation(const QString& value);
    double BaseLocationLongitude() const { return m_record.BaseLocationLongitude; }
    void setBaseLocationLongitude(double value) { m_record.BaseLocationLongitude = value; }
    double BaseLocationLatitude() const { return m_record.BaseLocationLatitude; }
    void setBaseLocationLatitude(double value) { m_record.BaseLocationLatitude = value; }

    // A CAOSetupEnum value; one outside the 16-bit range raises "Overflow".
    int32_t CAOSetup() const { return m_record.CAOSetup; }
    void setCAOSetup(int32_t value);

    // A date that rounds to day 0 is replaced by today's date first (in memory).
    double LastEntryDate();
    void setLastEntryDate(double value) { m_record.LastEntryDate = value; }

    // Titles 1 to 5 (50 characters each).
    QString InstructorTitle(int index) const;
    void setInstructorTitle(int index, const QString& value);

    int16_t DutyMaxHours1() const { return m_record.DutyMaxHours[0]; }
    void setDutyMaxHours1(int16_t value) { m_record.DutyMaxHours[0] = value; }
    int16_t DutyMaxHours2() const { return m_record.DutyMaxHours[1]; }
    void setDutyMaxHours2(int16_t value) { m_record.DutyMaxHours[1] = value; }
    int16_t DutyMaxHours3() const { return m_record.DutyMaxHours[2]; }
    void setDutyMaxHours3(int16_t value) { m_record.DutyMaxHours[2] = value; }
    int16_t DutyMaxHours4() const { return m_record.DutyMaxHours[3]; }
    void setDutyMaxHours4(int16_t value) { m_record.DutyMaxHours[3] = value; }
    int16_t FlightMaxHours1() const { return m_record.FlightMaxHours[0]; }
    void setFlightMaxHours1(int16_t value) { m_record.FlightMaxHours[0] = value; }
    int16_t FlightMaxHours2() const { return m_record.FlightMaxHours[1]; }
    void setFlightMaxHours2(int16_t value) { m_record.FlightMaxHours[1] = value; }
    int16_t FlightMaxHours3() const { return m_record.FlightMaxHours[2]; }
    void setFlightMaxHours3(int16_t value) { m_record.FlightMaxHours[2] = value; }
    int16_t FlightMaxHours4() const { return m_record.FlightMaxHours[3]; }
    void setFlightMaxHours4(int16_t value) { m_record.FlightMaxHours[3] = value; }
    int16_t FlightMaxHours5() const { return m_record.FlightMaxHours[4]; }
    void setFlightMaxHours5(int16_t value) { m_record.FlightMaxHours[4] = value; }

    double PastExperienceReferenceDate() const { return m_record.PastExperienceReferenceDate; }
    void setPastExperienceReferenceDate(double value) { m_record.PastExperienceReferenceDate = value; }
    int16_t PastExperienceHoursTotalling() const { return m_record.PastExperienceHoursTotalling; }
    void setPastExperienceHoursTotalling(int16_t value) { m_record.PastExperienceHoursTotalling = value; }
    uint8_t CrewGroupType() const { return m_record.CrewGroupType; }
    void setCrewGroupType(uint8_t value) { m_record.CrewGroupType = value; }
    int16_t DisplayReportCertification() const { return m_record.DisplayReportCertification; }
    void setDisplayReportCertification(int16_t value) { m_record.DisplayReportCertification = value; }
    double TotalFlightHours() const { return m_record.TotalFlightHours; }
    void setTotalFlightHours(double value) { m_record.TotalFlightHours = value; }
    double TotalFlightReferenceDate() const { return m_record.TotalFlightReferenceDate; }
    void setTotalFlightReferenceDate(double value) { m_record.TotalFlightReferenceDate = value; }
    double ModifiedDateTimeUTC() const { return m_record.ModifiedDateTimeUTC; }
    void setModifiedDateTimeUTC(double value) { m_record.ModifiedDateTimeUTC = value; }
    int16_t Part61Upgraded() const { return m_record.Part61Upgraded; }
    void setPart61Upgraded(int16_t value) { m_record.Part61Upgraded = value; }
    uint8_t OpenToRecord() const { return m_record.OpenToRecord; }
    void setOpenToRecord(uint8_t value) { m_record.OpenToRecord = value; }
    QString EmailAddress() const;
    void setEmailAddress(const QString& value);
    double CurrencyChecksLastUpdated() const { return m_record.CurrencyChecksLastUpdated; }
    void setCurrencyChecksLastUpdated(double value) { m_record.CurrencyChecksLastUpdated = value; }
    int16_t CurrencyCheckPriorDaysNotice() const { return m_record.CurrencyCheckPriorDaysNotice; }
    void setCurrencyCheckPriorDaysNotice(int16_t value) { m_record.CurrencyCheckPriorDaysNotice = value; }

    // Keeps only a bcrypt hash of the password (an empty password is hashed like any other); raises error 14
    // "Hashed password is not set" when hashing failed, keeping the old hash. Does not write the file.
    void SetPassword(const QString& enteredPassword);
    // Non-zero when the password matches the stored hash, or, for a file of the older format not written since it
    // was read, the older format's password as it stands (compared in constant time: no hash is made to ask).
    int32_t PasswordMatches(const QString& enteredPassword) const;
    // What a read converted or repaired in memory that the file does not hold yet (the older format's password
    // among it): the next WriteOptions carries it to the file.
    bool HasConversionsInMemory() const { return m_convertedInMemory; }

    int16_t DatabaseVersion() const { return m_record.DatabaseVersion; }
    void setDatabaseVersion(int16_t value) { m_record.DatabaseVersion = value; }

    // Slots 1 to 50; a new carrier on every read, stored by copying.
    std::shared_ptr<SetupOptionsCurrencyCheck> CurrencyCheck(int index) const;
    void setCurrencyCheck(int index, const SetupOptionsCurrencyCheck& check);

    int16_t AircraftTypeDefaultIndex() const { return m_record.AircraftTypeDefaultIndex; }
    void setAircraftTypeDefaultIndex(int16_t value) { m_record.AircraftTypeDefaultIndex = value; }
    int16_t UserLicenceAgreementHasAgreed() const { return m_record.UserLicenceAgreementHasAgreed; }
    void setUserLicenceAgreementHasAgreed(int16_t value) { m_record.UserLicenceAgreementHasAgreed = value; }
    int16_t MigratedSettingsFromGlobalOptions() const { return m_record.MigratedSettingsFromGlobalOptions; }
    // Clearing a set flag raises error 18 "Cannot reverse the migration process".
    void setMigratedSettingsFromGlobalOptions(int16_t value);

    // Slots 0 ("Other") to 3; a new carrier on every read, stored by copying (the name cut to 15 characters).
    std::shared_ptr<SetupOptionsAircraftType> AircraftType(int index) const;
    void setAircraftType(int index, const SetupOptionsAircraftType& type);

    int16_t FlightTakeoffAndLandingsDays(int index) const;
    void setFlightTakeoffAndLandingsDays(int index, int16_t value);
    int16_t NightFlightTakeoffAndLandingsDays(int index) const;
    void setNightFlightTakeoffAndLandingsDays(int index, int16_t value);
    int16_t NightFlightTakeoffAndLandingsRequired(int index) const;
    void setNightFlightTakeoffAndLandingsRequired(int index, int16_t value);
    int16_t FlightTakeoffAndLandingsRequired(int index) const;
    void setFlightTakeoffAndLandingsRequired(int index, int16_t value);
    int16_t InstrumentFlightTimeDays(int index) const;
    void setInstrumentFlightTimeDays(int index, int16_t value);
    int16_t InstrumentGroundDays(int index) const;
    void setInstrumentGroundDays(int index, int16_t value);
    int16_t InstrumentTimeDays(int index) const;
    void setInstrumentTimeDays(int index, int16_t value);
    int16_t InstrumentFlightCheckDueDays(int index) const;
    void setInstrumentFlightCheckDueDays(int index, int16_t value);

    // The brought-forward block; a new carrier on every read, stored by copying every member.
    std::shared_ptr<SetupOptionsAircraftTypeHours> AircraftTypesBroughtForwardHours() const;
    void setAircraftTypesBroughtForwardHours(const SetupOptionsAircraftTypeHours& hours);

    // What a read makes of a file that is not there: the defaults (a new name, the installation's settings), or
    // error 1 (a crew member whose file is gone).
    enum class Missing { Defaults, Refused };
    // Reads the file of the name in the folder, repairs and converts older layouts in memory (the next
    // WriteOptions carries them to the file; a read writes nothing). A name in another letter case finds the
    // stored file. A file that is damaged (DamageOf) is refused with error 1 naming it and why, never replaced by
    // defaults. With `shown`, the file of a crew member shown as before a change cut short is read from where the
    // change has it; the object still stands for (and writes) the file of the name.
    void ReadOptions(const QString& workingDirectory, const QString& pilotName, const ReadElsewhere* shown = nullptr,
                     Missing missing = Missing::Defaults);
    // Why the settings file at the path cannot be a crew member's ("is missing", "is a link", "is a folder", "is
    // empty", "is cut short (100 bytes)", ...), or the empty text for a regular file that holds the password.
    static QString DamageOf(const QString& path);
    // Whether this object stands for the file of that stamp: the file it read (FileStamp::OfOpened at its open),
    // with no write of it that failed since, which would leave memory holding what the file does not. Defaults
    // stand for no file.
    bool StandsFor(const FileStamp& stamp) const { return !m_writeFailed && m_readStamp.Matches(stamp); }
    // The stamp of the file this object read or last wrote, empty where it stands for none (defaults, a write that
    // failed), and, where that stamp was not settled or its file system cannot show every change in one (FUSE), the
    // digest of the bytes read or written (FileDigest): what proves the file still holds them.
    FileStamp StoodFor() const { return m_writeFailed ? FileStamp() : m_readStamp; }
    std::optional<quint64> StoodForDigest() const;
    // Whether the file at the name, stamped `now`, holds what this object read or last wrote: a settled stamp that
    // still matches proves it (not on FUSE), else the digest of its bytes now (a read). A file never read or written
    // stands for nothing.
    bool HoldsWhatStoodFor(const FileStamp& now) const;
    // The number of the preload that read this object (SetupOptionsCache::Preload), 0 for one read otherwise.
    quint64 PreloadNumber() const { return m_preload; }
    void SetPreloadNumber(quint64 number) { m_preload = number; }
    // The bytes a write would put first in the file (its three sections), where this object holds what it read or
    // last wrote and nothing converted in memory alone; else none.
    std::optional<QByteArray> BytesAsStoodFor() const;
    // Of a file read with Missing::Defaults (the installation's settings): why the file read cannot hold its
    // password ("is empty", "is cut short (100 bytes)"), or empty. Such settings match no password and are never
    // written over (WriteOptions refuses them) until the file is whole again.
    const QString& Damage() const { return m_damage; }
    // Whether the last read found a file (a missing one reads as defaults).
    bool FileFound() const { return m_fileFound; }
    // The same for a regular file of its own of that length, as a look already taken found it.
    static QString DamageOfLength(qint64 size);
    // Rewrites the whole file safely (never half written); error 18 before ReadOptions, error 1 naming the
    // path when the file cannot be written or was read damaged.
    void WriteOptions();
    // Puts the default totals, recency and reserved values in; no file access.
    void SetupDefaults();

    // Library-internal: the bcrypt cost of SetPassword (12 unless tests lower it). Applies to every object.
    static void SetPasswordHashCost(int cost);
    static int PasswordHashCost();
    // Library-internal: how many password hashes this process has made (what a load must never cost).
    static int HashesMade();

private:
    void ReadDefaults();
    void RepairAfterRead();
    void ConvertLegacyFlightHours();
    void ConvertOldestChecks();
    void ConvertIntermediateChecks();
    void SetRequiredFlags();
    void ConvertLegacyPassword();
    void HashLegacyPassword();
    QString FilePath() const;

    SetupOptionsRecord m_record;
    QString m_folder;
    QString m_name;
    bool m_hasRead = false;
    bool m_convertedInMemory = false;
    FileStamp m_readStamp;
    // The digest of the bytes read or last written; of those written, made when it is first asked for, from the
    // bytes kept until then (m_undigested). A save is made under the crew member's lock, and while this program
    // holds it nothing asks for the digest (no other program writes the file): a crew member saved many times in a
    // row pays for one digest, at the lock's release or at a later proof of the file, not one at every save.
    mutable std::optional<quint64> m_readDigest;
    mutable std::optional<QByteArray> m_undigested;
    bool m_writeFailed = false;
    quint64 m_preload = 0;
    // The older format's password, deciphered, while the file holds no hash of it: hashed at the next write alone,
    // since a hash at the product's cost takes a quarter of a second and a load reads every crew member.
    std::optional<QString> m_legacyPassword;
    QString m_damage;
    bool m_fileFound = false;
};

}  // namespace kytdb
