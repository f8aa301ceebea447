#include "packageimport/PackageImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytError.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/records/DataFolder.h"
#include "kytdb/records/DayRecord.h"
#include "kytdb/records/DayRemarksRecord.h"
#include "kytdb/records/FileTypes.h"
#include "kytdb/records/LogbookEntryRecord.h"
#include "kytdb/records/PilotAircraftTypeRecord.h"

namespace kyt::packageimport {
namespace {

const QString kUnpacked = QStringLiteral("unpacked");
const QString kSetAside = QStringLiteral("set-aside");
const QString kRegisterCopy = QStringLiteral("register-before-import");

QStringList CrewExtensions() {
    const auto types = kytdb::KytDatabase().FileTypes();
    QStringList extensions;
    for (int16_t i = 1; i <= types->Count(); ++i) extensions << types->Item(i);
    return extensions;
}

// A crew member whom the folder already holds keeps the spelling of their name there.
QString StoredSpelling(const QString& folder, const QString& name) {
    for (const QString& known : kytdb::Data::GetPilotNamesInFolder(folder, kytdb::Data::kMaxListedPilots)) {
        if (known.compare(name, Qt::CaseInsensitive) == 0) return known;
    }
    return name;
}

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

QString InFolder(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name);
}

}  // namespace

PackageImport::PackageImport(const QString& dataFolder, const QString& packagePath)
    : m_dataFolder(dataFolder), m_packagePath(packagePath), m_extensions(CrewExtensions()) {}

bool PackageImport::Read() {
    if (!m_zip.Open(m_packagePath))
        return Fail(QStringLiteral("it is not a readable zip file (") + m_zip.LastError() + u')');
    const PackageContents contents(m_zip.Entries(), m_extensions);
    if (!contents.Problem().isEmpty()) return Fail(contents.Problem());
    m_crewEntries = contents.CrewEntries();
    m_aircraftEntry = contents.AircraftEntry();
    m_crewName = StoredSpelling(m_dataFolder, contents.CrewName());
    if (!LockCrewMember()) return false;
    for (int entry : m_crewEntries) m_replaces = m_replaces || QFileInfo::exists(CrewFilePath(entry));
    return true;
}

bool PackageImport::LockCrewMember() {
    m_lock = std::make_unique<kytdb::CrewMemberLock>(m_dataFolder, m_crewName);
    if (m_lock->TryAcquire()) return true;
    if (!m_lock->Problem().isEmpty()) return Fail(m_lock->Problem());
    return Fail(m_lock->HeldByText() + QStringLiteral("; please close Kyt first"));
}

bool PackageImport::Import() {
    // Beside the data folder, so that moving the files in is a rename on one disk; only this user may read it.
    QTemporaryDir staging(InFolder(m_dataFolder, QStringLiteral(".kytp-import-XXXXXX")));
    if (!staging.isValid()) return Fail(QStringLiteral("no working folder could be made: ") + staging.errorString());
    if (!QDir(staging.path()).mkdir(kUnpacked) || !QDir(staging.path()).mkdir(kSetAside)) {
        return Fail(QStringLiteral("no working folder could be made"));
    }
    if (!Unpack(staging.path())) return false;
    if (!MoveIn(staging.path())) {
        PutBack(staging.path());
        return false;
    }
    if (!Merge(staging.path())) {
        PutBack(staging.path());
        return false;
    }
    return true;
}

bool PackageImport::Unpack(const QString& staging) {
    const QString unpacked = InFolder(staging, kUnpacked);
    for (int entry : m_crewEntries) {
        const QString target = InFolder(unpacked, QFileInfo(CrewFilePath(entry)).fileName());
        if (!m_zip.Extract(entry, target, kMaxEntryBytes)) return Fail(m_zip.LastError());
        if (!IsWholeRecords(target)) return false;
    }
    const QString aircraft = InFolder(staging, kytdb::Data::kAircraftFileName);
    if (m_aircraftEntry >= 0 && !m_zip.Extract(m_aircraftEntry, aircraft, kMaxEntryBytes)) {
        return Fail(m_zip.LastError());
    }
    return true;
}

// A file cut short would read as fewer days than were sent, and would take the place of the crew member's own.
bool PackageImport::IsWholeRecords(const QString& path) {
    const int length = RecordLength(path);
    if (length == 0 || QFileInfo(path).size() % length == 0) return true;
    return Fail(QStringLiteral("the file '") + QFileInfo(path).fileName() +
                QStringLiteral("' in the package is damaged (it ends inside a record)"));
}

// Each older file is set aside before the new one takes its name, so that PutBack can undo any prefix of this.
bool PackageImport::MoveIn(const QString& staging) {
    const QString folderRegister = InFolder(m_dataFolder, kytdb::Data::kAircraftFileName);
    m_registerExisted = QFileInfo::exists(folderRegister);
    if (m_registerExisted && !QFile::copy(folderRegister, InFolder(staging, kRegisterCopy))) {
        return Fail(QStringLiteral("the aircraft register could not be copied"));
    }
    for (int entry : m_crewEntries) {
        const QString target = CrewFilePath(entry);
        const QString name = QFileInfo(target).fileName();
        const bool existed = QFileInfo::exists(target);
        if (existed && !QFile::rename(target, InFolder(InFolder(staging, kSetAside), name))) {
            return Fail(QStringLiteral("the file '") + name + QStringLiteral("' could not be replaced"));
        }
        m_moved << qMakePair(target, existed);
        if (!QFile::rename(InFolder(InFolder(staging, kUnpacked), name), target)) {
            return Fail(QStringLiteral("the file '") + name + QStringLiteral("' could not be moved in"));
        }
    }
    return true;
}

// The register first: the crew member's logbook is renumbered to the register that the merge leaves.
bool PackageImport::Merge(const QString& staging) {
    kytdb::KytDatabase database;
    try {
        database.OpenDatabase(m_dataFolder);
        database.Aircraft()->Integrate(InFolder(staging, kytdb::Data::kAircraftFileName));
        database.Pilots()->Item(m_crewName)->Integrate();
        database.CloseDatabase();
    } catch (const kytdb::KytError& error) {
        database.CloseDatabase();
        return Fail(QStringLiteral("the data could not be merged: ") + error.Description());
    }
    return true;
}

void PackageImport::PutBack(const QString& staging) {
    for (auto it = m_moved.crbegin(); it != m_moved.crend(); ++it) {
        QFile::remove(it->first);
        if (it->second)
            QFile::rename(InFolder(InFolder(staging, kSetAside), QFileInfo(it->first).fileName()), it->first);
    }
    m_moved.clear();
    const QString folderRegister = InFolder(m_dataFolder, kytdb::Data::kAircraftFileName);
    const QString copy = InFolder(staging, kRegisterCopy);
    if (m_registerExisted && QFileInfo::exists(copy)) {
        QFile::remove(folderRegister);
        QFile::rename(copy, folderRegister);
    } else if (!m_registerExisted) {
        QFile::remove(folderRegister);
    }
}

QString PackageImport::CrewFilePath(int entry) const {
    const QString name = m_zip.Entries().at(entry).name;
    const QString extension = name.mid(name.lastIndexOf(QLatin1Char('.')));
    for (const QString& known : m_extensions) {
        if (known.compare(extension, Qt::CaseInsensitive) == 0) return InFolder(m_dataFolder, m_crewName + known);
    }
    return InFolder(m_dataFolder, m_crewName + extension);
}

bool PackageImport::Fail(const QString& problem) {
    m_problem = problem;
    return false;
}

}  // namespace kyt::packageimport
