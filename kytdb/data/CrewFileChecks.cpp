#include "kytdb/data/CrewFileChecks.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <optional>

#include "kytdb/core/ForeignFile.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/RecordFile.h"
#include "kytdb/data/DayHoursStore.h"
#include "kytdb/records/AircraftRegister.h"
#include "kytdb/records/Database.h"
#include "kytdb/records/DayRecord.h"
#include "kytdb/records/DayRecordSet.h"
#include "kytdb/records/DayRemarksRecord.h"
#include "kytdb/records/DayStore.h"
#include "kytdb/records/FileTypes.h"
#include "kytdb/records/LogbookEntryRecord.h"
#include "kytdb/records/LoggedAircraftCheck.h"
#include "kytdb/records/PilotAircraftTypeRecord.h"
#include "kytdb/records/RemarksSet.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/records/SetupOptionsRecord.h"

namespace kytdb::CrewFileChecks {
namespace {

// The length of one record of the crew member's files kept as records; 0 for the settings file, which is not.
int RecordLength(const QString& fileName) {
    static const QList<QPair<QString, int>> kLengths{
        {QStringLiteral(".60D"), DayRecord::kLength},
        {QStringLiteral(".60R"), DayRemarksRecord::kLength},
        {QStringLiteral(".60L"), LogbookEntryRecord::kLength},
        {QStringLiteral(".60A"), PilotAircraftTypeRecord::kLength},
    };
    for (const auto& [extension, length] : kLengths) {
        if (fileName.endsWith(extension, Qt::CaseInsensitive)) return length;
    }
    return 0;
}

QString Damaged(const QString& path, const QString& why) {
    return QStringLiteral("the file '") + QFileInfo(path).fileName() + QStringLiteral("' is damaged (") + why + u')';
}

QString EndsInsideARecord(const QString& path) {
    return Damaged(path, QStringLiteral("it ends inside a record"));
}

// Every day as the library reads a stored day, through the setters that refuse what no day can hold; and no more
// days, and no other dates, than a crew member's day store takes. Raises what the library raises.
QString UnreadableDays(const QString& path) {
    DayRecords records;
    for (const QByteArray& bytes : RecordFile(path, DayRecord::kLength, QStringLiteral("pilot")).ReadAll())
        records.push_back(DayRecord::FromBytes(bytes));
    DayRecordSet days;
    days.AssignRecords(std::move(records));
    if (!Database::CheckDayDates(days)) return Damaged(path, QStringLiteral("a day in it has no calendar date"));
    for (const DayRecord& day : days.Records()) Data::NewPilotHoursFromRecord(QString(), day);
    return {};
}

// The records of the kinds whose reading can refuse them, read as the library reads them in a data folder.
QString UnreadableRecords(const QString& path) {
    try {
        if (path.endsWith(DayStore::kDayFileExtension, Qt::CaseInsensitive)) return UnreadableDays(path);
        if (path.endsWith(DayStore::kRemarksFileExtension, Qt::CaseInsensitive))
            RemarksSet().AssignBytes(RecordFile(path, DayRemarksRecord::kLength, QStringLiteral("pilot")).ReadBytes());
    } catch (const KytError& error) {
        return Damaged(path, QStringLiteral("the program cannot read it: ") + error.Description());
    }
    return {};
}

// What the length of a crew file tells: a settings file of another length than a whole one, a file of records that
// ends inside one.
QString LengthProblem(const QString& path, qint64 size) {
    if (path.endsWith(SetupOptionsAll::ConfigExtension(), Qt::CaseInsensitive)) {
        if (size == SetupOptionsRecord::kFileLength) return {};
        return Damaged(path, QStringLiteral("a settings file is ") + QString::number(SetupOptionsRecord::kFileLength) +
                                 QStringLiteral(" bytes long, this one ") + QString::number(size));
    }
    const int length = RecordLength(path);
    if (length != 0 && size % length != 0) return EndsInsideARecord(path);
    return {};
}

}  // namespace

QString CrewFileProblem(const QString& path) {
    const QString refused = ForeignFile::Problem(path);
    if (!refused.isEmpty() || !QFileInfo::exists(path)) return refused;
    if (QString length = LengthProblem(path, QFileInfo(path).size()); !length.isEmpty()) return length;
    return UnreadableRecords(path);
}

QString CrewFileLookProblem(const QString& path) {
    qint64 size = -1;
    const QString refused = ForeignFile::LookProblem(path, &size);
    if (!refused.isEmpty() || size < 0) return refused;
    return LengthProblem(path, size);
}

QString CrewFilesProblem(const QString& folder, const QString& name) {
    const auto types = NewFileTypes();
    for (int16_t type = 1; type <= types->Count(); ++type) {
        const QString problem = CrewFileProblem(QDir(folder).filePath(name + types->Item(type)));
        if (!problem.isEmpty()) return problem;
    }
    return {};
}

QString RegisterProblem(const QString& path) {
    const QString refused = ForeignFile::Problem(path);
    if (!refused.isEmpty() || !QFileInfo::exists(path)) return refused;
    if (QFileInfo(path).size() % AircraftRecord::kLength != 0) return EndsInsideARecord(path);
    AircraftRegister incoming;
    // A read the disk refuses is told as the register's problem, as a crew file's is: the judging has no other way
    // to tell it.
    try {
        incoming = AircraftRegister::ReadFile(path);
    } catch (const KytError& error) {
        return Damaged(path, QStringLiteral("the program cannot read it: ") + error.Description());
    }
    for (int16_t position = 1; position <= incoming.Count(); ++position) {
        if (!incoming.Record(position).NamesAnAircraft())
            return Damaged(path, QStringLiteral("an aircraft in it has no ID or registration"));
    }
    return {};
}

QString LoggedAircraftProblem(const QString& logbookPath, const QString& registerPath) {
    std::optional<LoggedAircraftCheck> checked;
    // A read the disk refuses is the problem: the judging has no other way to tell it.
    try {
        checked = LoggedAircraftCheck::Of(logbookPath, registerPath);
    } catch (const KytError& error) {
        return QStringLiteral("its logbook could not be read: ") + error.Description();
    }
    const LoggedAircraftCheck& check = *checked;
    switch (check.Result()) {
        case LoggedAircraftCheck::kytTravels:
            return {};
        case LoggedAircraftCheck::kytNoRegister:
            return QStringLiteral("its logbook has entries but it holds no aircraft register to tell their aircraft");
        case LoggedAircraftCheck::kytEmptyRegister:
            return QStringLiteral("its logbook has entries but its aircraft register is empty");
        case LoggedAircraftCheck::kytAircraftMissing:
            break;
    }
    return QStringLiteral("its logbook names an aircraft (number ") + QString::number(check.MissingIDs().front()) +
           QStringLiteral(") that its aircraft register does not hold");
}

}  // namespace kytdb::CrewFileChecks
