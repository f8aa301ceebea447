/*
 * Judges unpacked files by size first and by content second, each check returning an empty text
 * when it finds nothing wrong. A crew file is matched by its extension to a fixed length, either
 * of the whole file or of one record. The register is opened only once its size divides into whole
 * records. The logbook check reads the logbook and the register together, so it depends on neither
 * of the other two having kept a result.
 */
#include "packageimport/PackageFileChecks.h"

#include <QFileInfo>
#include <QList>
#include <QPair>

#include "kytdb/records/AircraftRegister.h"
#include "kytdb/records/DayRecord.h"
#include "kytdb/records/DayRemarksRecord.h"
#include "kytdb/records/LogbookEntryRecord.h"
#include "kytdb/records/LoggedAircraftCheck.h"
#include "kytdb/records/PilotAircraftTypeRecord.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/records/SetupOptionsRecord.h"

namespace kyt::packageimport::PackageFileChecks {
namespace {

// The length of one record of the crew member's files kept as records; 0 for the settings file, which is not.
int RecordLength(const QString& fileName) {
    static const QList<QPair<QString, int>> kLengths{
        {QStringLiteral(".60D"), kytdb::DayRecord::kLength},
        {QStringLiteral(".60R"), kytdb::DayRemarksRecord::kLength},
        {QStringLiteral(".60L"), kytdb::LogbookEntryRecord::kLength},
        {QStringLiteral(".60A"), kytdb::PilotAircraftTypeRecord::kLength},
    };
    // Letter case is ignored, so a name ending in ".60l" gets the logbook's record length too.
    for (const auto& [extension, length] : kLengths) {
        if (fileName.endsWith(extension, Qt::CaseInsensitive)) return length;
    }
    return 0;
}

// Only the file's name goes into the text, not the folder it was unpacked to.
QString Damaged(const QString& path, const QString& why) {
    return QStringLiteral("the file '") + QFileInfo(path).fileName() + QStringLiteral("' in the package is damaged (") +
           why + u')';
}

QString EndsInsideARecord(const QString& path) {
    return Damaged(path, QStringLiteral("it ends inside a record"));
}

}  // namespace

QString CrewFileProblem(const QString& path) {
    const qint64 size = QFileInfo(path).size();
    // The settings file is settled here by exact size, since it has no record length for the
    // remainder test below.
    if (path.endsWith(kytdb::SetupOptionsAll::ConfigExtension(), Qt::CaseInsensitive)) {
        if (size == kytdb::SetupOptionsRecord::kFileLength) return {};
        return Damaged(path, QStringLiteral("a settings file is ") +
                                 QString::number(kytdb::SetupOptionsRecord::kFileLength) +
                                 QStringLiteral(" bytes long, this one ") + QString::number(size));
    }
    const int length = RecordLength(path);
    // The zero test must come first, as it keeps the remainder from dividing by zero. An empty
    // file passes as zero records: 0 % length is 0.
    return length == 0 || size % length == 0 ? QString() : EndsInsideARecord(path);
}

QString RegisterProblem(const QString& path) {
    // No register is no problem here; whether the logbook needs one is for LoggedAircraftProblem
    // to tell.
    if (!QFileInfo::exists(path)) return {};
    if (QFileInfo(path).size() % kytdb::AircraftRecord::kLength != 0) return EndsInsideARecord(path);
    const kytdb::AircraftRegister incoming = kytdb::AircraftRegister::ReadFile(path);
    // Positions count from 1, so an empty register skips the loop and passes.
    for (int16_t position = 1; position <= incoming.Count(); ++position) {
        if (!incoming.Record(position).NamesAnAircraft())
            return Damaged(path, QStringLiteral("an aircraft in it has no ID or registration"));
    }
    return {};
}

QString LoggedAircraftProblem(const QString& logbookPath, const QString& registerPath) {
    const auto check = kytdb::LoggedAircraftCheck::Of(logbookPath, registerPath);
    switch (check.Result()) {
        case kytdb::LoggedAircraftCheck::kytTravels:
            return {};
        case kytdb::LoggedAircraftCheck::kytNoRegister:
            return QStringLiteral("its logbook has entries but it holds no aircraft register to tell their aircraft");
        case kytdb::LoggedAircraftCheck::kytEmptyRegister:
            return QStringLiteral("its logbook has entries but its aircraft register is empty");
        case kytdb::LoggedAircraftCheck::kytAircraftMissing:
            break;
    }
    // Only kytAircraftMissing leaves the switch, and front() relies on that result coming with at
    // least one missing number; just the first is named.
    return QStringLiteral("its logbook names an aircraft (number ") + QString::number(check.MissingIDs().front()) +
           QStringLiteral(") that its aircraft register does not hold");
}

}  // namespace kyt::packageimport::PackageFileChecks
