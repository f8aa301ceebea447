/*
 * Builds a table of saves to run against an open database of the seed folder, with the helpers
 * that print and name its rows. Each row pairs a label with a lambda that makes one change through
 * the library, and with the file that change should write. The lambdas capture nothing and get the
 * database as their argument, so a row can run on a fresh copy of the folder each time. Rows that
 * change or delete something rely on what the seed folder already holds.
 */
#include "tests/kytdb/robustness/SeedFolderSaves.h"

#include <cctype>

#include "kytdb/api/Notification.h"
#include "kytdb/api/Notifications.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/data/Aircraft.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/PilotAircraftType.h"
#include "kytdb/data/PilotAircraftTypeSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/settings/GlobalOptions.h"
#include "kytdb/settings/PilotHours.h"

namespace kyttest {

using namespace kytdb;

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WriteCase; without it a failing case is printed as raw bytes.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.label;
}

std::string AsTestName(std::string text) {
    for (char& ch : text) {
        // The cast matters: std::isalnum is undefined for a negative char, which a non-ASCII byte
        // can be.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return text;
}

std::string CaseName(const ::testing::TestParamInfo<WriteCase>& info) {
    // "day overwritten" with "Crew.60D" gives "day_overwritten_Crew_60D". An absent file must be
    // "" and not null, since it is appended to a std::string. Label and file together must stay
    // unique after the replacement, as GoogleTest refuses duplicate names.
    return AsTestName(std::string(info.param.label) + "_" + info.param.file);
}

std::shared_ptr<Pilot> SeedCrew(KytDatabase& db) {
    return db.Pilots()->Item(kSeedCrew);
}

void SaveFlightTime(KytDatabase& db, double day, float hours) {
    const auto dayHours = SeedCrew(db)->Days()->Item(day)->Hours();
    dayHours->setFlightTime(hours);
    dayHours->Save(0);
}

std::vector<WriteCase> SeedFolderSaves() {
    // A constexpr local whose value alone is read needs no capture in the lambdas below.
    constexpr double kFirstDay = kSeedFirstDay;
    // The first row rewrites day 45000, which the seed has; the second writes day 45020. The
    // remark rows call no Save, so setRemarks itself has to write the file.
    return {
        {"day overwritten", [](KytDatabase& db) { SaveFlightTime(db, kFirstDay, 3.5f); }, "Crew.60D"},
        {"day added", [](KytDatabase& db) { SaveFlightTime(db, kFirstDay + 20, 1.0f); }, "Crew.60D"},
        {"remark changed", [](KytDatabase& db) { SeedCrew(db)->Days()->Item(kFirstDay + 1)->setRemarks("Line check"); },
         "Crew.60R"},
        {"remark added", [](KytDatabase& db) { SeedCrew(db)->Days()->Item(kFirstDay + 3)->setRemarks("Positioning"); },
         "Crew.60R"},
        {"logbook entry added",
         [](KytDatabase& db) {
             auto entry = SeedCrew(db)->Logbook()->Item(kFirstDay + 3)->Add();
             // VH-ABC must be among the seed's aircraft, because its ID is read straight from the
             // result.
             entry->setAircraftID(db.Aircraft()->Item(QStringLiteral("VH-ABC"))->ID());
             entry->Command()->setDay(0.8f);
             entry->Save();
         },
         "Crew.60L"},
        {"logbook entry changed",
         [](KytDatabase& db) {
             auto entry = SeedCrew(db)->Logbook()->Item(kFirstDay)->Item(int16_t{1});
             entry->Command()->setDay(2.0f);
             entry->Save();
         },
         "Crew.60L"},
        {"logbook entry deleted",
         [](KytDatabase& db) {
             const auto logbook = SeedCrew(db)->Logbook();
             // No Save follows: Delete itself has to write the logbook.
             logbook->Delete(logbook->Item(kFirstDay)->Item(int16_t{1}));
         },
         "Crew.60L"},
        {"aircraft added",
         [](KytDatabase& db) {
             auto aircraft = db.Aircraft()->Add(QStringLiteral("VH-XYZ"));
             aircraft->setTheType(QStringLiteral("PA28"));
             aircraft->Save();
         },
         "Aircraft.dat"},
        {"aircraft type added",
         [](KytDatabase& db) {
             auto type = SeedCrew(db)->AircraftTypes()->Add();
             type->setTheType(QStringLiteral("A320"));
             type->Save();
         },
         "Crew.60A"},
        {"settings saved",
         [](KytDatabase&) {
             // Found by crew name alone, not through the database passed in, so this row depends
             // on the library's own state for the folder.
             const auto settings = Data::GetSetupOptions(kSeedCrew);
             settings->setFlightTotalDays(1, 77);
             settings->WriteOptions();
         },
         "Crew.60C"},
        {"global options saved",
         [](KytDatabase& db) {
             const auto options = db.Options();
             options->setAutomaticBackupFolder(QStringLiteral("/backups"));
             options->Save();
         },
         "GlobalOptions.dat"},
        {"notice added",
         [](KytDatabase& db) {
             const auto notice = db.Notifications()->Add();
             notice->setTitle(QStringLiteral("Roster change"));
             notice->setMemo(QStringLiteral("Read it"));
             notice->Save();
         },
         "Notifications.dat"},
        {"crew member added", [](KytDatabase& db) { db.Pilots()->Add(QStringLiteral("Second"))->Save(); }, ""},
    };
}

}  // namespace kyttest
