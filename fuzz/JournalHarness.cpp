#include "fuzz/JournalHarness.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <map>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/FileDigest.h"
#include "kytdb/core/KytError.h"
#include "kytdb/folder/ChangeJournal.h"
#include "kytdb/folder/CrewMemberLock.h"

namespace kytfuzz::journal {
namespace {

using kytdb::ChangeJournal;
using Bytes = std::map<QString, QByteArray>;

const QString kCrew = QStringLiteral("Crew");
// A crew member no journal of the seeds names: only a journal that names them may change their files.
const QString kBystander = QStringLiteral("Other");
// The new name of the seeds' rename; their files stand in its way with layout bit 7.
const QString kRenameTarget = QStringLiteral("Crew2");

enum Layout : unsigned char {
    kKindBits = 0x03,
    kRestoreKind = 0x01,
    kRenameKind = 0x02,
    kOtherCase = 0x04,
    kSetAsideFiles = 0x08,
    kSetAsideLink = 0x10,
    kWorkingFolderLink = 0x20,
    kDayFileAside = 0x40,
    kTargetFiles = 0x80,
};

const char* const kPrefixes[] = {".kytp-import-", ".kyt-restore-", ".kyt-rename-", ".kyt-delete-"};

// The time of last write every set-aside file is given (2020-01-01), so that an identity a seed notes of one, by its
// length, time and digest, knows it again in every run.
constexpr int64_t kSetAsideWrittenNs = 1577836800LL * 1000000000LL;

struct Folders {
    QString data;
    QString outside;
};

const Folders& TheFolders() {
    static const Folders* folders = [] {
        Prepare();
        const QString root = MakeRunFolder();
        return new Folders{QDir(root).filePath(QStringLiteral("data")), QDir(root).filePath(QStringLiteral("outside"))};
    }();
    return *folders;
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    if (out.open(QIODevice::WriteOnly)) out.write(bytes);
}

void SetWritten(const QString& path, int64_t ns) {
    const timespec times[2] = {{ns / 1000000000, ns % 1000000000}, {ns / 1000000000, ns % 1000000000}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

// The seed folder's files of the crew member, by extension (".60D", ...).
Bytes CrewFilesByExtension() {
    Bytes files;
    for (const auto& [name, bytes] : SeedFiles()) {
        if (name.startsWith(kCrew + u'.')) files[name.mid(kCrew.size())] = bytes;
    }
    return files;
}

void WriteCrewMember(const QString& folder, const QString& name) {
    for (const auto& [extension, bytes] : CrewFilesByExtension()) Write(QDir(folder).filePath(name + extension), bytes);
}

// Every entry beneath the folder by its path in it: a file by its bytes, a link by where it points; links are not
// followed.
Bytes TreeBytes(const QString& folder) {
    Bytes found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString path = QDir(folder).relativeFilePath(info.filePath());
        if (info.isSymLink()) {
            found[path] = "link to " + QFile::encodeName(info.symLinkTarget());
        } else if (info.isDir()) {
            found[path] = "folder";
        } else {
            QFile in(info.filePath());
            found[path] = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("unreadable");
        }
    }
    return found;
}

// The data folder's own files of the crew member, in any letter case.
Bytes FilesOf(const QString& name) {
    Bytes found;
    const QDir data(TheFolders().data);
    for (const QString& file : data.entryList(QDir::Files | QDir::System)) {
        if (file.section(u'.', 0, 0).compare(name, Qt::CaseInsensitive) != 0) continue;
        QFile in(data.filePath(file));
        found[file] = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("unreadable");
    }
    return found;
}

QStringList Strings(const QJsonValue& value) {
    QStringList strings;
    if (value.isString()) strings << value.toString();
    for (const QJsonValue& item : value.toArray()) strings << item.toString();
    return strings;
}

// The crew members whose files the change may touch: the one its working folder is named after, the new name of a
// rename, and the others of a restore, which alone changes several crew members at once. An import or a delete changes
// one crew member: a journal of one that names others too is none the program wrote.
QStringList NamedCrew(unsigned char layout, const QByteArray& journal) {
    const QJsonObject object = QJsonDocument::fromJson(journal).object();
    QStringList named{kCrew};
    if ((layout & kKindBits) == kRestoreKind) named << Strings(object.value(QStringLiteral("otherCrew")));
    if ((layout & kKindBits) == kRenameKind) named << Strings(object.value(QStringLiteral("renameTo")));
    return named;
}

// The bare file names the journal notes as existing before the change: the files a cut-short change set aside.
QStringList NotedAsExisting(const QByteArray& journal) {
    QStringList names;
    for (const QString& name : Strings(QJsonDocument::fromJson(journal).object().value(QStringLiteral("existed")))) {
        if (!name.isEmpty() && name.size() < 200 && !name.contains(u'/') && name != u'.' &&
            name != QStringLiteral(".."))
            names << name;
    }
    return names;
}

// The bytes a set-aside file holds: the seed crew member's file where the name is one of theirs, so that a restore
// puts back a crew member that reads.
QByteArray SetAsideBytes(const QString& name) {
    for (const auto& [extension, bytes] : CrewFilesByExtension()) {
        if (name.compare(kCrew + extension, Qt::CaseInsensitive) == 0) return bytes;
    }
    return "set aside as " + name.toUtf8();
}

// Makes the data folder and the folder outside it as the layout says; returns the working folder's name.
QString MakeFolders(unsigned char layout, const QByteArray& journal) {
    const Folders& folders = TheFolders();
    QDir(folders.data).removeRecursively();
    QDir(folders.outside).removeRecursively();
    QDir().mkpath(folders.data);
    QDir().mkpath(folders.outside);
    for (const auto& [name, bytes] : SeedFiles()) Write(QDir(folders.data).filePath(name), bytes);
    WriteCrewMember(folders.data, kBystander);
    if (layout & kTargetFiles) WriteCrewMember(folders.data, kRenameTarget);
    // Outside the data folder: files under the crew member's names, which a link may lead a change to.
    WriteCrewMember(folders.outside, kCrew);
    const QString folderName = QString::fromLatin1(kPrefixes[layout & kKindBits]) +
                               (layout & kOtherCase ? kCrew.toLower() : kCrew) + QStringLiteral("-Ab3dEf");
    QString working = QDir(folders.data).filePath(folderName);
    if (layout & kWorkingFolderLink) {
        working = QDir(folders.outside).filePath(QStringLiteral("working"));
        QFile::link(working, QDir(folders.data).filePath(folderName));
    }
    QDir().mkpath(working);
    Write(QDir(working).filePath(QStringLiteral("journal")), journal);
    QString aside = QDir(working).filePath(QStringLiteral("set-aside"));
    if (layout & kSetAsideLink) {
        QFile::link(folders.outside, aside);
        aside = folders.outside;
    } else {
        QDir().mkpath(aside);
    }
    if (layout & kSetAsideFiles) {
        for (const QString& name : NotedAsExisting(journal)) {
            const QString path = QDir(aside).filePath(name);
            if (QFileInfo::exists(path)) continue;
            Write(path, SetAsideBytes(name));
            SetWritten(path, kSetAsideWrittenNs);
        }
    }
    if (layout & kDayFileAside) {
        const QString day = kCrew + QStringLiteral(".60D");
        QFile::remove(QDir(aside).filePath(day));
        QFile::rename(QDir(folders.data).filePath(day), QDir(aside).filePath(day));
    }
    return folderName;
}

// Each crew member listed is opened as the program opens one: under their lock, which nobody else holds here, with
// a save's look whether a change keeps their name.
void OpenEachCrewMember(kytdb::KytDatabase& db, QStringList* faults) {
    const QString folder = TheFolders().data;
    const auto all = db.Pilots()->All();
    for (const auto& pilot : *all) {
        const QString name = pilot->Name();
        kytdb::CrewMemberLock lock(folder, name);
        if (!lock.TryAcquire()) {
            *faults << QStringLiteral("'") + name + QStringLiteral("' could not be opened: ") + lock.HeldByText() +
                           lock.Problem();
            continue;
        }
        ChangeJournal::KeptForChange(folder, name);
        try {
            pilot->Refresh();
        } catch (const kytdb::KytError&) {
        }
    }
}

bool Listed(kytdb::KytDatabase& db, const QString& name) {
    const auto all = db.Pilots()->All();
    for (const auto& pilot : *all) {
        if (pilot->Name().compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// A journal still in the working folder is the one the change wrote, never another, and the load named it.
void CheckJournalLeft(const QString& folderName, const QByteArray& journal, const QStringList& findings,
                      QStringList* faults) {
    QFile left(QDir(QDir(TheFolders().data).filePath(folderName)).filePath(QStringLiteral("journal")));
    if (!left.open(QIODevice::ReadOnly)) return;
    if (left.readAll() != journal) *faults << QStringLiteral("the journal left was rewritten");
    const bool named = std::any_of(findings.begin(), findings.end(),
                                   [&](const QString& finding) { return finding.contains(folderName); });
    if (!named) *faults << QStringLiteral("the journal left was not named: ") + findings.join(u'|');
}

}  // namespace

std::vector<QByteArray> Seeds() {
    QStringList crewFiles;
    QStringList targetFiles;
    for (const auto& [extension, bytes] : CrewFilesByExtension()) {
        crewFiles << kCrew + extension;
        targetFiles << kRenameTarget + extension;
    }
    const auto seed = [](unsigned char layout, const QJsonObject& journal) {
        return QByteArray(1, static_cast<char>(layout)) + QJsonDocument(journal).toJson(QJsonDocument::Compact);
    };
    QJsonObject change{{QStringLiteral("crew"), kCrew},
                       {QStringLiteral("files"), QJsonArray::fromStringList(crewFiles)},
                       {QStringLiteral("existed"), QJsonArray::fromStringList(crewFiles)},
                       {QStringLiteral("addedAircraft"), QJsonArray{QStringLiteral("VH-ABC")}}};
    std::vector<QByteArray> seeds{seed(0 | kSetAsideFiles, change)};
    QJsonObject restore = change;
    restore[QStringLiteral("files")] =
        QJsonArray::fromStringList(crewFiles + QStringList{QStringLiteral("Aircraft.dat")});
    seeds.push_back(seed(1 | kSetAsideFiles, restore));
    // As this program writes a journal: the identities of the files it set aside, known through any mount (length,
    // time of last write and digest: these know the set-aside files again), and as earlier versions note them (a
    // device and number, which no run's files have). And one of an earlier version, whose identities alone it has.
    QJsonObject identities;
    QJsonObject earlier;
    for (const QString& name : crewFiles) {
        const QByteArray bytes = SetAsideBytes(name);
        const QString tail = u':' + QString::number(bytes.size()) + u':' + QString::number(kSetAsideWrittenNs);
        identities[name] = QStringLiteral("-:-:-") + tail + u':' + QString::number(kytdb::FileDigest::Of(bytes));
        earlier[name] = QStringLiteral("2049:131074:") + QString::number(kSetAsideWrittenNs) + tail;
    }
    QJsonObject noted = restore;
    noted[QStringLiteral("identitiesOnAnyMount")] = identities;
    noted[QStringLiteral("identities")] = earlier;
    seeds.push_back(seed(1 | kSetAsideFiles, noted));
    noted.remove(QStringLiteral("identitiesOnAnyMount"));
    seeds.push_back(seed(1 | kSetAsideFiles, noted));
    QJsonObject several = restore;
    several[QStringLiteral("otherCrew")] = QJsonArray{kBystander};
    seeds.push_back(seed(1, several));
    QJsonObject rename = change;
    rename[QStringLiteral("otherCrew")] = QJsonArray{kRenameTarget};
    rename[QStringLiteral("files")] = QJsonArray::fromStringList(crewFiles + targetFiles);
    rename[QStringLiteral("addedAircraft")] = QJsonArray{};
    rename[QStringLiteral("renameTo")] = kRenameTarget;
    seeds.push_back(seed(2 | kDayFileAside, rename));
    seeds.push_back(seed(2 | kDayFileAside | kTargetFiles, rename));
    QJsonObject remove = change;
    remove[QStringLiteral("addedAircraft")] = QJsonArray{};
    seeds.push_back(seed(3, remove));
    return seeds;
}

OpenOutcome Open(const QByteArray& input) {
    OpenOutcome outcome;
    if (input.isEmpty()) return outcome;
    const auto layout = static_cast<unsigned char>(input.at(0));
    const QByteArray journal = input.mid(1);
    const QString folderName = MakeFolders(layout, journal);
    const QStringList named = NamedCrew(layout, journal);
    const bool bystanderNamed = named.contains(kBystander, Qt::CaseInsensitive);
    const Bytes bystander = FilesOf(kBystander);
    const Bytes target = FilesOf(kRenameTarget);
    const Bytes outside = TreeBytes(TheFolders().outside);
    try {
        kytdb::KytDatabase db;
        db.OpenDatabase(TheFolders().data);
        outcome.opened = true;
        if (!(layout & kWorkingFolderLink))
            CheckJournalLeft(folderName, journal, db.InterruptedChangesLeft(), &outcome.faults);
        if (!bystanderNamed && !Listed(db, kBystander)) outcome.faults << QStringLiteral("'Other' is not listed");
        ReadFolder(db);
        OpenEachCrewMember(db, &outcome.faults);
    } catch (const kytdb::KytError& error) {
        outcome.error = error.Description();
    }
    if (!bystanderNamed && FilesOf(kBystander) != bystander)
        outcome.faults << QStringLiteral("the files of 'Other', whom the journal does not name, changed");
    if (!named.contains(kRenameTarget, Qt::CaseInsensitive) && FilesOf(kRenameTarget) != target)
        outcome.faults << QStringLiteral("the files of 'Crew2', whom the journal does not name, changed");
    if (TreeBytes(TheFolders().outside) != outside)
        outcome.faults << QStringLiteral("a file outside the data folder changed");
    return outcome;
}

}  // namespace kytfuzz::journal
