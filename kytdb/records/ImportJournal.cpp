#include "kytdb/records/ImportJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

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

const QString kPrefix = QStringLiteral(".kytp-import-");
// The dash and the six characters that make each working folder's name its own.
constexpr qsizetype kUniqueSuffixLength = 7;
const QString kJournal = QStringLiteral("journal");
const QString kSetAside = QStringLiteral("set-aside");

QStringList ToStrings(const QJsonValue& value) {
    QStringList strings;
    for (const QJsonValue& item : value.toArray()) strings << item.toString();
    return strings;
}

// The crew member a working folder was made for; empty for a name of another form (an older importer's folder,
// which tells nobody whether it is still in use, is left alone).
QString CrewOfWorkingFolder(const QString& folderName) {
    if (!folderName.startsWith(kPrefix) || folderName.size() <= kPrefix.size() + kUniqueSuffixLength) return {};
    if (folderName.at(folderName.size() - kUniqueSuffixLength) != u'-') return {};
    const QString name = folderName.mid(kPrefix.size(), folderName.size() - kPrefix.size() - kUniqueSuffixLength);
    return Data::PilotNameFormProblem(name).isEmpty() ? name : QString();
}

bool IsBareName(const QString& name) {
    return !name.isEmpty() && !name.contains(u'/') && name != QStringLiteral(".") && name != QStringLiteral("..");
}

// The aircraft IDs that the logbooks of the folder's other crew members name: an aircraft the import added and
// another program's crew member has flown since stays in the register.
QSet<int16_t> AircraftLoggedByOthers(const QString& dataFolder, const QString& crewName) {
    QSet<int16_t> ids;
    const QDir folder(dataFolder);
    for (const QString& name : folder.entryList({QStringLiteral("*.60L")}, QDir::Files)) {
        if (QFileInfo(name).completeBaseName().compare(crewName, Qt::CaseInsensitive) == 0) continue;
        const RecordFile logbook(folder.filePath(name), LogbookEntryRecord::kLength, QStringLiteral("logbook"));
        for (const QByteArray& bytes : logbook.ReadAll()) ids.insert(LogbookEntryRecord::FromBytes(bytes).AircraftID);
    }
    return ids;
}

}  // namespace

ImportJournal::ImportJournal(const QString& dataFolder, const QString& crewName)
    : m_dataFolder(dataFolder), m_crewName(crewName) {
    QTemporaryDir folder(QDir(dataFolder).filePath(kPrefix + crewName + QStringLiteral("-XXXXXX")));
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

ImportJournal::ImportJournal(const QString& dataFolder, const QString& crewName, const QString& workingFolder)
    : m_dataFolder(dataFolder), m_crewName(crewName), m_workingFolder(workingFolder) {}

ImportJournal::~ImportJournal() {
    if (!IsValid() || m_keepWorkingFolder || QFileInfo::exists(JournalPath())) return;
    QDir(m_workingFolder).removeRecursively();
}

QString ImportJournal::NamePattern() {
    return kPrefix + u'*';
}

QString ImportJournal::JournalPath() const {
    return QDir(m_workingFolder).filePath(kJournal);
}

QString ImportJournal::AsidePath(const QString& path) const {
    return QDir(QDir(m_workingFolder).filePath(kSetAside)).filePath(QFileInfo(path).fileName());
}

bool ImportJournal::Begin(const QStringList& crewFiles, QString* error) {
    for (const QString& path : crewFiles) {
        m_files << QFileInfo(path).fileName();
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) m_existed << m_files.last();
    }
    return Save(error);
}

bool ImportJournal::SetAside(const QString& path, QString* error) {
    return SafeFile::Rename(path, AsidePath(path), error);
}

bool ImportJournal::NoteAddedAircraft(const QStringList& registrations, QString* error) {
    m_addedAircraft = registrations;
    return Save(error);
}

bool ImportJournal::Commit(QString* error) {
    if (!QFile::remove(JournalPath()) && QFileInfo::exists(JournalPath())) {
        if (error) *error = QStringLiteral("the import's journal could not be removed");
        return false;
    }
    SafeFile::SyncFolder(JournalPath());
    return true;
}

bool ImportJournal::Save(QString* error) {
    QJsonObject journal;
    journal.insert(QStringLiteral("crew"), m_crewName);
    journal.insert(QStringLiteral("files"), QJsonArray::fromStringList(m_files));
    journal.insert(QStringLiteral("existed"), QJsonArray::fromStringList(m_existed));
    journal.insert(QStringLiteral("addedAircraft"), QJsonArray::fromStringList(m_addedAircraft));
    return SafeFile::Write(JournalPath(), QJsonDocument(journal).toJson(QJsonDocument::Compact), error);
}

// The journal is only ever replaced whole, so one that does not read is not this program's: it is left alone.
bool ImportJournal::Load() {
    QFile file(JournalPath());
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QJsonObject journal = QJsonDocument::fromJson(file.readAll()).object();
    if (journal.value(QStringLiteral("crew")).toString().compare(m_crewName, Qt::CaseInsensitive) != 0) return false;
    m_files = ToStrings(journal.value(QStringLiteral("files")));
    m_existed = ToStrings(journal.value(QStringLiteral("existed")));
    m_addedAircraft = ToStrings(journal.value(QStringLiteral("addedAircraft")));
    for (const QString& name : m_files) {
        if (!IsBareName(name)) return false;
    }
    return true;
}

QString ImportJournal::RollBack() {
    QStringList problems;
    if (const QString problem = RestoreFiles(); !problem.isEmpty()) problems << problem;
    if (const QString problem = RemoveAddedAircraft(); !problem.isEmpty()) problems << problem;
    QString error;
    if (problems.isEmpty() && !Commit(&error)) problems << error;
    m_keepWorkingFolder = !problems.isEmpty();
    return problems.join(QStringLiteral("; "));
}

// Each step can be repeated: a file already put back has left the working folder.
QString ImportJournal::RestoreFiles() {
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

// Only the import's own aircraft leave the register, as it is now: what another program saved there stays.
QString ImportJournal::RemoveAddedAircraft() {
    if (m_addedAircraft.isEmpty()) return {};
    try {
        const SharedFilesLock lock(m_dataFolder);
        const QSet<int16_t> loggedByOthers = AircraftLoggedByOthers(m_dataFolder, m_crewName);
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

void ImportJournal::TakeBackInterrupted(const QString& dataFolder) {
    const QDir folder(dataFolder.isEmpty() ? QStringLiteral(".") : dataFolder);
    for (const QString& name : folder.entryList({NamePattern()}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString crewName = CrewOfWorkingFolder(name);
        if (crewName.isEmpty()) continue;
        CrewMemberLock lock(folder.path(), crewName);
        if (!lock.TryAcquire()) continue;
        ImportJournal journal(folder.path(), crewName, folder.filePath(name));
        if (!QFileInfo::exists(journal.JournalPath())) continue;
        if (journal.Load()) {
            journal.RollBack();
        } else {
            journal.m_keepWorkingFolder = true;
        }
    }
}

}  // namespace kytdb
