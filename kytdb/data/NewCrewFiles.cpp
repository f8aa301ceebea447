#include "kytdb/data/NewCrewFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <utility>

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/PathLookup.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/data/Data.h"
#include "kytdb/records/ChangeJournal.h"
#include "kytdb/records/DataFolder.h"
#include "kytdb/records/FileTypes.h"
#include "kytdb/records/LogbookPendingDays.h"

namespace kytdb {
namespace {

const QString kWhat = QStringLiteral("new crew member");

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
    if (making) return lock.HeldByText() + QStringLiteral(": a crew member of this name is being made there.");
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
    // Something at the lock's name that is no lock file, or a lock file this user may not write: that cause alone.
    if (!held && lock.Refuses()) Raise(lock.RefusalText());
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
    if (const QStringList left = Data::FilesUnderName(name); !left.isEmpty())
        Raise(Data::FilesLeftUnderRefusal(left.first()));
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

QString NewCrewFiles::BroughtNameRefusal(const QString& folder, const QString& name) {
    return BroughtNamesRefusal(folder, {name});
}

QString NewCrewFiles::BroughtNamesRefusal(const QString& folder, const QStringList& names) {
    // Every entry by its name in any letter case, links to nothing included: looking each file kind of each name up
    // on its own would list the folder again for every one that is not there in the name's own spelling.
    QHash<QString, QString> entries;
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        entries.insert(entry.toCaseFolded(), entry);
    const auto stored = [&](const QString& fileName) { return entries.value(fileName.toCaseFolded()); };
    const auto fileTypes = Data::NewFileTypes();
    for (const QString& name : names) {
        const QString day = stored(name + QStringLiteral(".60D"));
        if (!day.isEmpty() && QFileInfo(dir.filePath(day)).isFile()) continue;
        QStringList kinds;
        for (int16_t i = 1; i <= fileTypes->Count(); ++i) kinds << fileTypes->Item(i);
        // The days a logbook change left for the next load to store: "*.60L.pending" less its star.
        kinds << LogbookPendingDays::NamePattern().mid(1);
        for (const QString& kind : kinds) {
            if (const QString left = stored(name + kind); !left.isEmpty())
                return Data::FilesLeftUnderRefusal(dir.filePath(left), false);
        }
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
    QString error;
    if (!m_journal->Begin(CrewFilePaths(m_name, true), &error))
        ErrorDescriptions::RaiseWriteError(kWhat, m_journal->WorkingFolder(), error);
    Reached(Step::Begun);
}

void NewCrewFiles::Write(const QString& extension, const QByteArray& bytes) {
    QString error;
    const QString path = Data::PilotFileStem(m_name) + extension;
    if (!SafeFile::Write(path, bytes, &error)) ErrorDescriptions::RaiseWriteError(kWhat, path, error);
    Reached(Step::FileMade);
}

void NewCrewFiles::Commit() {
    Reached(Step::Made);
    QString error;
    if (!m_journal->Commit(&error)) Raise(error);
    m_committed = true;
}

void NewCrewFiles::Reached(Step step) const {
    if (StepObserver()) StepObserver()(step);
}

void NewCrewFiles::SetStepObserver(std::function<void(Step)> observer) {
    StepObserver() = std::move(observer);
}

}  // namespace kytdb
