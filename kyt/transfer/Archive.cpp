#include "kyt/transfer/Archive.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <utility>

#include "kyt/app/BackupAdvice.h"
#include "kyt/app/RefusedChange.h"
#include "kyt/transfer/ArchiveObserver.h"
#include "kyt/transfer/ArchiveSourceReader.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/FolderEntries.h"
#include "kytdb/core/FolderHandle.h"
#include "kytdb/core/ForeignFile.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/Misc.h"
#include "kytdb/core/PathLookup.h"
#include "kytdb/core/Rounding.h"
#include "kytdb/data/CrewFileChecks.h"
#include "kytdb/folder/ChangeElsewhere.h"
#include "kytdb/folder/ChangeJournal.h"
#include "kytdb/folder/CrewFolderListing.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/DamagedCrewMember.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/LockFile.h"
#include "kytdb/folder/LockedWrites.h"
#include "kytdb/folder/UnlistedCrew.h"
#include "kytdb/records/AircraftRegister.h"
#include "kytdb/records/Constants.h"
#include "kytdb/records/FileTypes.h"
#include "kytdb/records/RegisterMerge.h"
#include "kytdb/records/SetupOptionsAll.h"

namespace kyt {
namespace {

const QString kRegister = QStringLiteral("Aircraft.dat");
const QString kGlobalOptions = QStringLiteral("GlobalOptions.dat");
const QString kMoreDisks = QStringLiteral("MoreDsks");
const QString kLogbookExtension = QStringLiteral(".60L");
const QString kIntegrating = QStringLiteral("Integrating Aircraft data file...");
const QString kNoRegister =
    QStringLiteral("The restored files hold no aircraft register: the aircraft and logbooks were not merged.");

bool IsRegister(const QString& name) {
    return name.compare(kRegister, Qt::CaseInsensitive) == 0;
}

bool ListHasPilotFiles(const QStringList& files) {
    for (const QString& name : files) {
        if (!IsRegister(name) && name.compare(kGlobalOptions, Qt::CaseInsensitive) != 0) return true;
    }
    return false;
}

// A folder, or a link that leads to one.
bool IsFolder(int folderFd, const dirent& entry) {
    if (entry.d_type == DT_DIR) return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
    struct stat info {};
    return ::fstatat(folderFd, entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

// The entries of the folder that are not hidden and lead to no folder, in the order of names. FIFOs, devices, sockets
// and links are listed too, so that one under a crew file's name is refused by its name rather than passed over.
// Listed raw, as the data folder's listing is: a name that is not UTF-8 text would be decoded into one that names
// another entry or none, so it is put in `notText` as shown (FolderHandle::ShownName), whatever stands there.
QStringList FilesOf(const QString& folder, QStringList* notText) {
    QStringList files;
    kytdb::FolderEntries::Visit(folder, [&](int folderFd, const dirent& entry) {
        if (entry.d_name[0] == '.') return;
        QString name = kytdb::FolderHandle::TextOfName(entry.d_name);
        if (name.isEmpty()) {
            if (notText) *notText << kytdb::FolderHandle::ShownName(entry.d_name);
        } else if (!IsFolder(folderFd, entry)) {
            files << std::move(name);
        }
    });
    std::sort(files.begin(), files.end(), kytdb::CrewFolderListing::NameOrder);
    if (notText) std::sort(notText->begin(), notText->end(), kytdb::CrewFolderListing::NameOrder);
    return files;
}

// Halves go to the even number: 8 files give 12, 25, 38, 50, 62, 75, 88, 100.
int Percentage(qsizetype done, qsizetype count) {
    return static_cast<int>(kytdb::Rounding::HalfEven(static_cast<double>(done) / static_cast<double>(count) * 100.0));
}

// The crew member whose file it is: the name without its last extension.
QString StemOf(const QString& fileName) {
    return fileName.left(fileName.lastIndexOf(u'.'));
}

// Why a file of a crew member may not travel, or empty: a damaged file may not come into the data folder, and a
// logbook with entries only with the register of its aircraft.
QString ProblemOf(bool restoring, const QString& path, const QString& registerPath) {
    if (restoring) {
        const QString damaged = kytdb::CrewFileChecks::CrewFileProblem(path);
        if (!damaged.isEmpty()) return damaged;
    }
    if (!path.endsWith(kLogbookExtension, Qt::CaseInsensitive)) return {};
    return RestoreChange::LogbookProblem(path, registerPath);
}

// A run stopped by a failure brought nothing: the user reads that first, then what failed and why.
QString NotMadeText(bool restoring, const QString& reason) {
    return (restoring ? QStringLiteral("The restore was not made: ") : QStringLiteral("The backup was not made: ")) +
           reason;
}

// A run whose change stood though the disk reported an error as it was put on it: which run, into which folder, and
// what the disk said (the reason alone would not say what it was said of).
QString DiskReportedText(bool restoring, const QString& folder, const QString& reason) {
    return (restoring ? QStringLiteral("The restore into '") : QStringLiteral("The backup into '")) +
           QDir::toNativeSeparators(QDir::cleanPath(folder)) + QStringLiteral("' was made, but ") + reason +
           QStringLiteral(": its files there may not stay after a power cut.");
}

// Each name once, whatever its letter case, by a set of the names folded: Backup All names every crew member.
QStringList WithoutRepeats(const QStringList& names) {
    QStringList unique;
    QSet<QString> seen;
    seen.reserve(names.size());
    for (const QString& name : names) {
        const qsizetype before = seen.size();
        seen.insert(name.toCaseFolded());
        if (seen.size() != before) unique << name;
    }
    return unique;
}

}  // namespace

Archive::Archive(ArchiveObserver& observer, std::shared_ptr<const ArchiveDisks> disks)
    : m_observer(observer), m_disks(disks ? std::move(disks) : std::make_shared<ArchiveDisks>()) {}

Archive::~Archive() = default;

void Archive::ArchivePilots(int32_t eProcedure, const QStringList& colPilots) {
    // The crew members a run holds are let go however the run ends: the window may stay open long after.
    struct ReleaseCrewLocks {
        std::vector<std::unique_ptr<kytdb::CrewMemberLock>>& locks;
        ~ReleaseCrewLocks() { locks.clear(); }
    } release{m_crewLocks};
    DataPath = kytdb::Misc::EnsureTrailingBackslash(DataPath);
    ArchivePath = kytdb::Misc::EnsureTrailingBackslash(ArchivePath);
    if (!CheckPath(ArchivePath)) return;
    if (eProcedure != kytArchive && eProcedure != kytRestore) return;
    // A backup into the archive folder that a kill cut short is taken back before the folder is read or written.
    // One that cannot be taken back stops the run: the crew files it left there may be half of two backups.
    if (const QStringList left = kytdb::ChangeJournal::TakeBackInterrupted(ArchivePath); !left.isEmpty()) {
        m_observer.GeneralError(left.join(u'\n'));
        return;
    }
    m_restoring = eProcedure == kytRestore;
    m_source = m_restoring ? ArchivePath : DataPath;
    m_destination = m_restoring ? DataPath : ArchivePath;
    const QStringList carried = NamesCarried(colPilots);
    // Every name was left out before any lock: nothing is written, and the end names them.
    if (carried.isEmpty() && !m_leftOut.empty()) {
        if (AllCrew) LeaveOutUnlisted(carried);
        ReportCompletion();
        return;
    }
    const bool done = LockCrew(m_destination, carried) && Run(carried);
    // The working folder goes while the crew members are still held.
    m_change.reset();
    if (done) ReportCompletion();
}

void Archive::ReportCompletion() {
    std::vector<LeftOutCrewMember> leftOut = m_leftOut;
    leftOut.insert(leftOut.end(), m_otherSpellings.begin(), m_otherSpellings.end());
    // No list of crew members can give such a file's name: a run of every crew member names it, as the load does.
    if (AllCrew) {
        for (const QString& name : m_namesNotText)
            leftOut.push_back({name, QStringLiteral("its name is not UTF-8 text: no crew member's file")});
    }
    // What the disk reported once the run's change stood comes first: the files are there, the disk may not keep them.
    if (!m_diskReported.isEmpty()) m_observer.DiskReportedAnError(m_diskReported);
    // A run whose every question was answered No copied nothing: it says so, never that it succeeded.
    if (leftOut.empty() && m_keptByOwner.isEmpty()) {
        m_observer.CompletedSuccessfully();
    } else {
        m_observer.CompletedWithCrewLeftOut(leftOut, CrewCopied(), m_keptByOwner);
    }
}

QStringList Archive::BuildFileList(const QString& sourceFolder, const QStringList& colPilots) const {
    return BuildFileList(sourceFolder, colPilots, nullptr);
}

QStringList Archive::BuildFileList(const QString& sourceFolder, const QStringList& colPilots,
                                   QStringList* namesNotText) const {
    QStringList notText;
    const QStringList entries = FilesOf(sourceFolder, namesNotText ? &notText : nullptr);
    QSet<QString> listed;
    for (const QString& name : colPilots) listed.insert(name.toCaseFolded());
    QStringList files;
    for (const QString& extension : KindsCopied()) {
        for (const QString& name : entries) {
            if (!name.endsWith(extension, Qt::CaseInsensitive)) continue;
            const QString stem = name.left(name.size() - extension.size());
            // A file name from another folder builds a path in the data folder only when a crew member could have
            // it; "Admin" would replace the installation's own settings, its administrator password among them.
            if (listed.contains(stem.toCaseFolded()) && kytdb::Data::IsCrewMemberName(stem)) files << name;
        }
        for (const QString& name : notText) {
            if (name.endsWith(extension, Qt::CaseInsensitive) && !namesNotText->contains(name)) *namesNotText << name;
        }
    }
    for (const QString& name : entries) {
        if (IsRegister(name)) files << name;
    }
    return files;
}

QStringList Archive::CrewCopied() const {
    QStringList copied;
    QSet<QString> named;
    for (const KeptFile& file : m_kept) {
        if (file.crew.isEmpty() || named.contains(file.crew.toCaseFolded())) continue;
        named.insert(file.crew.toCaseFolded());
        copied << file.crew;
    }
    return copied;
}

bool Archive::CheckPath(const QString& folder) {
    const QFileInfo info(folder);
    if (info.isDir() && info.isReadable() && info.isExecutable()) return true;
    m_observer.FloppyDriveInaccessable();
    return false;
}

// Nothing lands before every question is answered and every disk is read: a Cancel, a failure or a kill up to then
// leaves the destination as it was, and the landing itself is taken back whole.
bool Archive::Run(const QStringList& colPilots) {
    if (const QString refused = DestinationRefusal(); !refused.isEmpty()) {
        m_observer.GeneralError(refused);
        return false;
    }
    if (!BeginJournal(colPilots)) return false;
    if (TransferFiles(colPilots) == Outcome::Stopped || !AskAboutRegister()) {
        StopChange(QString());
        return false;
    }
    return Land();
}

Archive::Outcome Archive::TransferFiles(const QStringList& colPilots) {
    if (AllCrew) LeaveOutUnlisted(colPilots);
    for (;;) {
        // The first pass lists nothing again: the names carried were taken from its listing.
        const QStringList files = m_firstListing ? *std::exchange(m_firstListing, std::nullopt)
                                                 : BuildFileList(m_source, colPilots, &m_namesNotText);
        if (!CheckPath(m_source) || !CheckPath(m_destination)) return Outcome::Stopped;
        if (!ListHasPilotFiles(files)) {
            m_observer.ErrorNoFiles();
            return Outcome::Stopped;
        }
        // Sets of disks are no longer written, but the mark of an old set on a volume's root is still honoured.
        const QString root = m_disks->RootOf(m_source);
        const bool moreDisks = QFileInfo(kytdb::PathLookup::Resolve(root, kMoreDisks)).isFile();
        if (KeepListedFiles(files, colPilots) == Outcome::Stopped) return Outcome::Stopped;
        if (!moreDisks || m_observer.FloppyInsertNext()) break;
    }
    LeaveOutIncompleteCrew();
    return Outcome::Completed;
}

// Each crew member of a pass's list with their files under one spelling of their name: the one the run was given
// where the folder has it, else the first the folder lists. Files under another spelling are named and stay.
std::vector<Archive::CrewFiles> Archive::CrewOf(const QStringList& files, const QStringList& colPilots) {
    std::vector<CrewFiles> crew;
    QHash<QString, qsizetype> byName;
    for (const QString& name : files) {
        if (IsRegister(name)) continue;
        const QString stem = StemOf(name);
        const QString key = stem.toCaseFolded();
        if (!byName.contains(key)) {
            byName.insert(key, static_cast<qsizetype>(crew.size()));
            crew.push_back({stem, {}});
        }
        CrewFiles& member = crew[static_cast<size_t>(byName.value(key))];
        if (member.crew != stem && colPilots.contains(stem) && !colPilots.contains(member.crew)) {
            for (const QString& other : member.names) NoteOtherSpelling(other, stem);
            member = {stem, {}};
        }
        if (member.crew == stem) {
            member.names << name;
        } else {
            NoteOtherSpelling(name, member.crew);
        }
    }
    return crew;
}

void Archive::NoteOtherSpelling(const QString& file, const QString& crew) {
    m_otherSpellings.push_back({StemOf(file), QStringLiteral("'") + file + QStringLiteral("' spells the name of '") +
                                                  crew + QStringLiteral("' otherwise and was left where it is")});
}

// Each crew member is asked about before their files are read, and their files are read with the register as one
// moment of the folder: no question falls between a logbook and the register its numbers name.
Archive::Outcome Archive::KeepListedFiles(const QStringList& files, const QStringList& colPilots) {
    QString registerName;
    for (const QString& name : files) {
        if (IsRegister(name)) registerName = name;
    }
    const ArchiveSourceReader reader(m_source, m_readHook);
    m_passKinds = KindsCopied();
    m_passRegister.reset();
    m_readWith.clear();
    m_reported.clear();
    // The first pass takes its crew members as the names carried were judged, their other spellings named then.
    const std::vector<CrewFiles> crew =
        m_firstCrew ? *std::exchange(m_firstCrew, std::nullopt) : CrewOf(files, colPilots);
    for (const CrewFiles& member : crew) {
        if (IsLeftOut(member.crew) || LeftOutAsDamaged(member.crew)) continue;
        const Outcome answer = AskAboutCrewMember(member.crew);
        if (answer == Outcome::Stopped) return answer;
        if (answer == Outcome::Skipped) continue;
        if (!KeepCrewMember(reader, member, registerName, files)) return Outcome::Stopped;
    }
    // The register changed while the crew members were read: those read with an older one are read again with
    // the one that lands, a few times at most.
    for (int reading = 1; reading < ArchiveSourceReader::kReadings; ++reading) {
        const std::vector<CrewFiles> stale = ReadWithOtherRegister(crew);
        if (stale.empty()) break;
        for (const CrewFiles& member : stale) {
            if (!KeepCrewMember(reader, member, registerName, files)) return Outcome::Stopped;
        }
    }
    for (const CrewFiles& member : ReadWithOtherRegister(crew))
        LeaveOut(member.crew, reader.ChangingText(registerName));
    return Outcome::Completed;
}

std::vector<Archive::CrewFiles> Archive::ReadWithOtherRegister(const std::vector<CrewFiles>& crew) const {
    std::vector<CrewFiles> stale;
    for (const CrewFiles& member : crew) {
        const auto read = m_readWith.constFind(member.crew.toCaseFolded());
        if (read != m_readWith.cend() && *read != m_passRegister) stale.push_back(member);
    }
    return stale;
}

// False stops the run; a crew member whose files may not travel is left out, and the run goes on.
bool Archive::KeepCrewMember(const ArchiveSourceReader& reader, const CrewFiles& member, const QString& registerName,
                             const QStringList& files) {
    QStringList names = member.names;
    if (!registerName.isEmpty()) names << registerName;
    for (const QString& name : names) {
        // Never read into memory: a file of a size no data file has, or anything but a file.
        const QString refused = kytdb::ForeignFile::Problem(m_source + name);
        if (refused.isEmpty()) continue;
        LeaveOut(member.crew, refused);
        return true;
    }
    const ArchiveSourceReader::Reading reading = reader.Read(member.crew, NamesToRead(member), registerName);
    if (!reading.problem.isEmpty()) {
        LeaveOut(member.crew, reading.problem);
        return true;
    }
    if (const QString swapped = JudgedAgain(member, reading); !swapped.isEmpty()) {
        LeaveOut(member.crew, swapped);
        return true;
    }
    if (const QString cut = SettingsCut(member.crew, reading); !cut.isEmpty()) {
        LeaveOut(member.crew, cut);
        return true;
    }
    qint64 size = reading.aircraft ? reading.aircraft->size() : 0;
    for (const auto& file : reading.files) size += file.second.size();
    if (static_cast<double>(m_keptBytes + size) > Room()) {
        m_observer.LocalDriveFull();
        return false;
    }
    const bool newRegister = reading.aircraft && (reading.aircraft != m_passRegister || !KeptRegister());
    if (newRegister) {
        if (!KeepOneFile(QString(), registerName, *reading.aircraft)) return false;
        m_passRegister = reading.aircraft;
    }
    for (const auto& [name, bytes] : reading.files) {
        if (!KeepOneFile(member.crew, name, bytes)) return false;
    }
    // One copy of the pass's register serves every crew member read with it.
    m_readWith.insert(member.crew.toCaseFolded(),
                      reading.aircraft == m_passRegister ? m_passRegister : reading.aircraft);
    const KeptFile* keptRegister = reading.aircraft ? KeptRegister() : nullptr;
    for (const auto& file : reading.files) {
        const KeptFile& kept = m_kept[static_cast<size_t>(m_keptIndex.value(file.first.toCaseFolded()))];
        const QString problem = ProblemOf(m_restoring, kept.path, keptRegister ? keptRegister->path : QString());
        if (problem.isEmpty()) continue;
        LeaveOut(member.crew, problem);
        return true;
    }
    for (const auto& file : reading.files) ReportKept(file.first, files);
    if (newRegister) ReportKept(registerName, files);
    return true;
}

// Of a backup: a settings file read shorter than any whole one, cut since the crew member was judged whole, never
// takes the place of the archive's copy. A restore's checks of what it read find it.
QString Archive::SettingsCut(const QString& crew, const ArchiveSourceReader::Reading& reading) const {
    if (m_restoring) return {};
    for (const auto& [name, bytes] : reading.files) {
        if (!name.endsWith(kytdb::SetupOptionsAll::ConfigExtension(), Qt::CaseInsensitive)) continue;
        const QString reason = kytdb::SetupOptionsAll::DamageOfLength(bytes.size());
        if (!reason.isEmpty()) return kytdb::DamagedCrewMember{crew, m_source + name, reason, false, {}, {}}.Cause();
    }
    return {};
}

// What the run judged before its locks is judged again, file by file, as it is read under them: each file read must
// be the one the judging looked at, by as many names (another file put in its place, or a second name given to it,
// as a link to another crew member's file would be, is not what was judged). A file that stood at no name then
// (another program was landing it as the source was listed) is judged now with the rest of its crew member's, and
// must be the one read. A name the run did not judge before its locks (a set of disks) is judged as it is read.
QString Archive::JudgedAgain(const CrewFiles& member, const ArchiveSourceReader::Reading& reading) {
    if (!m_judged.contains(member.crew.toCaseFolded())) return {};
    bool unjudged = false;
    if (QString swapped = NotAsJudged(reading, &unjudged); !swapped.isEmpty() || !unjudged) return swapped;
    if (QString problem = SourceProblem(member, QString()); !problem.isEmpty()) return problem;
    return NotAsJudged(reading, &unjudged);
}

// Why a file read is not the one judged; empty when each is, or stood at no name when judged (`unjudged` then).
QString Archive::NotAsJudged(const ArchiveSourceReader::Reading& reading, bool* unjudged) const {
    *unjudged = false;
    for (size_t i = 0; i < reading.files.size(); ++i) {
        const QString& name = reading.files[i].first;
        switch (m_judgedFiles.Of(name, reading.stamps[i])) {
            case JudgedFiles::Verdict::Judged:
                continue;
            case JudgedFiles::Verdict::Unjudged:
                *unjudged = true;
                continue;
            case JudgedFiles::Verdict::Replaced:
                break;
        }
        return QStringLiteral("the file '") + m_source + name +
               QStringLiteral(
                   "' was replaced, or given another name, after it was looked at before the run began; "
                   "run it again for them");
    }
    return {};
}

// The room for what the run keeps, asked of the system once a run: on the destination's disk, and on the disk of the
// change's working folder where that is another (a file kept there is then written again onto the destination's).
// What the run kept since counts against it.
double Archive::Room() {
    if (m_room) return *m_room;
    double room = m_disks->FreeBytes(m_destination);
    if (m_change && !m_change->KeepsOnFolderDisk())
        room = std::min(room, m_disks->FreeBytes(m_change->WorkingFolder()));
    m_room = room;
    return room;
}

// The listing of the source came before the crew member's locks, while another program may have been landing one of
// their files: each kind it did not find is looked for again, under the crew member's own spelling, as the reading
// looks at the rest.
QStringList Archive::NamesToRead(const CrewFiles& member) const {
    QStringList names;
    qsizetype next = 0;
    for (const QString& extension : m_passKinds) {
        // The listing gives a crew member's files in the order of the kinds: the next one is looked at first.
        if (next < member.names.size() && member.names[next].endsWith(extension, Qt::CaseInsensitive)) {
            names << member.names[next++];
            continue;
        }
        const auto listed = std::find_if(member.names.begin(), member.names.end(), [&](const QString& name) {
            return name.endsWith(extension, Qt::CaseInsensitive);
        });
        names << (listed != member.names.end() ? *listed : member.crew + extension);
    }
    return names;
}

// Told as each file is kept, after the question about its crew member, with the share of the pass's files kept so
// far (a file read again counts once).
void Archive::ReportKept(const QString& name, const QStringList& files) {
    if (!m_reported.contains(name.toCaseFolded())) m_reported.insert(name.toCaseFolded());
    m_observer.FileCopy(QStringLiteral("Copying file: ") + name,
                        Percentage(std::min(m_reported.size(), files.size()), files.size()));
}

bool Archive::IsLeftOut(const QString& crew) const {
    return std::any_of(m_leftOut.begin(), m_leftOut.end(), [&](const LeftOutCrewMember& left) {
        return left.pilot.compare(crew, Qt::CaseInsensitive) == 0;
    });
}

// A crew member the load would call damaged is left out of a backup before any question: their copy must never take
// the place of the archive's whole one, the last good copy there may be. What another program's restore or import of
// them shows for a moment (a file set aside) is looked at again once it lands, as a load does; still under way after
// the waits, they are left out for that change, not called damaged.
bool Archive::LeftOutAsDamaged(const QString& crew) {
    // A name judged before the locks is not looked at again: the bytes read are (SettingsCut).
    if (m_restoring || m_judged.contains(crew.toCaseFolded())) return false;
    bool changing = false;
    const auto damaged = kytdb::ChangeElsewhere::DamageOf(m_source, crew, &changing);
    if (changing) LeaveOut(crew, kytdb::ChangeElsewhere::LeftOutText());
    if (damaged) LeaveOut(crew, damaged->Cause());
    return changing || damaged;
}

// Files of one name in several spellings, of a name whose day file is no regular file, or of a name whose day file
// is gone, are opened by no load, so no list of crew members gives the name: a run of every crew member names them,
// as the load tells them, rather than passing over them without a word.
void Archive::LeaveOutUnlisted(const QStringList& colPilots) {
    const auto listing = kytdb::CrewFolderListing::Of(m_source, kytdb::Data::kMaxListedPilots);
    for (const kytdb::UnlistedCrew& unlisted : kytdb::UnlistedCrew::Of(listing, m_source, colPilots))
        LeaveOut(unlisted.Name, unlisted.Cause);
}

void Archive::LeaveOut(const QString& crew, const QString& reason) {
    m_leftOut.push_back({crew, reason});
    m_readWith.remove(crew.toCaseFolded());
    LeaveOutKept({crew.toCaseFolded()});
}

// One question for each crew member, whose answer covers every file of theirs on every disk: a crew member is
// never left with one folder's days and another's logbook.
Archive::Outcome Archive::AskAboutCrewMember(const QString& crew) {
    const QString key = crew.toCaseFolded();
    if (const auto asked = m_answers.constFind(key); asked != m_answers.cend()) return *asked;
    Outcome outcome = Outcome::Completed;
    // No restore replaces a folder or a link in a file's place: the user moves it out first, as the load told. The
    // files are looked at again, under the crew member's lock: what the user moved out since the load is gone.
    // Nor does it land one spelling of a name beside another, which no load would open.
    const auto damaged = m_restoring ? BackupAdvice::DamagedNow(crew) : std::nullopt;
    if (damaged && (damaged->InTheWay || !damaged->Spellings.isEmpty())) {
        QString reason = damaged->Text();
        if (reason.endsWith(u'.')) reason.chop(1);
        LeaveOut(crew, reason);
        m_answers.insert(key, Outcome::Skipped);
        return Outcome::Skipped;
    }
    if (Asks() && HasFilesInDestination(crew)) {
        const ArchiveObserver::OverwriteAnswer answer = m_observer.OverwriteCrewMember(crew, m_destination);
        if (answer == ArchiveObserver::kytCancel) return Outcome::Stopped;
        if (answer == ArchiveObserver::kytSkip) {
            outcome = Outcome::Skipped;
            m_keptByOwner << KeptText(crew, damaged.has_value());
        }
        m_overwriteAll = answer == ArchiveObserver::kytOverwriteAll;
    }
    m_answers.insert(key, outcome);
    return outcome;
}

QString Archive::KeptText(const QString& crew, bool damaged) const {
    if (!m_restoring) {
        return u'\'' + crew + QStringLiteral("' was kept as it is in '") +
               QDir::toNativeSeparators(QDir::cleanPath(m_destination)) + QStringLiteral("'.");
    }
    return RestoreChange::KeptText(crew, damaged);
}

bool Archive::HasFilesInDestination(const QString& crew) const {
    if (!m_change) return false;
    for (const QString& extension : KindsCopied()) {
        if (m_change->HeldAtBegin(crew + extension)) return true;
    }
    return false;
}

// The kinds of a crew member's files that the run carries, in the library's order.
QStringList Archive::KindsCopied() const {
    const kytdb::KytDatabase database;
    const auto fileTypes = database.FileTypes();
    const QString configExtension = database.Constants()->ConfigExtension();
    QStringList kinds;
    for (int16_t type = 1; type <= fileTypes->Count(); ++type) {
        const QString extension = fileTypes->Item(type);
        if (CopyConfigFile || extension.compare(configExtension, Qt::CaseInsensitive) != 0) kinds << extension;
    }
    return kinds;
}

// Two names of one file (letter case aside), or the same file on a later disk, are one file that lands once: the
// later takes the earlier's place.
bool Archive::KeepOneFile(const QString& crew, const QString& name, const QByteArray& bytes) {
    const QString key = name.toCaseFolded();
    QString error;
    const QString path = m_change ? m_change->Keep(name, bytes, &error) : QString();
    if (path.isEmpty()) {
        m_observer.GeneralError(NotMadeText(m_restoring, error));
        return false;
    }
    m_keptBytes += bytes.size();
    const KeptFile kept{crew, name, path, bytes.size()};
    if (const auto same = m_keptIndex.constFind(key); same != m_keptIndex.cend()) {
        KeptFile& earlier = m_kept[static_cast<size_t>(*same)];
        // Kept at the same path, the earlier copy is gone from the disk.
        if (earlier.path == path) m_keptBytes -= earlier.size;
        earlier = kept;
    } else {
        m_keptIndex.insert(key, static_cast<qsizetype>(m_kept.size()));
        m_kept.push_back(kept);
    }
    return true;
}

void Archive::LeaveOutIncompleteCrew() {
    const QStringList kinds = KindsCopied();
    QSet<QString> leaving;
    for (const LeftOutCrewMember& crewMember : m_leftOut) leaving.insert(crewMember.pilot.toCaseFolded());
    for (const KeptFile& file : m_kept) {
        if (file.crew.isEmpty() || leaving.contains(file.crew.toCaseFolded())) continue;
        for (const QString& extension : kinds) {
            if (m_keptIndex.contains((file.crew + extension).toCaseFolded())) continue;
            leaving.insert(file.crew.toCaseFolded());
            m_leftOut.push_back({file.crew, QStringLiteral("not all of its files are in the folder they come from ('") +
                                                file.crew + extension + QStringLiteral("' is missing)")});
            break;
        }
    }
    LeaveOutKept(leaving);
}

// `crew` by their case-folded names.
void Archive::LeaveOutKept(const QSet<QString>& crew) {
    std::erase_if(m_kept, [&](const KeptFile& file) { return crew.contains(file.crew.toCaseFolded()); });
    const bool anyCrew =
        std::any_of(m_kept.begin(), m_kept.end(), [](const KeptFile& file) { return !file.crew.isEmpty(); });
    if (!anyCrew) m_kept.clear();
    m_keptIndex.clear();
    for (qsizetype i = 0; i < static_cast<qsizetype>(m_kept.size()); ++i)
        m_keptIndex.insert(m_kept[i].name.toCaseFolded(), i);
}

// Of a backup into an archive folder whose register numbers every aircraft as the data folder's does, the owner is
// asked, as always, whether the register is replaced, so that an aircraft changed since the last backup comes too.
// The answer is only a wish: the registers are looked at again under the folder's lock.
bool Archive::AskAboutRegister() {
    const KeptFile* incoming = KeptRegister();
    if (m_restoring || !Asks() || !incoming) return true;
    const QString held = kytdb::PathLookup::Resolve(m_destination, kRegister);
    if (!QFileInfo::exists(held)) return true;
    try {
        if (!kytdb::RegisterMerge::KeepsEveryNumber(kytdb::AircraftRegister::ReadFile(held),
                                                    kytdb::RegisterMerge::ReadKept(incoming->path)))
            return true;
    } catch (const kytdb::KytError& failure) {
        m_observer.GeneralError(failure.Description());
        return false;
    }
    const ArchiveObserver::OverwriteAnswer answer = m_observer.OverwriteFile(held);
    m_keepRegister = answer == ArchiveObserver::kytSkip;
    return answer != ArchiveObserver::kytCancel;
}

// A destination this program may not write (a folder of another user, a read-only mount) or whose file system takes
// no locks gets nothing: refused with that reason before anything is asked or read.
QString Archive::DestinationRefusal() const {
    const int failure = kytdb::LockedWrites::FolderLockFailure(m_destination);
    if (failure == 0) return {};
    const QString folder = QDir::toNativeSeparators(QDir::cleanPath(m_destination));
    if (kytdb::Data::IsDataFolder(m_destination)) return kytdb::LockedWrites::ViewOnlyFolderText(folder, failure);
    if (kytdb::LockFile::RefusesLocks(failure)) {
        return u'\'' + folder + QStringLiteral("' is on a file system that does not take the locks Kyt needs (") +
               kytdb::ErrorDescriptions::SystemReason(failure) +
               QStringLiteral(
                   "), so nothing was copied into it. Choose a folder on a local disk, or on a network "
                   "share that carries locks.");
    }
    return u'\'' + folder + QStringLiteral("' may not be written by this user (") +
           kytdb::ErrorDescriptions::SystemReason(failure) +
           QStringLiteral("), so nothing was copied into it. Choose a folder you may write.");
}

// The names of the list the run may write, each once: a name a crew member could have (never "Admin", nor one too
// long or of characters no file name takes) whose files the source holds, none of them damaged there. A run takes
// locks, and so makes lock files, in the destination for these alone: a name left out for what stands in the source
// is judged and named before any lock is taken. A set of disks may bring a name's files on a later disk only, so its
// names are judged as each disk is read.
QStringList Archive::NamesCarried(const QStringList& colPilots) {
    QStringList valid;
    for (const QString& name : WithoutRepeats(colPilots)) {
        if (kytdb::Data::IsCrewMemberName(name)) valid << name;
    }
    if (QFileInfo(kytdb::PathLookup::Resolve(m_disks->RootOf(m_source), kMoreDisks)).isFile()) return valid;
    m_firstListing = BuildFileList(m_source, colPilots, &m_namesNotText);
    std::vector<CrewFiles> listed = CrewOf(*m_firstListing, colPilots);
    QHash<QString, size_t> byName;
    for (size_t i = 0; i < listed.size(); ++i) byName.insert(listed[i].crew.toCaseFolded(), i);
    // What stands at the register's name leaves out every crew member, whose logbook it would carry.
    QString registerProblem;
    for (const QString& name : *m_firstListing) {
        qint64 size = -1;
        if (IsRegister(name)) registerProblem = kytdb::ForeignFile::LookProblem(m_source + name, &size);
    }
    // A kind of file the listing did not find is looked at by its name: a folder there is listed as no file.
    m_passKinds = KindsCopied();
    QStringList carried;
    std::vector<bool> carries(listed.size(), false);
    for (const QString& name : valid) {
        const QString key = name.toCaseFolded();
        const auto found = byName.constFind(key);
        if (found == byName.cend()) continue;
        const CrewFiles& member = listed[*found];
        m_judged.insert(key);
        if (const QString problem = SourceProblem(member, registerProblem); !problem.isEmpty()) {
            LeaveOut(member.crew, problem);
            continue;
        }
        carries[*found] = true;
        carried << name;
    }
    // The first pass takes only the crew members carried.
    m_firstCrew.emplace();
    for (size_t i = 0; i < listed.size(); ++i) {
        if (carries[i]) {
            m_firstCrew->push_back(std::move(listed[i]));
        } else {
            for (const QString& file : std::as_const(listed[i].names)) m_firstListing->removeOne(file);
        }
    }
    return carried;
}

// Why the crew member may not come from the source as it stands, judged before any lock is taken; empty when they
// may. A backup leaves out a crew member the load would call damaged (beside another program's change of them,
// looked at again after the waits a load makes; still under way, left out for that change), and both runs one with a
// file that is no regular file of a data file's size, or, of a restore, whose look shows damage (their records are
// read once they are kept). The same looks are taken again as the files are read.
QString Archive::SourceProblem(const CrewFiles& member, const QString& registerProblem) {
    const QStringList names = NamesToRead(member);
    NoteJudged(names);
    if (!m_restoring) {
        bool changing = false;
        const auto damaged = kytdb::ChangeElsewhere::DamageOf(m_source, member.crew, &changing);
        if (changing) return kytdb::ChangeElsewhere::LeftOutText();
        if (damaged) return damaged->Cause();
    }
    for (const QString& name : names) {
        const QString path = m_source + name;
        qint64 size = -1;
        QString problem = m_restoring ? kytdb::CrewFileChecks::CrewFileLookProblem(path)
                                      : kytdb::ForeignFile::LookProblem(path, &size);
        if (!problem.isEmpty()) return problem;
    }
    return registerProblem;
}

// Each file of the crew member as the judging is about to look at it, before any look of the judging's own: a file
// put in its place at any moment after this is not the one noted, whatever the judging then saw.
void Archive::NoteJudged(const QStringList& names) {
    for (const QString& name : names) m_judgedFiles.Note(m_source, name);
}

// Files restored under another program that has the crew member open would be written over by its next save, or
// it would go on from days that are no longer there; and a change kept in a journal holds its crew members' locks
// in the folder it changes, so that the next load of that folder leaves it alone while it runs.
bool Archive::LockCrew(const QString& folder, const QStringList& colPilots) {
    // Looked at first: a name refused leaves no lock file made for the names before it.
    // A lock nobody could have (its file not made: a full disk, inodes run out) tells first that the run was not made.
    const auto refused = [&](const kytdb::CrewMemberLock& lock) {
        const QString cause = RefusedChange::HeldElsewhereText(lock, folder);
        m_observer.GeneralError(lock.Problem().isEmpty() ? cause : NotMadeText(m_restoring, cause));
        return false;
    };
    for (const QString& name : colPilots) {
        if (kytdb::CrewMemberLock look(folder, name); look.SeenHeldElsewhere()) return refused(look);
    }
    for (const QString& name : colPilots) {
        auto lock = std::make_unique<kytdb::CrewMemberLock>(folder, name);
        if (lock->HeldElsewhere()) {
            m_crewLocks.clear();
            return refused(*lock);
        }
        m_crewLocks.push_back(std::move(lock));
    }
    return true;
}

// Before anything is kept, every file of the crew members is noted, with whether it exists; the change of several
// crew members is one change. The register is noted when it is about to change, under the folder's lock. Without a
// name that a crew member could have, nothing is copied and nothing is noted.
bool Archive::BeginJournal(const QStringList& colPilots) {
    QStringList crew;
    for (const QString& name : WithoutRepeats(colPilots)) {
        if (kytdb::Data::IsCrewMemberName(name)) crew << name;
    }
    if (crew.isEmpty()) return true;
    m_change = std::make_unique<RestoreChange>(
        m_destination, crew, [this](Step step) { Reached(step); },
        m_restoring ? RestoreChange::Into::DataFolder : RestoreChange::Into::ArchiveFolder);
    const kytdb::ChangeOutcome begun = m_change->Begin({});
    if (begun.IsDone()) return true;
    StopChange(begun.Text());
    return false;
}

// From the look at the registers to the last file, the destination folder's lock is held: another program's backup
// or restore into the same folder lands wholly before or after this one, and the registers this one decided on
// are the ones it writes.
bool Archive::Land() {
    if (!m_change) return true;
    const kytdb::ChangeOutcome landed = m_kept.empty() ? m_change->Commit() : m_change->Land([this](QString* failure) {
        return LandRegister(failure) && LandCrewFiles(failure);
    });
    if (landed.IsDone()) {
        if (landed.HasText()) m_diskReported = DiskReportedText(m_restoring, m_destination, landed.Text());
        return true;
    }
    StopChange(landed.Text());
    return false;
}

// A logbook names its aircraft by their numbers in the register it came with: the incoming register is merged
// into the destination's and the kept logbooks renumbered to it, once, before they land. Only a backup into an
// archive folder whose register numbers every aircraft alike (of this data folder alone, or a new one) replaces it
// whole, unless its owner kept it. A restore brings only the aircraft that its logbooks name.
bool Archive::LandRegister(QString* error) {
    const KeptFile* incoming = KeptRegister();
    if (!incoming) {
        if (m_restoring) m_observer.Status(kNoRegister);
        return true;
    }
    if (m_restoring) {
        m_observer.Status(kIntegrating);
        return m_change->MergeNamedAircraft(incoming->path, KeptLogbooks(), error);
    }
    const QString held = kytdb::PathLookup::Resolve(m_destination, kRegister);
    if (!m_keepRegister && kytdb::RegisterMerge::KeepsEveryNumber(kytdb::AircraftRegister::ReadFile(held),
                                                                  kytdb::RegisterMerge::ReadKept(incoming->path)))
        return m_change->WriteKept(incoming->path, held, error);
    m_observer.Status(kIntegrating);
    return m_change->MergeRegisterInto(incoming->path, KeptLogbooks(), error);
}

bool Archive::LandCrewFiles(QString* error) {
    for (const KeptFile& file : m_kept) {
        if (file.crew.isEmpty()) continue;
        // An existing file of another letter case is the same file where the data came from: it is replaced.
        if (!m_change->WriteKept(file.path, m_change->PathOf(file.name), error)) return false;
    }
    return true;
}

const Archive::KeptFile* Archive::KeptRegister() const {
    for (const KeptFile& file : m_kept) {
        if (file.crew.isEmpty()) return &file;
    }
    return nullptr;
}

QStringList Archive::KeptLogbooks() const {
    QStringList logbooks;
    for (const KeptFile& file : m_kept) {
        if (!file.crew.isEmpty() && file.name.endsWith(kLogbookExtension, Qt::CaseInsensitive)) logbooks << file.path;
    }
    return logbooks;
}

void Archive::Reached(Step step) const {
    if (m_stepObserver) m_stepObserver(step);
}

// Puts the folder the change writes back as the change found it, and tells the observer why when the stop had not
// been told yet (an empty error) or the folder could not be put back whole.
void Archive::StopChange(const QString& error) {
    const QString stopped = error.isEmpty() ? error : NotMadeText(m_restoring, error);
    const QStringList told = m_change ? m_change->Stop(stopped) : QStringList{stopped};
    for (const QString& text : told) {
        if (!text.isEmpty()) m_observer.GeneralError(text);
    }
}

}  // namespace kyt
