#include "kytdb/records/LoggedAircraftCheck.h"

#include <QFileInfo>
#include <QStringList>
#include <set>

#include "kytdb/records/AircraftRegister.h"
#include "kytdb/records/LogbookEntryRecord.h"
#include "kytdb/records/RecordList.h"

namespace kytdb {
namespace {

std::set<int16_t> NamedAircraft(const QString& logbookPath) {
    std::set<int16_t> named;
    if (!QFileInfo(logbookPath).isFile()) return named;
    const auto entries = RecordList<LogbookEntryRecord>::ReadFile(logbookPath, QStringLiteral("logbook"), false);
    for (const LogbookEntryRecord& entry : entries.Records()) {
        if (entry.AircraftID != 0) named.insert(entry.AircraftID);
    }
    return named;
}

}  // namespace

LoggedAircraftCheck LoggedAircraftCheck::Of(const QString& logbookPath, const QString& registerPath) {
    LoggedAircraftCheck check;
    const std::set<int16_t> named = NamedAircraft(logbookPath);
    if (named.empty()) return check;
    if (registerPath.isEmpty() || !QFileInfo(registerPath).isFile()) {
        check.m_outcome = kytNoRegister;
        return check;
    }
    const AircraftRegister aircraft = AircraftRegister::ReadFile(registerPath);
    if (aircraft.Count() == 0) {
        check.m_outcome = kytEmptyRegister;
        return check;
    }
    for (int16_t id : named) {
        if (aircraft.FindIndex(id) == 0) check.m_missing.push_back(id);
    }
    if (!check.m_missing.empty()) check.m_outcome = kytAircraftMissing;
    return check;
}

QString LoggedAircraftCheck::Reason() const {
    switch (m_outcome) {
        case kytTravels:
            return QString();
        case kytNoRegister:
            return QStringLiteral("its folder holds no aircraft register (Aircraft.dat)");
        case kytEmptyRegister:
            return QStringLiteral("the aircraft register (Aircraft.dat) of its folder is empty");
        case kytAircraftMissing:
            break;
    }
    QStringList ids;
    for (int16_t id : m_missing) ids << QString::number(id);
    return QStringLiteral(
               "the aircraft register (Aircraft.dat) of its folder lacks the aircraft numbered %1 that its entries "
               "name")
        .arg(ids.join(QStringLiteral(", ")));
}

}  // namespace kytdb
