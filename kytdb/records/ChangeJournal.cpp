#include "kytdb/records/ChangeJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "kytdb/core/KytError.h"
#include "kytdb/core/PathLookup.h"
#include "kytdb/core/RecordFile.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/records/AircraftRegister.h"
#include "kytdb/records/CrewMemberLock.h"
#include "kytdb/records/DataFolder.h"
#include "kytdb/records/LogbookEntryRecord.h"
#include "kytdb/records/SharedFilesLock.h"

namespace kytdb {
namespace {

QString PrefixOf(ChangeJournal::Kind kind) {
    return kind == ChangeJournal::Kind::Import ? QStringLiteral(".kytp-import-") : QStringLiteral(".kyt-restore-");
}

QString NamePattern(ChangeJournal::Kind kind) {
    return PrefixOf(kind) + u'*';
}

// The dash and the six characters that make each working folder's name its own.
constexpr qsizetype kUniqueSuffixLength = 7;
const QString kJournal = QStringLiteral("journal");
const QString kSetAside = QStringLiteral("set-aside");

QStringList ToStrings(const QJsonValue& value) {
    QStringList strings;
    for (const QJsonValue& item : value.toArray()) strings << item.toString();
    return strings;
}

// The crew member a working folder was made for; empty for a name of another form (an older program's folder,
// which tells nobody whether it is still in use, is left alone).
QString CrewOfWorkingFolder(ChangeJournal::Kind kind, const QString& folderName) {
    const QString prefix = PrefixOf(kind);
    if (!folderName.startsWith(prefix) || folderName.size() <= prefix.size() + kUniqueSuffixLength) return {};
    if (folderName.at(folderName.size() - kUniqueSuffixLength) != u'-') return {};
    const QString name = folderName.mid(prefix.size(), folderName.size() - prefix.size() - kUniqueSuffixLength);
    return Data::PilotNameFormProblem(name).isEmpty() ? name : QString();
}

bool IsBareName(const QString& name) {
    return !name.isEmpty() && !name.contains(u'/') && name != QStringLiteral(".") && name != QStringLiteral("..");
}

// The aircraft IDs that the logbooks of the folder's other crew members name: an aircraft the change added and
// another program's crew member has flown since stays in the register.
QSet<int16_t> AircraftLoggedByOthers(const QString& dataFolder, const QStringList& crewNames) {
    QSet<int16_t> ids;
    const QDir folder(dataFolder);
    for (const QString& name : folder.entryList({QStringLiteral("*.60L")}, QDir::Files)) {
        if (crewNames.contains(QFileInfo(name).completeBaseName(), Qt::CaseInsensitive)) continue;
        const RecordFile logbook(folder.filePath(name), LogbookEntryRecord::kLength, QStringLiteral("logbook"));
        for (const QByteArray& bytes : logbook.ReadAll()) ids.insert(LogbookEntryRecord::FromBytes(bytes).AircraftID);
    }
    return ids;
}

// The registrations of the incoming register that the folder's register does not hold yet.
QStringList AircraftToAdd(const QString& dataFolder, const QString& incomingPath) {
    const auto held = AircraftRegister::ReadFile(PathLookup::Resolve(dataFolder, Data::kAircraftFileName));
    const auto incoming = AircraftRegister::ReadFile(incomingPath);
    QStringList added;
    for (int16_t position = 1; position <= incoming.Count(); ++position) {
        const QString registration = incoming.Record(position).TrimmedRegistration();
        if (held.FindIDByRegistration(registration) == 0 && !added.contains(registration, Qt::CaseInsensitive))
            added << registration;
    }
    return added;
}

}  // namespace

ChangeJournal::ChangeJournal(Kind kind, const QString& dataFolder, const QStringList& crewNames)
    : m_kind(kind), m_dataFolder(dataFolder), m_crewNames(crewNames) {
    QTemporaryDir folder(QDir(dataFolder).filePath(PrefixOf(kind) + crewNames.value(0) + QStringLiteral("-XXXXXX")));
    folder.setAutoRemove(false);
    if (!folder.isValid() || !QDir(folder.path()).mkdir(kSetAside)) {
        m_problem = folder.errorString();
        if (folder.isValid()) QDir(folder.path()).removeRecursively();
        return;
    }
    m_workingFolder = folder.path();
    // The folder must be found after a power cut that keeps the changes made next.
    SafeFile::SyncFolder(m_workingFolder);
}

ChangeJournal::ChangeJournal(Kind kind, const QString& dataFolder, const QString& crewName,
                             const QString& workingFolder)
    : m_kind(kind), m_dataFolder(dataFolder), m_crewNames{crewName}, m_workingFolder(workingFolder) {}

ChangeJournal::~ChangeJournal() {
    if (!IsValid() || m_keepWorkingFolder || QFileInfo::exists(JournalPath())) return;
    QDir(m_workingFolder).removeRecursively();
}

QString ChangeJournal::JournalPath() const {
    return QDir(m_workingFolder).filePath(kJournal);
}

QString ChangeJournal::AsidePath(const QString& path) const {
    return QDir(QDir(m_workingFolder).filePath(kSetAside)).filePath(QFileInfo(path).fileName());
}

bool ChangeJournal::Begin(const QStringList& crewFiles, QString* error) {
    for (const QString& path : crewFiles) {
        const QString name = QFileInfo(path).fileName();
        if (m_files.contains(name)) continue;
        m_files << name;
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) m_existed << name;
    }
    return Save(error);
}

bool ChangeJournal::SetAside(const QString& path, QString* error) {
    const QString name = QFileInfo(path).fileName();
    if (!m_files.contains(name) && !Begin({path}, error)) return false;
    // A later copy of the same file (a restore from a set of disks) must not take the older one's place aside.
    if (!m_existed.contains(name) || QFileInfo::exists(AsidePath(path))) return true;
    return SafeFile::Rename(path, AsidePath(path), error);
}

bool ChangeJournal::NoteAircraftToAdd(const QString& incomingRegister, QString* error) {
    for (const QString& registration : AircraftToAdd(m_dataFolder, incomingRegister)) {
        if (!m_addedAircraft.contains(registration, Qt::CaseInsensitive)) m_addedAircraft << registration;
    }
    return Save(error);
}

bool ChangeJournal::Commit(QString* error) {
    if (!QFile::remove(JournalPath()) && QFileInfo::exists(JournalPath())) {
        if (error) {
            *error = m_kind == Kind::Import ? QStringLiteral("the import's journal could not be removed")
                                            : QStringLiteral("the restore's journal could not be removed");
        }
        return false;
    }
    SafeFile::SyncFolder(JournalPath());
    return true;
}

bool ChangeJournal::Save(QString* error) {
    QJsonObject journal;
    journal.insert(QStringLiteral("crew"), m_crewNames.value(0));
    // An import has one crew member, and its journal stays as it always was.
    if (m_crewNames.size() > 1)
        journal.insert(QStringLiteral("otherCrew"), QJsonArray::fromStringList(m_crewNames.mid(1)));
    journal.insert(QStringLiteral("files"), QJsonArray::fromStringList(m_files));
    journal.insert(QStringLiteral("existed"), QJsonArray::fromStringList(m_existed));
    journal.insert(QStringLiteral("addedAircraft"), QJsonArray::fromStringList(m_addedAircraft));
    return SafeFile::Write(JournalPath(), QJsonDocument(journal).toJson(QJsonDocument::Compact), error);
}

// The journal is only ever replaced whole, so one that does not read is not this program's: it is left alone.
bool ChangeJournal::Load() {
    QFile file(JournalPath());
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QJsonObject journal = QJsonDocument::fromJson(file.readAll()).object();
    if (journal.value(QStringLiteral("crew")).toString().compare(m_crewNames.value(0), Qt::CaseInsensitive) != 0)
        return false;
    const QStringList others = ToStrings(journal.value(QStringLiteral("otherCrew")));
    for (const QString& name : others) {
        if (!Data::PilotNameFormProblem(name).isEmpty()) return false;
    }
    m_crewNames = m_crewNames.mid(0, 1) + others;
    m_files = ToStrings(journal.value(QStringLiteral("files")));
    m_existed = ToStrings(journal.value(QStringLiteral("existed")));
    m_addedAircraft = ToStrings(journal.value(QStringLiteral("addedAircraft")));
    for (const QString& name : m_files) {
        if (!IsBareName(name)) return false;
    }
    return true;
}

QString ChangeJournal::RollBack() {
    QStringList problems;
    if (const QString problem = RestoreFiles(); !problem.isEmpty()) problems << problem;
    if (const QString problem = RemoveAddedAircraft(); !problem.isEmpty()) problems << problem;
    QString error;
    if (problems.isEmpty() && !Commit(&error)) problems << error;
    m_keepWorkingFolder = !problems.isEmpty();
    return problems.join(QStringLiteral("; "));
}

// Each step can be repeated: a file already put back has left the working folder.
QString ChangeJournal::RestoreFiles() {
    QStringList problems;
    for (const QString& name : m_files) {
        const QString target = QDir(m_dataFolder).filePath(name);
        const QString aside = AsidePath(name);
        QString error;
        if (m_existed.contains(name)) {
            if (QFileInfo::exists(aside) && !SafeFile::Rename(aside, target, &error)) problems << name + u' ' + error;
        } else if ((QFileInfo::exists(target) || QFileInfo(target).isSymLink()) && !QFile::remove(target)) {
            problems << QStringLiteral("the file '") + name + QStringLiteral("' could not be removed");
        }
    }
    // The removals too must stay after a power cut (a rename syncs the folder itself).
    if (!m_files.isEmpty()) SafeFile::SyncFolder(QDir(m_dataFolder).filePath(m_files.first()));
    return problems.join(QStringLiteral("; "));
}

// Only the change's own aircraft leave the register, as it is now: what another program saved there stays.
QString ChangeJournal::RemoveAddedAircraft() {
    if (m_addedAircraft.isEmpty()) return {};
    try {
        const SharedFilesLock lock(m_dataFolder);
        const QSet<int16_t> loggedByOthers = AircraftLoggedByOthers(m_dataFolder, m_crewNames);
        AircraftRegister aircraft =
            AircraftRegister::ReadFile(PathLookup::Resolve(m_dataFolder, Data::kAircraftFileName));
        for (int16_t position = aircraft.Count(); position >= 1; --position) {
            const AircraftRecord& record = aircraft.Record(position);
            if (m_addedAircraft.contains(record.TrimmedRegistration(), Qt::CaseInsensitive) &&
                !loggedByOthers.contains(record.ID)) {
                aircraft.Remove(position);
            }
        }
    } catch (const KytError& error) {
        return error.Description();
    }
    return {};
}

void ChangeJournal::TakeBackInterrupted(const QString& dataFolder) {
    const QDir folder(dataFolder.isEmpty() ? QStringLiteral(".") : dataFolder);
    // One listing of the folder: every load passes here.
    const QStringList patterns{NamePattern(Kind::Import), NamePattern(Kind::Restore)};
    for (const QString& name : folder.entryList(patterns, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        TakeBack(name.startsWith(PrefixOf(Kind::Import)) ? Kind::Import : Kind::Restore, folder.path(), name);
    }
}

void ChangeJournal::TakeBack(Kind kind, const QString& dataFolder, const QString& folderName) {
    const QString crewName = CrewOfWorkingFolder(kind, folderName);
    if (crewName.isEmpty()) return;
    CrewMemberLock lock(dataFolder, crewName);
    if (!lock.TryAcquire()) return;
    ChangeJournal journal(kind, dataFolder, crewName, QDir(dataFolder).filePath(folderName));
    if (!QFileInfo::exists(journal.JournalPath())) return;
    journal.m_keepWorkingFolder = true;
    if (!journal.Load()) return;
    // The other crew members too are held while their files go back: a program that opened one meanwhile has
    // loaded the folder, and so taken the change back, or it keeps the change for a later load.
    std::vector<std::unique_ptr<CrewMemberLock>> others;
    for (const QString& other : journal.m_crewNames.mid(1)) {
        others.push_back(std::make_unique<CrewMemberLock>(dataFolder, other));
        if (!others.back()->TryAcquire()) return;
    }
    journal.RollBack();
}

}  // namespace kytdb
