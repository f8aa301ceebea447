#include "packageimport/PackageFileChecks.h"

#include <QFileInfo>
#include <QList>
#include <QPair>

#include "kytdb/core/RecordFile.h"
#include "kytdb/records/AircraftRegister.h"
#include "kytdb/records/DayRecord.h"
#include "kytdb/records/DayRemarksRecord.h"
#include "kytdb/records/LogbookEntryRecord.h"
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
    for (const auto& [extension, length] : kLengths) {
        if (fileName.endsWith(extension, Qt::CaseInsensitive)) return length;
    }
    return 0;
}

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
    if (path.endsWith(kytdb::SetupOptionsAll::ConfigExtension(), Qt::CaseInsensitive)) {
        if (size == kytdb::SetupOptionsRecord::kFileLength) return {};
        return Damaged(path, QStringLiteral("a settings file is ") +
                                 QString::number(kytdb::SetupOptionsRecord::kFileLength) +
                                 QStringLiteral(" bytes long, this one ") + QString::number(size));
    }
    const int length = RecordLength(path);
    return length == 0 || size % length == 0 ? QString() : EndsInsideARecord(path);
}

QString RegisterProblem(const QString& path) {
    if (!QFileInfo::exists(path)) return {};
    if (QFileInfo(path).size() % kytdb::AircraftRecord::kLength != 0) return EndsInsideARecord(path);
    const kytdb::AircraftRegister incoming = kytdb::AircraftRegister::ReadFile(path);
    for (int16_t position = 1; position <= incoming.Count(); ++position) {
        if (!incoming.Record(position).NamesAnAircraft())
            return Damaged(path, QStringLiteral("an aircraft in it has no ID or registration"));
    }
    return {};
}

QString LoggedAircraftProblem(const QString& logbookPath, const QString& registerPath) {
    if (!QFileInfo::exists(logbookPath)) return {};
    const auto entries =
        kytdb::RecordFile(logbookPath, kytdb::LogbookEntryRecord::kLength, QStringLiteral("logbook")).ReadAll();
    if (entries.empty()) return {};
    if (!QFileInfo::exists(registerPath)) {
        return QStringLiteral("its logbook has entries but it holds no aircraft register to tell their aircraft");
    }
    const kytdb::AircraftRegister incoming = kytdb::AircraftRegister::ReadFile(registerPath);
    if (incoming.Count() == 0) {
        return QStringLiteral("its logbook has entries but its aircraft register is empty");
    }
    for (const QByteArray& bytes : entries) {
        const int16_t id = kytdb::LogbookEntryRecord::FromBytes(bytes).AircraftID;
        if (incoming.FindIndex(id) == 0) {
            return QStringLiteral("its logbook names an aircraft (number ") + QString::number(id) +
                   QStringLiteral(") that its aircraft register does not hold");
        }
    }
    return {};
}

}  // namespace kyt::packageimport::PackageFileChecks
