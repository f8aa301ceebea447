#include "kytdb/data/NewCrewFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <utility>

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/FolderEntries.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/Misc.h"
#include "kytdb/core/PathLookup.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/data/Data.h"
#include "kytdb/folder/ChangeJournal.h"
#include "kytdb/folder/CrewFolderListing.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/LogbookPendingDays.h"
#include "kytdb/records/FileTypes.h"

namespace kytdb {
namespace {

const QString kWhat = QStringLiteral("new crew member");

// The kinds of file that may be left under a crew member's name: their files, and the days a logbook change left for
// the next load to store ("*.60L.pending" less its star).
QStringList KindsLeftUnderName() {
    const auto fileTypes = Data::NewFileTypes();
    QStringList kinds;
    for (int16_t i = 1; i <= fileTypes->Count(); ++i) kinds << fileTypes->Item(i);
    return kinds << LogbookPendingDays::NamePattern().mid(1);
}

// The entries of the folder whose names, case-folded, are `wanted` (links to nothing included), by those names, as
// the system lists them. One pass over the folder: looking each file kind of each name up on its own would list it
// again for every one that is not there in the name's own spelling; and only a name that ends in one of the kinds
// is folded.
QHash<QString, QStringList> EntriesNamed(const QString& folder, const QStringList& kinds, const QSet<QString>& wanted) {
    QHash<QString, QStringList> entries;
    FolderEntries::Visit(folder, [&](int, const dirent& entry) {
        const QString fileName = QFile::decodeName(entry.d_name);
        if (std::none_of(kinds.begin(), kinds.end(),
                         [&](const QString& kind) { return fileName.endsWith(kind, Qt::CaseInsensitive); }))
            return;
        if (const QString folded = fileName.toCaseFolded(); wanted.contains(folded)) entries[folded] << fileName;
    });
    return entries;
}

// The paths of the name's files of each crew kind that stands in several spellings, in the order of names; of the
// day files, only the regular ones count, as in a load's listing.
QStringList SpeltSeveralWays(const QDir& dir, const QString& name,
                             const std::function<QStringList(const QString&)>& stored) {
    QStringList files;
    const auto fileTypes = Data::NewFileTypes();
    for (int16_t i = 1; i <= fileTypes->Count(); ++i) {
        QStringList kind = stored(name + fileTypes->Item(i));
        if (fileTypes->Item(i).compare(QStringLiteral(".60D"), Qt::CaseInsensitive) == 0)
            kind.removeIf([&](const QString& each) { return !QFileInfo(dir.filePath(each)).isFile(); });
        if (kind.size() > 1) files += kind;
    }
    std::sort(files.begin(), files.end(), CrewFolderListing::NameOrder);
    for (QString& file : files) file = dir.filePath(file);
    return files;
}

std::function<void(NewCrewFiles::Step)>& StepObserver() {
    static std::function<void(NewCrewFiles::Step)> observer;
    return observer;
}

// The paths of the name's files in the spelling they have, where any is there (a lookup that lists the folder for
// each name not there), else as the name is spelt: once the name is held no file is under it in any spelling.
QStringList CrewFilePaths(const QString& name, bool held = false) {
    QStringList paths;
    const auto fileTypes = NewFileTypes();
    for (int16_t i = 1; i <= fileTypes->Count(); ++i) {
        paths << (held ? Data::PilotFileStem(name) + fileTypes->Item(i)
                       : Data::InDataFolder(name + fileTypes->Item(i)));
    }
    return paths;
}

// A new crew member's files are all made new, never through a link that holds one of their names: such a link is
// refused before any of them is made, so that a refused crew member leaves no file behind.
void RefuseLinkedFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        if (SafeFile::IsLink(path)) ErrorDescriptions::RaiseError(KytErrorCode::General, SafeFile::LinkRefusal(path));
    }
}

[[noreturn]] void Raise(const QString& error) {
    ErrorDescriptions::RaiseError(KytErrorCode::General, error);
}

// What another program that holds a new name, and has not made it, holds it for: a making (its journal is a
// restore's), or what its lock file tells of it.
QString HeldElsewhereText(const CrewMemberLock& lock, bool making) {
    if (making) return ChangeJournal::BeingMadeText(lock);
    const QString program = lock.HeldBy().program;
    return lock.HeldByText() + (program.isEmpty() ? QString() : QStringLiteral(" in the program '") + program + u'\'') +
           QStringLiteral(
               ", which holds this name: it may be making a crew member of it or have one of it open, and "
               "the name can be used once it lets it go.");
}

// Refuses a name that another program has made a crew member of (after ending a change of it whose program ended,
// which tells what it did), once this program has let the name go: the maker may be saving the rest of the crew
// member's settings at once, which a hold of the name here, over the reading of the crew table again, would refuse.
void RefuseMadeElsewhere(CrewMemberLock& lock, const QString& name) {
    if (!QFileInfo(Data::InDataFolder(name + QStringLiteral(".60D"))).isFile()) return;
    lock.Release();
    // A making that is alive in another program (a restore's journal, its lock held) is told as such, not as a
    // change that waits to be taken back.
    ChangeJournal::Kind kind{};
    const QString kept = ChangeJournal::KeptForChange(Data::GetDataDirectory(), name, &kind);
    if (!kept.isEmpty() && kind == ChangeJournal::Kind::Restore && !lock.Look() && lock.Problem().isEmpty())
        Raise(HeldElsewhereText(lock, true));
    Data::RefuseNameKeptForChange(name);
    Data::RefuseNameMadeElsewhere(name);
}

// Refuses a new name that another program holds: a rename, a delete or an import that keeps the name tells itself,
// else the crew member made meanwhile, else what is known of the holder. No change of the name can be ended here
// meanwhile.
[[noreturn]] void RefuseHeldElsewhere(const CrewMemberLock& lock, const QString& name) {
    ChangeJournal::Kind kind{};
    const QString kept = ChangeJournal::KeptForChange(Data::GetDataDirectory(), name, &kind);
    if (!kept.isEmpty() && kind != ChangeJournal::Kind::Restore) Raise(kept);
    Data::RefuseNameMadeElsewhere(name);
    Raise(HeldElsewhereText(lock, !kept.isEmpty()));
}

}  // namespace

// Of two programs making one name at once the second finds it held, or made, and writes nothing; files that an
// earlier crew member left under the name are never taken over. Every check is made under the lock, so that
// nothing can come under the name between the checks and the files.
void NewCrewFiles::Hold(CrewMemberLock& lock, const QString& name) {
    RefuseLinkedFiles(CrewFilePaths(name));
    RefuseMadeElsewhere(lock, name);
    const bool held = lock.TryAcquire();
    if (!held && lock.Problem().isEmpty()) RefuseHeldElsewhere(lock, name);
    // Something at the lock's name that is no lock file, a lock file this user may not write, or one that could not
    // be made (a full disk, its inodes run out): that cause, with what it kept from being made.
    if (!held && lock.Refuses()) Raise(u'\'' + name + QStringLiteral("' cannot be made: ") + lock.Problem() + u'.');
    // A change whose program ended is ended first: a rename's files may take the name, and a making cut short is
    // taken back, leaving nothing under it.
    Data::RefuseNameKeptForChange(name);
    RefuseMadeElsewhere(lock, name);
    // Without the lock another program could make the same name at once: a folder where no lock file can be made
    // is only viewed. Elsewhere (a full disk) the first file's write tells why.
    if (!held) {
        Raise(u'\'' + name + QStringLiteral("' cannot be made: ") + lock.Problem() +
              QStringLiteral(", and this program only views the folder without it."));
    }
    if (const QStringList left = Data::FilesUnderName(name); !left.isEmpty()) Raise(Data::FilesLeftUnderRefusal(left));
}

void NewCrewFiles::RefuseMakingElsewhere(const QString& name) {
    ChangeJournal::Kind kind{};
    if (ChangeJournal::KeptForChange(Data::GetDataDirectory(), name, &kind).isEmpty() ||
        kind != ChangeJournal::Kind::Restore)
        return;
    // A making whose program ended leaves its lock free: the caller's next check tells that making as cut short.
    CrewMemberLock lock(Data::GetDataDirectory(), name);
    if (!lock.TryAcquire() && lock.Problem().isEmpty()) Raise(HeldElsewhereText(lock, true));
}

QString NewCrewFiles::BroughtNameRefusal(const QString& folder, const QString& name, QString* storedSpelling,
                                         QStringList* spelt) {
    QStringList spellings;
    const QString refused = BroughtNamesRefusal(folder, {name}, &spellings, spelt);
    if (storedSpelling) *storedSpelling = spellings.value(0, name);
    return refused;
}

QString NewCrewFiles::BroughtNamesRefusal(const QString& folder, const QStringList& names) {
    return BroughtNamesRefusal(folder, names, nullptr);
}

QString NewCrewFiles::BroughtNamesRefusal(const QString& folder, const QStringList& names, QStringList* spellings,
                                          QStringList* spelt) {
    const QStringList kinds = KindsLeftUnderName();
    QSet<QString> wanted;
    for (const QString& name : names) {
        for (const QString& kind : kinds) wanted.insert((name + kind).toCaseFolded());
    }
    const QHash<QString, QStringList> entries = EntriesNamed(folder, kinds, wanted);
    const QDir dir(folder);
    const auto stored = [&](const QString& fileName) { return entries.value(fileName.toCaseFolded()); };
    if (spelt && !names.isEmpty()) *spelt = SpeltSeveralWays(dir, names.first(), stored);
    for (const QString& name : names) {
        // A day file in any spelling is the crew member whose files the road replaces.
        const QStringList days = stored(name + QStringLiteral(".60D"));
        const auto day = std::find_if(days.begin(), days.end(),
                                      [&](const QString& each) { return QFileInfo(dir.filePath(each)).isFile(); });
        if (spellings) spellings->append(day != days.end() ? Misc::RemoveExtension(*day) : name);
        if (day != days.end()) continue;
        // Every entry left under the name at once: refused one at a time, the user would move them out one a try.
        QStringList left;
        for (const QString& kind : kinds) {
            for (const QString& each : stored(name + kind)) left << dir.filePath(each);
        }
        if (!left.isEmpty()) return Data::FilesLeftUnderRefusal(left, false);
    }
    return {};
}

NewCrewFiles::NewCrewFiles(const QString& name) : m_name(name), m_lock(Data::GetDataDirectory(), name) {
    Hold(m_lock, name);
}

NewCrewFiles::~NewCrewFiles() {
    if (!m_journal || m_committed) return;
    // A take-back that fails leaves the journal, and the next load takes the rest back; the error that stopped the
    // making is the one the caller hears.
    try {
        m_journal->RollBack();
    } catch (...) {
    }
}

void NewCrewFiles::Begin() {
    // Notices that a delete cut short left addressed to an earlier crew member of the name are not the new one's.
    Data::RemovePilotFromCrewRecords(Data::CrewNotificationsPath(), m_name);
    m_journal =
        std::make_unique<ChangeJournal>(ChangeJournal::Kind::Restore, Data::GetDataDirectory(), QStringList{m_name});
    if (!m_journal->IsValid()) {
        const QString problem = m_journal->Problem();
        m_journal.reset();
        Raise(u'\'' + m_name + QStringLiteral("' cannot be made: ") + problem);
    }
    m_journal->NoteCreation();
    WriteFailure failure;
    if (!m_journal->Begin(CrewFilePaths(m_name, true), failure))
        ErrorDescriptions::RaiseWriteError(kWhat, m_journal->WorkingFolder(), failure);
    Reached(Step::Begun);
}

void NewCrewFiles::Write(const QString& extension, const QByteArray& bytes) {
    WriteFailure failure;
    const QString path = Data::PilotFileStem(m_name) + extension;
    // A file the disk reported an error on fails its step: the making is taken back.
    if (SafeFile::Write(path, bytes, failure, SafeFile::CallerTellsDiskError) != SafeFile::Written)
        ErrorDescriptions::RaiseWriteError(kWhat, path, failure);
    Reached(Step::FileMade);
}

void NewCrewFiles::Commit() {
    Reached(Step::Made);
    QString error;
    if (!m_journal->Commit(&error)) Raise(error);
    m_committed = true;
    // Made, but a power cut may yet bring the journal back and the next load take the making back: the user hears it
    // with the success, as every change of crew files tells it.
    if (const QString& disk = m_journal->NotOnDisk(); !disk.isEmpty())
        ChangeJournal::TellNotice(u'\'' + m_name + QStringLiteral("' was made, but ") + disk + u'.');
}

void NewCrewFiles::Reached(Step step) const {
    if (StepObserver()) StepObserver()(step);
}

void NewCrewFiles::SetStepObserver(std::function<void(Step)> observer) {
    StepObserver() = std::move(observer);
}

}  // namespace kytdb
