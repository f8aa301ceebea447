/*
 * Checks that a logbook and the aircraft register beside it belong together: every aircraft number
 * the entries name must be found in the register. An empty result means no problem; any other is a
 * clause for the caller's own sentence. Both files are only read.
 */
#include "kyt/transfer/LogbookAircraft.h"

#include <QStringList>
#include <set>

#include "kytdb/records/AircraftRegister.h"
#include "kytdb/records/LogbookEntryRecord.h"
#include "kytdb/records/RecordList.h"

namespace kyt::LogbookAircraft {
namespace {

// The aircraft numbers the logbook's entries name, read without creating or changing anything.
std::set<int16_t> NamedAircraft(const QString& logbookPath) {
    const auto entries =
        kytdb::RecordList<kytdb::LogbookEntryRecord>::ReadFile(logbookPath, QStringLiteral("logbook"), false);
    std::set<int16_t> named;
    for (const kytdb::LogbookEntryRecord& entry : entries.Records()) {
        // An entry with number 0 names no aircraft, so it asks nothing of the register.
        if (entry.AircraftID != 0) named.insert(entry.AircraftID);
    }
    return named;
}

}  // namespace

QString RegisterProblem(const QString& logbookPath, const QString& registerPath) {
    const std::set<int16_t> named = NamedAircraft(logbookPath);
    // Comes before the register is looked at: a logbook that names no aircraft needs none.
    if (named.empty()) return QString();
    if (registerPath.isEmpty()) return QStringLiteral("its folder holds no aircraft register (Aircraft.dat)");
    const kytdb::AircraftRegister aircraft = kytdb::AircraftRegister::ReadFile(registerPath);
    if (aircraft.Count() == 0) return QStringLiteral("the aircraft register (Aircraft.dat) of its folder is empty");
    QStringList missing;
    // The set is sorted and free of repeats, so entries naming 7, 3 and 7 are reported as "3, 7".
    for (int16_t id : named) {
        if (aircraft.FindIndex(id) == 0) missing << QString::number(id);
    }
    if (missing.isEmpty()) return QString();
    return QStringLiteral(
               "the aircraft register (Aircraft.dat) of its folder lacks the aircraft numbered %1 that "
               "its entries name")
        .arg(missing.join(QStringLiteral(", ")));
}

}  // namespace kyt::LogbookAircraft
