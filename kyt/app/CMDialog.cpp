#include "kyt/app/CMDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QPrinter>
#include <optional>
#include <utility>

#include "kyt/app/BackupAdvice.h"
#include "kyt/app/CopyFailure.h"
#include "kyt/app/CrewMoment.h"
#include "kyt/app/DocumentOpener.h"
#include "kyt/app/JudgedFiles.h"
#include "kyt/app/LibraryErrors.h"
#include "kyt/app/MKyt.h"
#include "kyt/app/Main_Interact.h"
#include "kyt/app/Main_module.h"
#include "kyt/app/Misc.h"
#include "kyt/app/RefusedChange.h"
#include "kyt/dialogs/Security.h"
#include "kyt/toolkit/ProgramInfo.h"
#include "kyt/toolkit/PromptService.h"
#include "kytdb/api/Administrator.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/EntryKind.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/PathLookup.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/CrewFileChecks.h"
#include "kytdb/data/Data.h"
#include "kytdb/data/NewCrewFiles.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/DamagedCrewMember.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/FileTypes.h"
#include "platform/zip/WholeFileReader.h"

namespace kyt::CMDialog {
namespace {

constexpr int kNameLength = 20;
const QString kRegister = QStringLiteral("Aircraft.dat");
const QString kLogbook = QStringLiteral(".60L");
const QString kDayFile = QStringLiteral(".60D");

using Copies = QList<std::pair<QString, QString>>;

std::function<void(RestoreChange::Step)>& StepObserver() {
    static std::function<void(RestoreChange::Step)> observer;
    return observer;
}

QString InDataFolder(const QString& fileName) {
    return QDir(Main_module::DataFolder()).filePath(fileName);
}

void ShowError(const QString& text) {
    Prompts().MsgBox(text, kytExclamation, QStringLiteral("Error"));
}

// A question about replacing a crew member answered No: File > Open copied nothing, and says so.
void TellKept(const QString& name, bool damaged) {
    Prompts().MsgBox(QStringLiteral("Nothing was copied: ") + RestoreChange::KeptText(name, damaged), kytInformation,
                     QStringLiteral("Open"));
}

// Replacing a crew member's records is for those who may open that crew member.
bool MayReplace(const std::shared_ptr<kytdb::Pilot>& pilot, const QString& folder) {
    const QString question = QStringLiteral("A crew member named '") + pilot->Name() +
                             QStringLiteral("' exists already. Replace that crew member's records with those from '") +
                             QDir::toNativeSeparators(folder) + QStringLiteral("'?");
    if (Prompts().MsgBox(question, kytYesNo | kytQuestion | kytDefaultButton2) != kytYes) {
        TellKept(pilot->Name(), false);
        return false;
    }
    return Security().Authorize(pilot, MKyt::GetDatabase().Administrator());
}

// A name that no crew member has is held as a new crew member's, and checked under its lock: of two programs
// bringing or making one name at once, the second is refused.
QString NewTargetName(const QString& name, std::unique_ptr<kytdb::CrewMemberLock>& lock) {
    const QString reason = MKyt::GetDatabase().Pilots()->NewNameIsValid(name);
    if (!reason.isEmpty()) {
        ShowError(reason);
        return QString();
    }
    lock = std::make_unique<kytdb::CrewMemberLock>(kytdb::Data::GetDataDirectory(), name);
    if (!LibraryErrors::Run([&] { kytdb::NewCrewFiles::Hold(*lock, name); })) return QString();
    return Main_Interact::AuthorizeAdministrator() ? name : QString();
}

// A damaged crew member's files are replaced as a restore replaces them: by the administrator, whom the question
// tells what is damaged, and never over an entry that is no file of theirs, which the user moves out first. The
// damage is looked at again under their lock: another program may have restored them since the load, and a whole
// crew member is replaced only with their own password. Empty, with no lock, when they are no longer damaged.
std::optional<QString> DamagedTargetName(const QString& storedName, const QString& folder,
                                         std::unique_ptr<kytdb::CrewMemberLock>& lock) {
    lock = std::make_unique<kytdb::CrewMemberLock>(kytdb::Data::GetDataDirectory(), storedName);
    if (lock->HeldElsewhere()) {
        Main_Interact::TellCrewMemberInUse(*lock);
        return QString();
    }
    const auto damaged = kytdb::DamagedCrewMember::Find(storedName);
    if (!damaged) {
        lock.reset();
        LibraryErrors::Run([] { MKyt::GetDatabase().Refresh(); });
        return std::nullopt;
    }
    if (damaged->InTheWay) {
        ShowError(damaged->Text());
        return QString();
    }
    const QString question = BackupAdvice::ReplaceDamagedQuestion(*damaged, folder);
    if (Prompts().MsgBox(question, kytYesNo | kytQuestion | kytDefaultButton2) != kytYes) {
        TellKept(storedName, true);
        return QString();
    }
    return Main_Interact::AuthorizeAdministrator() ? storedName : QString();
}

// The crew member's name for the files brought in, with its lock taken; empty when they may not come in. Files are
// replaced only under the crew member's lock, which is taken before anything is asked: another program that has
// the crew member open would write its own day over them next. A new name takes no files left by an earlier crew
// member, as a new crew member does not.
QString TargetName(const QString& name, const QString& folder, std::unique_ptr<kytdb::CrewMemberLock>& lock) {
    if (const kytdb::DamagedCrewMember* listed = kytdb::Data::FindDamagedPilot(name)) {
        // Files of one name in two spellings: which spelling the files would land under is the user's to settle.
        if (!listed->Spellings.isEmpty()) {
            ShowError(listed->Text());
            return QString();
        }
        const QString storedName = listed->Name;
        if (const auto target = DamagedTargetName(storedName, folder, lock)) return *target;
    }
    const auto pilots = MKyt::GetDatabase().Pilots();
    if (!pilots->Exists(name)) return NewTargetName(name, lock);
    // The files land under the crew member's own spelling, never beside theirs under the one the other folder has.
    const QString target = kytdb::Data::StoredPilotName(name);
    lock = std::make_unique<kytdb::CrewMemberLock>(kytdb::Data::GetDataDirectory(), target);
    if (lock->HeldElsewhere()) {
        Main_Interact::TellCrewMemberInUse(*lock);
        return QString();
    }
    // Their password is asked of the files under the lock, never of a crew member the list had before.
    if (!RefusedChange::StillAsRead(target, [&] { lock.reset(); })) return QString();
    return MayReplace(pilots->Item(target), folder) ? target : QString();
}

// The reason the files of a crew member may not come in, as the end of a sentence, or the empty text. Only files the
// library reads whole come in, and a logbook only with the register of its aircraft: a damaged file would open as
// an empty crew member and break every later reading of the folder, and a logbook without its register would read
// here as flights on other aircraft. `aircraft` and `logbook` need not exist.
QString TravelProblem(const QStringList& crewFiles, const QString& aircraft, const QString& logbook) {
    for (const QString& file : crewFiles) {
        if (QString problem = kytdb::CrewFileChecks::CrewFileProblem(file); !problem.isEmpty()) return problem;
    }
    QString problem = kytdb::CrewFileChecks::RegisterProblem(aircraft);
    if (problem.isEmpty()) problem = RestoreChange::LogbookProblem(logbook, aircraft);
    return problem;
}

void TellNotCopied(const QString& name, const QString& problem) {
    ShowError(QStringLiteral("The files of '") + name + QStringLiteral("' were not copied: ") + problem + u'.');
}

// Judges the files of the crew member in the other folder, and the register, by their paths, so that nothing is
// asked of the user about files that may not come; each file is noted first, so that what is read later is known
// as the file judged or another.
bool FilesTravel(const QString& folder, const QString& name, const QString& aircraft, JudgedFiles& judged) {
    const auto types = MKyt::GetDatabase().FileTypes();
    QStringList files;
    for (int16_t type = 1; type <= types->Count(); ++type) {
        judged.Note(folder, name + types->Item(type));
        files << QDir(folder).filePath(name + types->Item(type));
    }
    judged.Note(folder, QFileInfo(aircraft).fileName());
    const QString problem = TravelProblem(files, aircraft, kytdb::PathLookup::Resolve(folder, name + kLogbook));
    if (problem.isEmpty()) return true;
    TellNotCopied(name, problem);
    return false;
}

// A change that stopped is taken back; the user is told why once (an empty error: told already), after what was not
// done (`notDone`): the change's own words (its working folder, its journal) would not say.
bool StopBringing(RestoreChange& change, const QString& error, const QString& notDone) {
    const QStringList told = change.Stop(error);
    for (qsizetype i = 0; i < told.size(); ++i) ShowError(i == 0 && !error.isEmpty() ? notDone + told[i] : told[i]);
    return false;
}

// What a File > Open stopped did not do: the crew member of the data folder keeps their records, or the files of a
// new one did not come.
QString NotBroughtText(const QString& name, const QString& target) {
    const bool replacing =
        MKyt::GetDatabase().Pilots()->Exists(target) || kytdb::Data::FindDamagedPilot(target) != nullptr;
    return replacing ? QStringLiteral("The records of '") + target + QStringLiteral("' were not replaced: ")
                     : QStringLiteral("The files of '") + name + QStringLiteral("' were not copied: ");
}

// What File > Open brings, kept in the change's working folder until it lands: each file of the crew member with
// its place in the data folder, and the register of the folder it comes from, when it has one; with the name each
// kept file had there.
struct Brought {
    Copies files;
    QString aircraft;
    QStringList logbooks;
    QHash<QString, QString> sourceNames;
};

QString ReplacedText(const QString& file) {
    return QStringLiteral("the file '") + file +
           QStringLiteral("' was replaced, removed or given another name after it was looked at; try again");
}

// Keeps one file of the other folder as the reading brought it (empty bytes: it could not be read) in the change's
// working folder; empty when it could not, or when the file read is not the one judged (another file put in its place
// meanwhile, or a second name given to it), which the user is told.
QString KeepOne(RestoreChange& change, const CrewMoment::File* read, const QString& unread, const JudgedFiles& judged,
                const QString& crew, const std::pair<QString, QString>& copy) {
    const QString name = QFileInfo(copy.first).fileName();
    if (read && judged.Of(name, read->stamp) == JudgedFiles::Verdict::Replaced) {
        TellNotCopied(crew, ReplacedText(name));
        return QString();
    }
    // A file the reading stopped at, unread, is told with why it could not be read.
    QString error = read ? QString() : unread;
    const QString kept = read ? change.Keep(name.toCaseFolded(), read->bytes, &error) : QString();
    // What failed on the copy's way: the file's reading, the working folder's making, the kept copy's write or sync.
    if (kept.isEmpty()) CopyFailure::Tell(copy.first, copy.second, error);
    return kept;
}

// The file of that name the reading brought; none where it stopped at it, unread.
const CrewMoment::File* ReadFile(const CrewMoment::Reading& reading, const QString& name) {
    for (const CrewMoment::File& file : reading.files) {
        if (file.name == name) return &file;
    }
    return nullptr;
}

// A file judged that is gone when the files are read: what was judged with it (a logbook with its register) is no
// longer what would come.
bool StillThere(const JudgedFiles& judged, const QString& crew, const QString& name) {
    if (!judged.Stood(name)) return true;
    TellNotCopied(crew, ReplacedText(name));
    return false;
}

// Keeps every file of the crew member that the other folder holds, and its register, read as of one moment of that
// folder (CrewMoment: another program may be saving the crew member there, holding them open). Nothing of the data
// folder is written yet, so that every file is read before the folder's lock is taken.
bool KeepBrought(RestoreChange& change, const QString& folder, const QString& name, const QString& target,
                 const JudgedFiles& judged, Brought& brought) {
    const platform::WholeFileReader source(folder, kytdb::EntryKind::OpenRegularAt);
    const auto types = MKyt::GetDatabase().FileTypes();
    const QString aircraft = QFileInfo(kytdb::PathLookup::Resolve(folder, kRegister)).fileName();
    QStringList names;
    for (int16_t type = 1; type <= types->Count(); ++type) names << name + types->Item(type);
    const CrewMoment::Reading reading = CrewMoment(source, folder).Read(name, names + QStringList{aircraft});
    if (reading.changing) {
        TellNotCopied(
            name, reading.cutShort ? CrewMoment::CutShortText(name, folder) : CrewMoment::ChangingText(name, folder));
        return false;
    }
    for (int16_t type = 1; type <= types->Count(); ++type) {
        const QString file = name + types->Item(type);
        if (reading.missing.contains(file)) {
            if (!StillThere(judged, name, file)) return false;
            continue;
        }
        // A file of the crew member's spelt in other letter case is replaced, never joined by a second.
        const QString destination = change.PathOf(target + types->Item(type));
        const QString kept = KeepOne(change, ReadFile(reading, file), reading.problem, judged, name,
                                     {QDir(folder).filePath(file), destination});
        if (kept.isEmpty()) return false;
        brought.files.append({kept, destination});
        brought.sourceNames.insert(kept, file);
        if (types->Item(type).compare(kLogbook, Qt::CaseInsensitive) == 0) brought.logbooks << kept;
    }
    if (reading.missing.contains(aircraft)) return StillThere(judged, name, aircraft);
    brought.aircraft = KeepOne(change, ReadFile(reading, aircraft), reading.problem, judged, name,
                               {QDir(folder).filePath(aircraft), InDataFolder(kRegister)});
    brought.sourceNames.insert(brought.aircraft, aircraft);
    return !brought.aircraft.isEmpty();
}

// What was kept is judged as the files were, so that the bytes that land are the ones judged, whatever a file the
// judging looked at held meanwhile (rewritten in place, on a share whose times cannot show it). A file is named as
// the other folder names it.
bool KeptTravel(const QString& name, const Brought& brought) {
    QStringList files;
    for (const auto& file : brought.files) files << file.first;
    QString problem = TravelProblem(files, brought.aircraft, brought.logbooks.value(0));
    if (problem.isEmpty()) return true;
    for (auto kept = brought.sourceNames.cbegin(); kept != brought.sourceNames.cend(); ++kept)
        problem.replace(u'\'' + QFileInfo(kept.key()).fileName() + u'\'', u'\'' + kept.value() + u'\'');
    TellNotCopied(name, problem);
    return false;
}

// Under the data folder's lock: only the aircraft that the crew member's logbook names join the register, the
// logbook kept is renumbered to it once, then the files land.
bool LandBrought(RestoreChange& change, const Brought& brought, QString* error) {
    if (!brought.aircraft.isEmpty() && !change.MergeNamedAircraft(brought.aircraft, brought.logbooks, error))
        return false;
    for (const auto& [kept, destination] : brought.files) {
        if (!change.WriteKept(kept, destination, error)) return false;
    }
    return true;
}

// Brings the crew member's files of the other folder in with the aircraft its logbook names, as one change that a
// failure or a kill takes back whole. The lock is let go on return, after the change's folder is gone and before
// the crew member opens.
bool BringIntoDataFolder(const QFileInfo& file, const QString& name) {
    if (!RefusedChange::MayGoOn({}, QStringLiteral("Open"))) return false;
    const QString folder = file.absolutePath();
    const QString aircraft = kytdb::PathLookup::Resolve(folder, kRegister);
    JudgedFiles judged;
    if (!FilesTravel(folder, name, aircraft, judged)) return false;
    std::unique_ptr<kytdb::CrewMemberLock> lock;
    const QString target = TargetName(name, folder, lock);
    if (target.isEmpty()) return false;
    const QString notDone = NotBroughtText(name, target);
    RestoreChange change(kytdb::Data::GetDataDirectory(), {target}, StepObserver());
    if (const kytdb::ChangeOutcome begun = change.Begin({}); begun.IsRefused())
        return StopBringing(change, begun.Text(), notDone);
    Brought brought;
    if (!KeepBrought(change, folder, name, target, judged, brought) || !KeptTravel(name, brought))
        return StopBringing(change, QString(), notDone);
    const kytdb::ChangeOutcome outcome =
        change.Land([&](QString* failure) { return LandBrought(change, brought, failure); });
    if (outcome.IsRefused()) return StopBringing(change, outcome.Text(), notDone);
    // The file is named as it landed: under the crew member's own spelling where they were here already.
    const QString landedName = QFileInfo(change.PathOf(target + kDayFile)).fileName();
    // Done, and what the disk reported once the copy stood is told with it.
    const QString diskReported = outcome.HasText() ? QStringLiteral("\n") + outcome.Text() : QString();
    Prompts().MsgBox(QStringLiteral("The file: ") + landedName + QStringLiteral(" has been copied to: ") +
                         QDir::toNativeSeparators(QDir(Main_module::DataFolder()).path() + u'/') +
                         QStringLiteral("\nThis copied file will be used instead, in the future.") + diskReported,
                     outcome.HasText() ? kytExclamation : kytInformation, QStringLiteral("Copying"));
    return true;
}

// Asks for the copy's name until one is given that a new crew member may take, or none. A name refused for what
// it is (too long, taken, reserved, files left under it) is offered again as typed, for the user to change; one
// that is no file name at all, the open crew member's name.
QString AskNewName(const QString& openName) {
    QString offered = openName;
    for (;;) {
        const QString answer =
            Prompts()
                .InputBox(QStringLiteral("Enter the New Pilot Name:"), QStringLiteral("Save As"), offered)
                .value_or(QString());
        if (answer.isEmpty()) return QString();
        offered = answer;
        // A name too long is told, never cut without a word: that would make a crew member of a name the user never
        // typed.
        if (answer.size() > kNameLength) {
            ShowError(MKyt::GetDatabase().Pilots()->NewNameIsValid(answer));
            continue;
        }
        if (!IsValidFileName(answer)) {
            ShowError(QStringLiteral("Not a valid filename: ") + answer +
                      QStringLiteral("\nDo not include the path and/or extension."));
            offered = openName;
            continue;
        }
        if (MKyt::PilotAlreadyExists(answer)) continue;
        if (const QString reason = MKyt::GetDatabase().Pilots()->NewNameIsValid(answer); !reason.isEmpty()) {
            ShowError(reason);
            continue;
        }
        if (Main_Interact::NoFilesLeftUnder(answer)) return answer;
    }
}

}  // namespace

void SetOpenStepObserver(std::function<void(RestoreChange::Step)> observer) {
    StepObserver() = std::move(observer);
}

bool IsValidFileName(const QString& name) {
    static const QString kRefused = QStringLiteral("\\/:*?<>|\"");
    if (name.trimmed().isEmpty()) return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) { return kRefused.contains(c); });
}

bool ShowPrinterDialog(QWidget* owner) {
    if (!Misc::IsPrinterInstalled()) return false;
    QPrinter printer;
    return Prompts().PrintDialog(printer, owner, QStringLiteral("Printer Setup"));
}

void OpenPilotFile(QWidget* owner, const QString& openName, bool usedAdminPassword, const PilotOpener& open) {
    const QString path = Prompts().GetOpenFileName(owner, QStringLiteral("Open"), Main_module::DataFolder(),
                                                   QStringLiteral("Kyt - Ver 6.5+ (*.60D)"));
    if (path.isEmpty()) return;
    const QFileInfo file(path);
    QString name = file.completeBaseName();
    if (!kytdb::Data::IsDataFolder(file.absolutePath())) {
        if (!BringIntoDataFolder(file, name)) return;
        name = kytdb::Data::StoredPilotName(name);
    } else if (name.compare(openName, Qt::CaseInsensitive) == 0) {
        return;
    } else if (const QString damaged = BackupAdvice::DamagedText(name); !damaged.isEmpty()) {
        // Opened by nobody: the load's text, with where a whole copy of them is.
        ShowError(damaged);
        return;
    }
    open(name, usedAdminPassword, true);
}

void SavePilotAs(QWidget*, const QString& openName, const PilotOpener& open) {
    if (!Main_Interact::AuthorizeAdministrator()) return;
    // No name is asked for a copy that cannot be made.
    if (!RefusedChange::MayGoOn({}, QStringLiteral("Save As"))) return;
    const QString answer = AskNewName(openName);
    if (!answer.isEmpty()) CopyPilotFiles(openName, answer, open);
}

bool CopyPilotFiles(const QString& openName, const QString& newName, const PilotOpener& open) {
    auto& database = MKyt::GetDatabase();
    const auto types = database.FileTypes();
    bool complete = true;
    for (int16_t type = 1; complete && type <= types->Count(); ++type)
        complete = QFileInfo(InDataFolder(openName + types->Item(type))).isFile();
    // The library makes the copy as it makes a new crew member: whole or not at all, under the new name's lock. A
    // copy it refuses is told by its reason alone: nothing was copied.
    const bool copied = complete && LibraryErrors::Run([&] { kytdb::Data::CopyPilot(openName, newName); });
    if (!copied) LibraryErrors::Run([&] { database.Refresh(); });
    const bool opened = open(copied ? newName : openName, false, false);
    if (!complete || (copied && !opened))
        Prompts().MsgBox(QStringLiteral("The copied pilot could not be opened"), kytCritical, QStringLiteral("Error"));
    return copied;
}

void ShowHelp(QWidget* owner, bool) {
    // The pages are bundled with the program, never taken from the data folder, which others may write.
    const QString pages = ProgramInfo::HelpFileName().replace(QStringLiteral(".hlp"), QStringLiteral(".html"));
    DocumentOpener::OpenDocument(owner, Main_module::ProgramFolder() + QStringLiteral("help/") + pages);
}

}  // namespace kyt::CMDialog
