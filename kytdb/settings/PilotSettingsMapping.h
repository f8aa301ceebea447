#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

// The storage module's procedures that turn a crew member's cached settings record into PilotSettings (with its
// details and currency checks) and back, the one-time take-over of the old installation-wide totals settings,
// and the crew groups. Library-internal.
namespace kytdb {
class CrewGroups;
class ITotalItemLimit;
class PilotCurrencyCheck;
class PilotCurrencyChecks;
class PilotDetails;
class PilotSettings;
class SetupOptionsAll;
class SetupOptionsCurrencyCheck;
struct GlobalOptionsRecord;
}  // namespace kytdb

namespace kytdb::Data {

// A new PilotSettings of a crew member of the table (error 5 for any other name). The first read after the
// installation-wide options were ever saved takes over their old totals settings once and writes the file. A
// stored value that a setter refuses makes the read fail with that setter's error.
std::shared_ptr<PilotSettings> GetPilotSettings(const QString& strPilotName);

// Copies the days, reset days and required counts of every total from the record into the settings, through
// the settings' own checks.
void LoadPilotSettingsTotals(const SetupOptionsAll& record, PilotSettings& settings);

// Writes the settings with their currency checks and details to the crew member's settings file. The change is
// made on a copy of the cached record and takes its place only once the file is written, so a refused value or a
// failed write leaves the cached record as it was.
void SavePilotSettings(const PilotSettings& settings);

// Puts every setting into the record. Every value is checked before the first one is put, so a refused value
// (an approach currency below 1, a number outside its field) leaves the record unchanged.
void PutPilotSettings(const PilotSettings& settings, SetupOptionsAll& record);

// The number of hours of a plain limit; 0 for null and for a rule-based limit, which is made again from the
// regulation setting on the next read.
int16_t GetTotalLimitHours(const std::shared_ptr<ITotalItemLimit>& limit);

std::shared_ptr<PilotDetails> NewPilotDetails(const SetupOptionsAll& record);
void PutPilotDetails(const PilotDetails& details, SetupOptionsAll& record);

// Fills check slots 1 to Count in list order and empties every slot after them; only the first 50 checks fit.
void PutCurrencyChecks(const PilotCurrencyChecks& checks, SetupOptionsAll& record);
// The stored form of a check; its dates, when they are dates, in the fixed form.
std::shared_ptr<SetupOptionsCurrencyCheck> NewStoredCurrencyCheck(const PilotCurrencyCheck& check);
// The slots among the first 50 that hold a name.
int16_t CountCurrencyChecks(const SetupOptionsAll& record);
// A slot among the first 50 whose name equals the given one, blanks around it ignored, without regard to case.
bool CurrencyCheckNameExists(const SetupOptionsAll& record, const QString& strName);
// Days apart, either way, from which an expiry is too far off to be told in days.
inline constexpr double kCurrencyCheckFarApartDays = 32000.0;
// Whole days from the work date to the expiry (halves to even), -1 once expired, -2 for an expiry that is no date
// or lies kCurrencyCheckFarApartDays or more away.
int16_t GetCurrencyCheckDaysDue(const SetupOptionsCurrencyCheck& check, double dtWorkDate);
// The same from the real days to the expiry already worked out (CurrencyCheckDate::DaysUntil), so that a caller
// that needs the days itself parses the expiry once.
int16_t GetCurrencyCheckDaysDue(std::optional<double> daysUntilExpiry);

// Copies the old installation-wide totals settings into the record. An approach currency below 1, which the
// record cannot hold, is not taken over.
void MigrateTotalsFromGlobalOptions(const GlobalOptionsRecord& options, SetupOptionsAll& record);

std::shared_ptr<CrewGroups> NewCrewGroups();
// "Pilots" gives "Pilot", "Parties" gives "Party".
QString GetSingular(const QString& strName);

}  // namespace kytdb::Data
