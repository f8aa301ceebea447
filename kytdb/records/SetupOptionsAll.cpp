#include "kytdb/records/SetupOptionsAll.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>

#include "kytdb/core/Checked.h"
#include "kytdb/core/Encrypt.h"
#include "kytdb/core/EntryKind.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/FileDigest.h"
#include "kytdb/core/FileStamp.h"
#include "kytdb/core/Misc.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/OneBased.h"
#include "kytdb/core/PathLookup.h"
#include "kytdb/core/ReadOnlyFile.h"
#include "kytdb/core/RecordCodec.h"
#include "kytdb/core/Rounding.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/records/DefaultTotals.h"
#include "kytdb/records/ReadElsewhere.h"
#include "platform/passwordhash/PasswordHash.h"

namespace kytdb {
namespace {

std::atomic<int> g_passwordHashCost{kyt::platform::PasswordHash::kProductCost};
std::atomic<int> g_hashesMade{0};

// The four checks every crew member has; they are the only ones marked required when a file is upgraded.
const std::array<QString, 4> kBuiltInChecks = {QStringLiteral("Command Rating"), QStringLiteral("Medical Expiry"),
                                               QStringLiteral("Dangerous Goods"),
                                               QStringLiteral("Emergency Procedures")};

enum DetailField { kFullName, kSeniority, kLicenseNumber, kCommencedEmployment, kAddress, kParent, kPhone, kFax };

int16_t Flag(bool value) {
    return value ? -1 : 0;
}

bool IsBlankChar(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

void AppendDigits(const QString& text, qsizetype& i, QString& out) {
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) out += text[i++];
}

// The number a text starts with, blanks skipped and "." as the decimal point; 0 when it starts with none.
double LeadingNumber(const QString& raw) {
    QString text;
    for (QChar c : raw) {
        if (!IsBlankChar(c)) text += c;
    }
    QString number;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) number += text[i++];
    const qsizetype signEnd = number.size();
    AppendDigits(text, i, number);
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        number += text[i++];
        AppendDigits(text, i, number);
    }
    bool hasDigit = false;
    for (qsizetype k = signEnd; k < number.size(); ++k) hasDigit = hasDigit || number[k].isDigit();
    if (!hasDigit) return 0;
    if (i + 1 < text.size() && QStringLiteral("eEdD").contains(text[i])) {
        QString exponent = QStringLiteral("e");
        qsizetype j = i + 1;
        if (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')) exponent += text[j++];
        const qsizetype before = exponent.size();
        AppendDigits(text, j, exponent);
        if (exponent.size() > before) number += exponent;
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0;
}

// The platform's write failure text, naming the file.
[[noreturn]] void RaiseWriteError(const QString& path, const WriteFailure& failure = {}) {
    ErrorDescriptions::RaiseWriteError(QStringLiteral("configuration"), path, failure);
}

// A file that is there but cannot be read, named as what stands there when it is no data file.
[[noreturn]] void RaiseUnreadable(const QString& path) {
    const QString odd = EntryKind::OddEntry(path);
    ErrorDescriptions::RaiseFileError(kytRtPathFileAccess, odd.isEmpty()
                                                               ? QStringLiteral("Path/File access error: ") + path
                                                               : ErrorDescriptions::NotADataFile(path, odd));
}

// A crew member's settings that cannot hold their own password: never replaced by defaults, which would open them
// without it.
[[noreturn]] void RaiseDamaged(const QString& path, const QString& damage) {
    ErrorDescriptions::RaiseError(KytErrorCode::General,
                                  QStringLiteral("The settings file '") + path + QStringLiteral("' ") + damage + u'.');
}

// A name that would lead out of the data folder never becomes a path.
void CheckName(const QString& name) {
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0))) {
        ErrorDescriptions::RaiseError(KytErrorCode::InvalidName, name);
    }
}

}  // namespace

// ---- indexed numbers and texts ----

int16_t SetupOptionsAll::FlightTotalEnabled(int index) const {
    return OneBased::At(m_record.FlightTotalEnabled, index);
}
void SetupOptionsAll::setFlightTotalEnabled(int index, int16_t value) {
    OneBased::At(m_record.FlightTotalEnabled, index) = value;
}
QString SetupOptionsAll::FlightTotalInfo(int index) const {
    return OneBased::At(m_record.FlightTotalInfo, index).Text();
}
void SetupOptionsAll::setFlightTotalInfo(int index, const QString& value) {
    OneBased::At(m_record.FlightTotalInfo, index).SetText(value);
}
int32_t SetupOptionsAll::FlightTotalIsUserEditableFlags(int index) const {
    return OneBased::At(m_record.FlightTotalIsUserEditableFlags, index);
}
void SetupOptionsAll::setFlightTotalIsUserEditableFlags(int index, int32_t value) {
    OneBased::At(m_record.FlightTotalIsUserEditableFlags, index) = value;
}
int16_t SetupOptionsAll::SectorDays(int index) const {
    return OneBased::At(m_record.SectorDays, index);
}
void SetupOptionsAll::setSectorDays(int index, int16_t value) {
    OneBased::At(m_record.SectorDays, index) = value;
}
int16_t SetupOptionsAll::DutyTotalDays(int index) const {
    return OneBased::At(m_record.DutyTotalDays, index);
}
void SetupOptionsAll::setDutyTotalDays(int index, int16_t value) {
    OneBased::At(m_record.DutyTotalDays, index) = value;
}
int16_t SetupOptionsAll::FlightTotalDays(int index) const {
    return OneBased::At(m_record.FlightTotalDays, index);
}
void SetupOptionsAll::setFlightTotalDays(int index, int16_t value) {
    OneBased::At(m_record.FlightTotalDays, index) = value;
}
int16_t SetupOptionsAll::AircraftTypeTotalDays(int index) const {
    return OneBased::At(m_record.AircraftTypeTotalDays, index);
}
void SetupOptionsAll::setAircraftTypeTotalDays(int index, int16_t value) {
    OneBased::At(m_record.AircraftTypeTotalDays, index) = value;
}
QString SetupOptionsAll::DutyUnitNames(int index) const {
    return OneBased::At(m_record.DutyUnitNames, index).Untrimmed();
}
void SetupOptionsAll::setDutyUnitNames(int index, const QString& value) {
    OneBased::At(m_record.DutyUnitNames, index).SetText(value);
}
int16_t SetupOptionsAll::ApproachDays(int index) const {
    return OneBased::At(m_record.ApproachDays, index);
}
void SetupOptionsAll::setApproachDays(int index, int16_t value) {
    OneBased::At(m_record.ApproachDays, index) = value;
}
QString SetupOptionsAll::ApproachNames(int index) const {
    return OneBased::At(m_record.ApproachNames, index).Untrimmed();
}
void SetupOptionsAll::setApproachNames(int index, const QString& value) {
    OneBased::At(m_record.ApproachNames, index).SetText(value);
}
int16_t SetupOptionsAll::ApproachEnabled(int index) const {
    return OneBased::At(m_record.ApproachEnabled, index);
}
void SetupOptionsAll::setApproachEnabled(int index, int16_t value) {
    OneBased::At(m_record.ApproachEnabled, index) = value;
}
int16_t SetupOptionsAll::NightFlightTotalDays(int index) const {
    return OneBased::At(m_record.NightFlightTotalDays, index);
}
void SetupOptionsAll::setNightFlightTotalDays(int index, int16_t value) {
    OneBased::At(m_record.NightFlightTotalDays, index) = value;
}
int16_t SetupOptionsAll::FlightTotalDaysResetOnConsecutiveDaysRest(int index) const {
    return OneBased::At(m_record.FlightTotalDaysResetOnConsecutiveDaysRest, index);
}
void SetupOptionsAll::setFlightTotalDaysResetOnConsecutiveDaysRest(int index, int16_t value) {
    OneBased::At(m_record.FlightTotalDaysResetOnConsecutiveDaysRest, index) = value;
}
int16_t SetupOptionsAll::FlightTakeoffAndLandingsDays(int index) const {
    return OneBased::At(m_record.FlightTakeoffAndLandingsDays, index);
}
void SetupOptionsAll::setFlightTakeoffAndLandingsDays(int index, int16_t value) {
    OneBased::At(m_record.FlightTakeoffAndLandingsDays, index) = value;
}
int16_t SetupOptionsAll::NightFlightTakeoffAndLandingsDays(int index) const {
    return OneBased::At(m_record.NightFlightTakeoffAndLandingsDays, index);
}
void SetupOptionsAll::setNightFlightTakeoffAndLandingsDays(int index, int16_t value) {
    OneBased::At(m_record.NightFlightTakeoffAndLandingsDays, index) = value;
}
int16_t SetupOptionsAll::NightFlightTakeoffAndLandingsRequired(int index) const {
    return OneBased::At(m_record.NightFlightTakeoffAndLandingsRequired, index);
}
void SetupOptionsAll::setNightFlightTakeoffAndLandingsRequired(int index, int16_t value) {
    OneBased::At(m_record.NightFlightTakeoffAndLandingsRequired, index) = value;
}
int16_t SetupOptionsAll::FlightTakeoffAndLandingsRequired(int index) const {
    return OneBased::At(m_record.FlightTakeoffAndLandingsRequired, index);
}
void SetupOptionsAll::setFlightTakeoffAndLandingsRequired(int index, int16_t value) {
    OneBased::At(m_record.FlightTakeoffAndLandingsRequired, index) = value;
}
int16_t SetupOptionsAll::InstrumentFlightTimeDays(int index) const {
    return OneBased::At(m_record.InstrumentFlightTimeDays, index);
}
void SetupOptionsAll::setInstrumentFlightTimeDays(int index, int16_t value) {
    OneBased::At(m_record.InstrumentFlightTimeDays, index) = value;
}
int16_t SetupOptionsAll::InstrumentGroundDays(int index) const {
    return OneBased::At(m_record.InstrumentGroundDays, index);
}
void SetupOptionsAll::setInstrumentGroundDays(int index, int16_t value) {
    OneBased::At(m_record.InstrumentGroundDays, index) = value;
}
int16_t SetupOptionsAll::InstrumentTimeDays(int index) const {
    return OneBased::At(m_record.InstrumentTimeDays, index);
}
void SetupOptionsAll::setInstrumentTimeDays(int index, int16_t value) {
    OneBased::At(m_record.InstrumentTimeDays, index) = value;
}
int16_t SetupOptionsAll::InstrumentFlightCheckDueDays(int index) const {
    return OneBased::At(m_record.InstrumentFlightCheckDueDays, index);
}
void SetupOptionsAll::setInstrumentFlightCheckDueDays(int index, int16_t value) {
    OneBased::At(m_record.InstrumentFlightCheckDueDays, index) = value;
}

// ---- checked scalars ----

int16_t SetupOptionsAll::InstrumentApproachesCurrentMinRequired() const {
    return m_record.InstrumentApproachesCurrentMinRequired;
}

void SetupOptionsAll::setInstrumentApproachesCurrentMinRequired(int16_t value) {
    if (value <= 0) {
        ErrorDescriptions::RaiseError(KytErrorCode::InvalidArgument,
                                      QStringLiteral("InstrumentApproachesCurrentMinRequired must be >= 1"));
    }
    m_record.InstrumentApproachesCurrentMinRequired = value;
}

int16_t SetupOptionsAll::InstrumentApproachesCurrentMinRequiredInDays() const {
    return m_record.InstrumentApproachesCurrentMinRequiredInDays;
}

void SetupOptionsAll::setInstrumentApproachesCurrentMinRequiredInDays(int16_t value) {
    if (value <= 0) {
        ErrorDescriptions::RaiseError(KytErrorCode::InvalidArgument,
                                      QStringLiteral("InstrumentApproachesCurrentMinRequiredInDays must be >= 1"));
    }
    m_record.InstrumentApproachesCurrentMinRequiredInDays = value;
}

void SetupOptionsAll::setMigratedSettingsFromGlobalOptions(int16_t value) {
    if (value == 0 && m_record.MigratedSettingsFromGlobalOptions != 0) {
        ErrorDescriptions::RaiseError(KytErrorCode::NotSupported,
                                      QStringLiteral("Cannot reverse the migration process"));
    }
    m_record.MigratedSettingsFromGlobalOptions = value;
}

void SetupOptionsAll::setCAOSetup(int32_t value) {
    m_record.CAOSetup = Checked::Int16(value);
}

double SetupOptionsAll::LastEntryDate() {
    if (Rounding::HalfEven(m_record.LastEntryDate) == 0) m_record.LastEntryDate = OleDate::Today();
    return m_record.LastEntryDate;
}

// ---- texts ----

QString SetupOptionsAll::FullName() const {
    return m_record.Details[kFullName].Text();
}
void SetupOptionsAll::setFullName(const QString& value) {
    m_record.Details[kFullName].SetText(value);
}
QString SetupOptionsAll::Seniority() const {
    return m_record.Details[kSeniority].Text();
}
void SetupOptionsAll::setSeniority(const QString& value) {
    m_record.Details[kSeniority].SetText(value);
}
QString SetupOptionsAll::LicenseNumber() const {
    return m_record.Details[kLicenseNumber].Text();
}
void SetupOptionsAll::setLicenseNumber(const QString& value) {
    m_record.Details[kLicenseNumber].SetText(value);
}
QString SetupOptionsAll::CommencedEmployment() const {
    return m_record.Details[kCommencedEmployment].Text();
}
void SetupOptionsAll::setCommencedEmployment(const QString& value) {
    m_record.Details[kCommencedEmployment].SetText(value);
}
QString SetupOptionsAll::Address() const {
    return m_record.Details[kAddress].Text();
}
void SetupOptionsAll::setAddress(const QString& value) {
    m_record.Details[kAddress].SetText(value);
}
QString SetupOptionsAll::ParentOrGuardian() const {
    return m_record.Details[kParent].Text();
}
void SetupOptionsAll::setParentOrGuardian(const QString& value) {
    m_record.Details[kParent].SetText(value);
}
QString SetupOptionsAll::Phone() const {
    return m_record.Details[kPhone].Text();
}
void SetupOptionsAll::setPhone(const QString& value) {
    m_record.Details[kPhone].SetText(value);
}
QString SetupOptionsAll::Fax() const {
    return m_record.Details[kFax].Text();
}
void SetupOptionsAll::setFax(const QString& value) {
    m_record.Details[kFax].SetText(value);
}
QString SetupOptionsAll::Comments() const {
    return m_record.Comments.Text();
}
void SetupOptionsAll::setComments(const QString& value) {
    m_record.Comments.SetText(value);
}
QString SetupOptionsAll::BaseLocation() const {
    return m_record.BaseLocation.Text();
}
void SetupOptionsAll::setBaseLocation(const QString& value) {
    m_record.BaseLocation.SetText(value);
}
QString SetupOptionsAll::EmailAddress() const {
    return m_record.EmailAddress.Text();
}
void SetupOptionsAll::setEmailAddress(const QString& value) {
    m_record.EmailAddress.SetText(value);
}
QString SetupOptionsAll::InstructorTitle(int index) const {
    return OneBased::At(m_record.InstructorTitles, index).Text();
}
void SetupOptionsAll::setInstructorTitle(int index, const QString& value) {
    OneBased::At(m_record.InstructorTitles, index).SetText(value);
}

// ---- carriers ----

std::shared_ptr<SetupOptionsCurrencyCheck> SetupOptionsAll::CurrencyCheck(int index) const {
    auto check = std::make_shared<SetupOptionsCurrencyCheck>();
    check->Name = OneBased::At(m_record.CheckNames, index).Text();
    check->ExpiryDate = OneBased::At(m_record.CheckExpiry, index).Text();
    // Only a digit 1 to 9 in the first place means required; a blank, NUL or "0" does not.
    const QString flagAndCompleted = OneBased::At(m_record.CheckFlagAndCompleted, index).Untrimmed();
    const QChar flag = flagAndCompleted.isEmpty() ? QChar() : flagAndCompleted[0];
    check->IsRequired = flag >= QLatin1Char('1') && flag <= QLatin1Char('9');
    check->CompletedDate = Misc::TrimNulls(flagAndCompleted.mid(1));
    check->Comments = OneBased::At(m_record.CheckComments, index).Text();
    return check;
}

void SetupOptionsAll::setCurrencyCheck(int index, const SetupOptionsCurrencyCheck& check) {
    OneBased::At(m_record.CheckNames, index).SetText(check.Name);
    OneBased::At(m_record.CheckExpiry, index).SetText(check.ExpiryDate);
    OneBased::At(m_record.CheckFlagAndCompleted, index)
        .SetText((check.IsRequired ? QStringLiteral("1") : QStringLiteral("0")) + check.CompletedDate);
    OneBased::At(m_record.CheckComments, index).SetText(check.Comments);
}

std::shared_ptr<SetupOptionsAircraftType> SetupOptionsAll::AircraftType(int index) const {
    if (index < 0 || index >= SetupOptionsRecord::kAircraftSlotCount) ErrorDescriptions::RaiseSubscriptOutOfRange();
    const SetupOptionsRecord::AircraftSlot& slot = m_record.AircraftSlots[static_cast<size_t>(index)];
    auto type = std::make_shared<SetupOptionsAircraftType>();
    type->Name = slot.Name.Text();
    type->Turbine = slot.Turbine != 0;
    type->Multi = slot.Multi != 0;
    type->StartHours = slot.StartHours;
    type->HoursReferenceDate = slot.HoursReferenceDate;
    return type;
}

void SetupOptionsAll::setAircraftType(int index, const SetupOptionsAircraftType& type) {
    if (index < 0 || index >= SetupOptionsRecord::kAircraftSlotCount) ErrorDescriptions::RaiseSubscriptOutOfRange();
    SetupOptionsRecord::AircraftSlot& slot = m_record.AircraftSlots[static_cast<size_t>(index)];
    slot.Name.SetText(type.Name);
    slot.Turbine = Flag(type.Turbine);
    slot.Multi = Flag(type.Multi);
    slot.StartHours = type.StartHours;
    slot.HoursReferenceDate = type.HoursReferenceDate;
}

namespace {

// The sixteen day and night figures of the block, in stored order.
template <class Hours>
auto HourFields(Hours& h) {
    return std::array<decltype(&h.SingleEngineICUSDay), 16>{
        &h.SingleEngineICUSDay,    &h.SingleEngineICUSNight,    &h.SingleEngineDualDay,   &h.SingleEngineDualNight,
        &h.SingleEngineCommandDay, &h.SingleEngineCommandNight, &h.MultiEngineICUSDay,    &h.MultiEngineICUSNight,
        &h.MultiEngineDualDay,     &h.MultiEngineDualNight,     &h.MultiEngineCommandDay, &h.MultiEngineCommandNight,
        &h.MultiEngineCoPilotDay,  &h.MultiEngineCoPilotNight,  &h.InstrumentFlight,      &h.InstrumentGround};
}

}  // namespace

std::shared_ptr<SetupOptionsAircraftTypeHours> SetupOptionsAll::AircraftTypesBroughtForwardHours() const {
    const SetupOptionsRecord::BroughtForwardBlock& block = m_record.BroughtForward;
    auto hours = std::make_shared<SetupOptionsAircraftTypeHours>();
    hours->AircraftType = block.TheType.Text();
    hours->Remarks = block.Remarks.Text();
    const auto fields = HourFields(*hours);
    for (size_t i = 0; i < fields.size(); ++i) *fields[i] = block.Hours[i];
    hours->SingleEngineCoPilotDay = block.SingleEngineCoPilotDay;
    hours->SingleEngineCoPilotNight = block.SingleEngineCoPilotNight;
    for (int i = 1; i <= 3; ++i) hours->setInstructor(i, block.Instructor13[static_cast<size_t>(i - 1)]);
    hours->setInstructor(4, block.Instructor4);
    hours->setInstructor(5, block.Instructor5);
    return hours;
}

void SetupOptionsAll::setAircraftTypesBroughtForwardHours(const SetupOptionsAircraftTypeHours& hours) {
    SetupOptionsRecord::BroughtForwardBlock& block = m_record.BroughtForward;
    block.TheType.SetText(hours.AircraftType);
    block.Remarks.SetText(hours.Remarks);
    const auto fields = HourFields(hours);
    for (size_t i = 0; i < fields.size(); ++i) block.Hours[i] = *fields[i];
    block.SingleEngineCoPilotDay = hours.SingleEngineCoPilotDay;
    block.SingleEngineCoPilotNight = hours.SingleEngineCoPilotNight;
    for (int i = 1; i <= 3; ++i) block.Instructor13[static_cast<size_t>(i - 1)] = hours.Instructor(i);
    block.Instructor4 = hours.Instructor(4);
    block.Instructor5 = hours.Instructor(5);
}

// ---- password ----

void SetupOptionsAll::SetPasswordHashCost(int cost) {
    g_passwordHashCost = cost;
}
int SetupOptionsAll::PasswordHashCost() {
    return g_passwordHashCost;
}

int SetupOptionsAll::HashesMade() {
    return g_hashesMade;
}

void SetupOptionsAll::SetPassword(const QString& enteredPassword) {
    ++g_hashesMade;
    const QString hash = kyt::platform::PasswordHash::Hash(enteredPassword, g_passwordHashCost);
    if (hash.isEmpty()) {
        ErrorDescriptions::RaiseError(KytErrorCode::InvalidArgument, QStringLiteral("Hashed password is not set"));
    }
    m_record.PasswordHash.SetText(hash);
    // The new password replaces the older format's, which no file may keep beside a hash.
    m_legacyPassword.reset();
    m_record.LegacyPassword.SetText(QString());
}

namespace {

// Whether two texts are equal, in a time that tells nothing of where they differ: their digests are compared
// whole.
bool SameInConstantTime(const QString& a, const QString& b) {
    const QByteArray da = QCryptographicHash::hash(a.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray db = QCryptographicHash::hash(b.toUtf8(), QCryptographicHash::Sha256);
    unsigned char difference = 0;
    for (qsizetype i = 0; i < da.size(); ++i) difference |= static_cast<unsigned char>(da[i] ^ db[i]);
    return difference == 0;
}

}  // namespace

int32_t SetupOptionsAll::PasswordMatches(const QString& enteredPassword) const {
    if (!m_damage.isEmpty()) return 0;
    if (m_legacyPassword) return SameInConstantTime(enteredPassword, *m_legacyPassword) ? 1 : 0;
    return kyt::platform::PasswordHash::Verify(enteredPassword, m_record.PasswordHash.Text()) ? 1 : 0;
}

// ---- defaults ----

void SetupOptionsAll::SetupDefaults() {
    SetupOptionsRecord& r = m_record;
    r.FlightMaxHours[0] = 0;
    r.FlightMaxHours[1] = 0;
    r.FlightMaxHours[2] = 90;
    r.FlightMaxHours[3] = 1000;
    r.DutyMaxHours[0] = 0;
    r.DutyMaxHours[1] = 100;
    r.Reserved22 = 28;
    r.Reserved27 = 1;
    r.Reserved28.SetText(QStringLiteral("RNAV"));
    r.Reserved38.SetText(QString());
    DefaultTotals::Fill(r.DutyTotalDays, DefaultTotals::kDutyTotalDays);
    DefaultTotals::Fill(r.FlightTotalDays, DefaultTotals::kFlightTotalDays);
    DefaultTotals::Fill(r.AircraftTypeTotalDays, DefaultTotals::kAircraftTypeTotalDays);
    DefaultTotals::Fill(r.ApproachDays, DefaultTotals::kApproachDays);
    for (size_t i = 0; i < DefaultTotals::kApproachNames.size(); ++i) {
        r.ApproachNames[i].SetText(QString::fromLatin1(DefaultTotals::kApproachNames[i]));
        r.ApproachEnabled[i] = -1;
    }
    r.NightFlightTotalDays[0] = 90;
    r.InstrumentApproachesCurrentMinRequired = 3;
    r.InstrumentApproachesCurrentMinRequiredInDays = 90;
    r.SectorDays[0] = 90;
    r.FlightTakeoffAndLandingsDays[0] = 90;
    r.FlightTakeoffAndLandingsRequired[0] = 3;
    r.NightFlightTakeoffAndLandingsDays[0] = 90;
    r.NightFlightTakeoffAndLandingsRequired[0] = 3;
    r.InstrumentFlightTimeDays[0] = 90;
    r.InstrumentGroundDays[0] = 90;
    r.InstrumentTimeDays[0] = 90;
    r.InstrumentFlightCheckDueDays[0] = 90;
}

// ---- reading ----

QString SetupOptionsAll::FilePath() const {
    return PathLookup::Resolve(m_folder, m_name + ConfigExtension());
}

void SetupOptionsAll::ReadOptions(const QString& workingDirectory, const QString& pilotName, const ReadElsewhere* shown,
                                  Missing missing) {
    CheckName(pilotName);
    m_folder = workingDirectory;
    m_name = pilotName;
    m_hasRead = true;
    m_convertedInMemory = false;
    m_legacyPassword.reset();
    m_readStamp = FileStamp();
    m_readDigest.reset();
    m_undigested.reset();
    m_writeFailed = false;
    m_damage.clear();
    m_fileFound = false;
    QString path = FilePath();
    if (shown && !shown->IsEmpty()) {
        if (const QString elsewhere = shown->Elsewhere(path); !elsewhere.isEmpty()) path = elsewhere;
    }
    const bool crewMember = missing == Missing::Refused;
    const auto refuseOdd = [&](const QString& odd) {
        if (odd.isEmpty()) return;
        if (crewMember) RaiseDamaged(path, QStringLiteral("is ") + odd);
        ErrorDescriptions::RaiseFileError(kytRtPathFileAccess, ErrorDescriptions::NotADataFile(path, odd));
    };
    // The installation's settings, or a new name's, are read as any file of the folder may be (through a link), once
    // looked at, so that a link to a device is never opened. A crew member's are read only from a file of its own,
    // never through a link, so that they hold the crew member's own password: the open itself (O_NOFOLLOW) answers
    // that, with whether the file is there and its length, and the name is looked at only when it fails.
    if (!crewMember) refuseOdd(EntryKind::OddEntry(path));
    ReadOnlyFile file(path, crewMember);
    if (!file.IsOpen()) {
        refuseOdd(crewMember ? EntryKind::NotOwnFile(path) : EntryKind::OddEntry(path));
        if (file.Failure() == ENOENT && !crewMember) return ReadDefaults();
        // Defaults in place of a crew member's own settings would open them without their password.
        if (file.Failure() == ENOENT) RaiseDamaged(path, QStringLiteral("is missing"));
        RaiseUnreadable(path);
    }
    m_readStamp = file.Stamp();
    m_fileFound = true;
    if (crewMember) {
        if (const QString cut = DamageOfLength(m_readStamp.Size()); !cut.isEmpty()) RaiseDamaged(path, cut);
    } else {
        // Defaults in place of the installation's own settings would make its administrator's password blank.
        m_damage = DamageOfLength(m_readStamp.Size());
    }
    QByteArray bytes;
    if (!file.ReadAll(bytes)) RaiseUnreadable(path);
    // Its stamp could hide a change made within the same tick of the clock, or any change where the file system
    // cannot show every change in a stamp (FUSE): the bytes read will tell.
    if (!m_readStamp.MayProve()) m_readDigest = FileDigest::Of(bytes);
    // A shorter file (an older one without its tail) reads as if the missing bytes were zeros.
    if (bytes.size() < SetupOptionsRecord::kFileLength) {
        bytes.append(SetupOptionsRecord::kFileLength - bytes.size(), '\0');
        m_convertedInMemory = true;
    }
    m_record = DecodeRecord<SetupOptionsRecord>(bytes);
    if (m_record.SectorDays[0] == 0) {
        m_record.SectorDays[0] = 365;
        m_convertedInMemory = true;
    }
    RepairAfterRead();
}

void SetupOptionsAll::ReadDefaults() {
    SetupDefaults();
    RepairAfterRead();
    // Defaults are no conversion of a file: a new name's settings are written when it is made.
    m_convertedInMemory = false;
}

QString SetupOptionsAll::DamageOf(const QString& path) {
    // Only a file of its own can hold the crew member's own password: a link to another's would open them with it.
    if (const QString odd = EntryKind::NotOwnFile(path); !odd.isEmpty()) return QStringLiteral("is ") + odd;
    const QFileInfo info(path);
    if (!info.exists()) return QStringLiteral("is missing");
    return DamageOfLength(info.size());
}

QString SetupOptionsAll::DamageOfLength(qint64 size) {
    // The password is the last field of the oldest layout that has one; a file cut before it would read as a
    // crew member without a password. Older layouts were whole records: a length between them that holds no
    // password in the oldest field can only be a newer file cut short.
    constexpr qint64 kLegacyPasswordEnd = 3290;
    constexpr qint64 kPasswordHashEnd = SetupOptionsRecord::kTailOffset + SetupOptionsRecord::kPasswordHashLength;
    if (size == 0) return QStringLiteral("is empty");
    const QString cut = QStringLiteral("is cut short (%1 bytes)").arg(size);
    if (size < kLegacyPasswordEnd) return cut;
    if (size < kPasswordHashEnd && size != SetupOptionsRecord::kMainLength && size != SetupOptionsRecord::kTailOffset)
        return cut;
    return {};
}

void SetupOptionsAll::RepairAfterRead() {
    SetupOptionsRecord& r = m_record;
    // Each test below is what its step changes: a file of the current format passes them all.
    const bool needed = r.AircraftTypeDefaultIndex <= 0 || Rounding::HalfEven(r.DateStamp) == 0 ||
                        !r.LegacyFlightHours.Text().isEmpty() || r.IntermediateCheckCount == 0 ||
                        r.CurrentCheckCount == 0 || r.CheckRepairFlag == 0 || r.CurrencyCheckPriorDaysNotice <= 0 ||
                        r.RequiredFlagsFlag == 0 || r.CAOSetup < 5 || r.PasswordHash.Text().isEmpty() ||
                        r.AircraftTypeTotalDays[0] == 0;
    if (!needed) return;
    m_convertedInMemory = true;
    if (r.AircraftTypeDefaultIndex <= 0) r.AircraftTypeDefaultIndex = 1;
    if (Rounding::HalfEven(r.DateStamp) == 0) r.DateStamp = OleDate::Today();
    ConvertLegacyFlightHours();
    if (r.IntermediateCheckCount == 0) ConvertOldestChecks();
    ConvertIntermediateChecks();
    if (r.CurrencyCheckPriorDaysNotice <= 0) r.CurrencyCheckPriorDaysNotice = DefaultCurrencyCheckDaysNotice();
    SetRequiredFlags();
    if (r.CAOSetup < 5) r.CAOSetup = 10;  // the generic rule set
    ConvertLegacyPassword();
    if (r.AircraftTypeTotalDays[0] == 0) SetupDefaults();
    // Every conversion stays in memory: reading writes nothing, and the next save carries them to the file.
}

// The oldest files kept the hours brought forward as text. They are taken over once and the text is cleared, so
// hours that the crew member later sets to 0 stay 0 and keep their reference date.
void SetupOptionsAll::ConvertLegacyFlightHours() {
    SetupOptionsRecord& r = m_record;
    if (r.LegacyFlightHours.Text().isEmpty()) return;
    if (r.TotalFlightHours == 0) {
        r.TotalFlightHours = LeadingNumber(r.LegacyFlightHours.Untrimmed());
        r.TotalFlightReferenceDate = r.CurrencyChecksLastUpdated;
    }
    r.LegacyFlightHours.SetText(QString());
}

void SetupOptionsAll::ConvertOldestChecks() {
    SetupOptionsRecord& r = m_record;
    int filled = 0;
    for (const QString& name : kBuiltInChecks) {
        r.IntermediateCheckNames[filled].SetText(name);
        r.IntermediateCheckExpiry[filled].SetRaw(r.LegacyCheckExpiry[filled].Raw());
        r.IntermediateCheckFlags[filled].SetText(QStringLiteral("1"));
        ++filled;
    }
    // The older files' names and dates lose their surrounding spaces but keep any NULs.
    const QString space = QStringLiteral(" ");
    for (int j = 0; j < SetupOptionsRecord::kLegacyCheckCount; ++j) {
        const QString name = Misc::TrimChar(r.LegacyCheckNames[j].Untrimmed(), space);
        if (Misc::IsBlank(name) || name == QLatin1String("_")) continue;
        r.IntermediateCheckNames[filled].SetText(name.left(20));
        r.IntermediateCheckExpiry[filled].SetText(Misc::TrimChar(r.LegacyCheckExpiry[4 + j].Untrimmed(), space));
        r.IntermediateCheckFlags[filled].SetText(QStringLiteral("0"));
        ++filled;
    }
    r.IntermediateCheckCount = static_cast<int16_t>(filled);
}

void SetupOptionsAll::ConvertIntermediateChecks() {
    SetupOptionsRecord& r = m_record;
    const auto copySlot = [&r](size_t i) {
        r.CheckNames[i].SetRaw(r.IntermediateCheckNames[i].Raw());
        r.CheckExpiry[i].SetRaw(r.IntermediateCheckExpiry[i].Raw());
        r.CheckFlagAndCompleted[i].SetRaw(r.IntermediateCheckFlags[i].Raw());
    };
    if (r.CurrentCheckCount == 0) {
        // A count beyond the intermediate slots can only come from a damaged file.
        if (r.IntermediateCheckCount > SetupOptionsRecord::kIntermediateCheckCount) {
            ErrorDescriptions::RaiseSubscriptOutOfRange();
        }
        for (int i = 0; i < r.IntermediateCheckCount; ++i) copySlot(static_cast<size_t>(i));
        r.CurrentCheckCount = r.IntermediateCheckCount;
    }
    if (r.CheckRepairFlag != 0) return;
    r.CheckRepairFlag = -1;
    for (size_t i = 0; i < SetupOptionsRecord::kIntermediateCheckCount; ++i) {
        if (r.CheckNames[i].Text().isEmpty() && !r.IntermediateCheckNames[i].Text().isEmpty()) {
            copySlot(i);
            r.CurrentCheckCount = Checked::Int16(r.CurrentCheckCount + 1);
        }
    }
}

void SetupOptionsAll::SetRequiredFlags() {
    if (m_record.RequiredFlagsFlag != 0) return;
    for (int i = 1; i <= CurrencyCheckSlotCount(); ++i) {
        const auto check = CurrencyCheck(i);
        check->IsRequired =
            std::find(kBuiltInChecks.begin(), kBuiltInChecks.end(), check->Name) != kBuiltInChecks.end();
        setCurrencyCheck(i, *check);
    }
    m_record.RequiredFlagsFlag = -1;
}

// The oldest files kept the password enciphered. A read only deciphers it, which PasswordMatches compares with:
// the hash that replaces it is made by the next write (HashLegacyPassword). A file that never had a password
// holds the empty one.
void SetupOptionsAll::ConvertLegacyPassword() {
    if (!m_record.PasswordHash.Text().isEmpty()) return;
    Encrypt cipher;
    cipher.setEncrypting(false);
    cipher.setKey(QString::fromLatin1(Encrypt::kLegacyKey));
    m_legacyPassword = cipher.EncryptText(m_record.LegacyPassword.Text());
}

// The older format's password becomes a hash and its enciphered text is cleared, so that no file written holds
// a password that can be read back.
void SetupOptionsAll::HashLegacyPassword() {
    if (!m_legacyPassword) return;
    SetPassword(*m_legacyPassword);
}

// ---- writing ----

void SetupOptionsAll::WriteOptions() {
    if (!m_hasRead) {
        ErrorDescriptions::RaiseError(KytErrorCode::NotSupported, QStringLiteral("Must read before writing options"));
    }
    const QString path = FilePath();
    if (!m_damage.isEmpty()) {
        ErrorDescriptions::RaiseError(KytErrorCode::General, QStringLiteral("The settings file '") + path +
                                                                 QStringLiteral("' ") + m_damage +
                                                                 QStringLiteral(": it is not written over until it "
                                                                                "is restored."));
    }
    // Until the file holds what memory does (the callers change this object first).
    m_writeFailed = true;
    HashLegacyPassword();
    QByteArray bytes = EncodeRecord(m_record, SetupOptionsRecord::kFileLength);
    // Bytes past the three sections (a longer file) are kept, as an overwrite in place would keep them.
    QFile existing(path);
    if (existing.size() > SetupOptionsRecord::kFileLength) {
        if (!EntryKind::OpenForReading(existing, path) || !existing.seek(SetupOptionsRecord::kFileLength)) {
            RaiseWriteError(path, SafeFile::FailureOf(path, errno));
        }
        bytes.append(existing.readAll());
    }
    WriteFailure failure;
    if (!SafeFile::Write(path, bytes, failure)) RaiseWriteError(path, failure);
    m_readDigest.reset();
    m_undigested = std::move(bytes);
    m_convertedInMemory = false;
    m_writeFailed = false;
    m_fileFound = true;
    // The object stands for the file it wrote: the next reading of the crew member keeps it instead of reading the
    // file back. Writes are made under the crew member's lock, so nothing else changed the file since.
    m_readStamp = FileStamp::Of(path);
}

std::optional<QByteArray> SetupOptionsAll::BytesAsStoodFor() const {
    if (StoodFor().IsEmpty() || m_convertedInMemory || m_legacyPassword) return std::nullopt;
    return EncodeRecord(m_record, SetupOptionsRecord::kFileLength);
}

std::optional<quint64> SetupOptionsAll::StoodForDigest() const {
    if (m_writeFailed) return std::nullopt;
    if (m_undigested) {
        m_readDigest = FileDigest::Of(*m_undigested);
        m_undigested.reset();
    }
    return m_readDigest;
}

bool SetupOptionsAll::HoldsWhatStoodFor(const FileStamp& now) const {
    const FileStamp stood = StoodFor();
    if (stood.IsEmpty() || !stood.SameContents(now)) return false;
    // Where the file system cannot show every change in a stamp (FUSE), the bytes alone.
    if (stood.Proves(now)) return true;
    const std::optional<quint64> digest = StoodForDigest();
    if (!digest) return false;
    FileStamp opened;
    const std::optional<quint64> bytes = FileDigest::OfFile(FilePath(), &opened);
    return bytes == digest && opened.Matches(now);
}

}  // namespace kytdb
