#include "fuzz/FolderHarness.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <map>
#include <memory>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/LibraryServices.h"
#include "kytdb/api/Notification.h"
#include "kytdb/api/NotificationCrewMember.h"
#include "kytdb/api/NotificationCrewMembers.h"
#include "kytdb/api/Notifications.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDayWarnings.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/api/PilotsSummaryItems.h"
#include "kytdb/core/CredentialManager.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/TimeOnOff.h"
#include "kytdb/data/Aircraft.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/AircraftTypeSet.h"
#include "kytdb/data/PilotAircraftType.h"
#include "kytdb/data/PilotAircraftTypeSet.h"
#include "kytdb/data/PilotExperience.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/settings/GlobalOptions.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/SummaryItemSetups.h"
#include "platform/credentials/InMemoryCredentialStore.h"
#include "tests/support/DutyDay.h"

namespace kytfuzz {
namespace {

using namespace kytdb;

const QString kCrew = QStringLiteral("Crew");
// 15 March 2023 and the days after it: fixed, so that the seed files are the same on every run.
constexpr double kFirstDay = 45000;

// In memory where the system offers it: every open syncs the files it rewrites, which on a disk costs more than
// the reading that is being tested.
QString TemporaryBase() {
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

const QString kRunPrefix = QStringLiteral("kytfuzz-");
// In each run folder: the process that made it, so that a later run knows whether it may go.
const QString kOwnerFile = QStringLiteral("owner");

// The run folders this process made, each with the process that made it: a child forked later inherits the list
// and must leave its parent's folders alone.
struct MadeFolder {
    pid_t maker;
    QString path;
};
std::vector<MadeFolder>& MadeFolders() {
    static auto* made = new std::vector<MadeFolder>;  // read by the exit handler, after static objects are gone
    return *made;
}

// libFuzzer ends by exit(), which runs this; a crash ends by _exit() and leaves the folder to the next run.
void RemoveMadeFolders() {
    for (const MadeFolder& folder : MadeFolders()) {
        if (folder.maker == ::getpid()) QDir(folder.path).removeRecursively();
    }
}

struct Folders {
    QString root;
    QString seed;
    QString work;
    std::map<QString, QByteArray> seedFiles;
};

Folders& TheFolders() {
    static Folders* folders = new Folders;  // kept to the end of the process: the fuzzer never returns
    return *folders;
}

// A read that the library may refuse with its own error; the refusal is part of the defined handling.
template <class F>
void Try(F&& read) {
    try {
        read();
    } catch (const KytError&) {
    }
}

void WriteSeedFolder(const QString& folder) {
    KytDatabase db;
    db.OpenDatabase(folder);
    const auto pilot = db.Pilots()->Add(kCrew);
    pilot->Save();
    kyttest::SaveDutyDay(pilot, kFirstDay, 800, 1630, 2.5f);
    kyttest::SaveDutyDay(pilot, kFirstDay + 1, 600, 1400, 0.0f);
    kyttest::SaveDutyDay(pilot, kFirstDay + 3, 2200, 400, 1.0f);
    pilot->Days()->Item(kFirstDay + 1)->setRemarks(QStringLiteral("Sim check"));

    auto aircraft = db.Aircraft()->Add(QStringLiteral("VH-ABC"));
    aircraft->setTheType(QStringLiteral("C172"));
    aircraft->Save();
    auto entry = pilot->Logbook()->Item(kFirstDay)->Add();
    entry->setAircraftID(aircraft->ID());
    entry->setDetails(QStringLiteral("YSSY-YSCB"));
    entry->Command()->setDay(1.5f);
    entry->Save();
    auto second = pilot->Logbook()->Item(kFirstDay + 1)->Add();
    second->setAircraftID(aircraft->ID());
    second->ICUS()->setNight(0.7f);
    second->Save();

    // Reading the types adds one for each type the logbook flew (C172): done here, so that reading the folder
    // later writes nothing.
    pilot->AircraftTypes()->Count();
    auto type = pilot->AircraftTypes()->Add();
    type->setTheType(QStringLiteral("B737"));
    type->setRemarks(QStringLiteral("line"));
    type->PastExperience()->SingleEngineCommand()->setDay(12.5f);
    type->Save();

    const auto notice = db.Notifications()->Add();
    notice->setTitle(QStringLiteral("Ops manual"));
    notice->setMemo(QStringLiteral("Please read"));
    notice->Save();
    notice->CrewMembers()->Item(pilot)->Accept();
    db.CloseDatabase();
}

void ReadDay(const std::shared_ptr<Pilot>& pilot, double date) {
    const auto day = pilot->Days()->Item(date);
    Try([&] { day->Hours(); });
    Try([&] { day->Remarks(); });
    Try([&] { day->Totals(); });
    Try([&] { day->Warnings()->Count(); });
    Try([&] {
        const auto logbookDay = pilot->Logbook()->Item(date);
        for (int16_t i = 1; i <= logbookDay->Count(); ++i) logbookDay->Item(i)->Details();
    });
}

// Every summary column of the crew member's latest day, as the crew list shows them.
void ReadSummary(const std::shared_ptr<Pilot>& pilot, const std::shared_ptr<SummaryItemSetups>& setups, double date) {
    const auto day = pilot->Days()->Item(date);
    const auto all = setups->All();
    for (const auto& setup : *all) Try([&] { day->SummaryItem(*setup); });
}

// The first and the last day held, by date: where odd dates and counts show.
std::vector<double> DaysToRead(const QString& name) {
    const auto byDate = Data::DayStoreOf(name).EntriesByDate();
    if (byDate.empty()) return {};
    return {static_cast<double>(byDate.front().day), static_cast<double>(byDate.back().day)};
}

void ReadPilot(KytDatabase& db, const std::shared_ptr<Pilot>& pilot) {
    Try([&] { pilot->Settings(); });
    Try([&] {
        const auto types = pilot->AircraftTypes();
        for (const auto& type : *types) type->Remarks();
    });
    Try([&] { pilot->Experience(kFirstDay + 10)->GrandTotalFlyingHours(); });
    Try([&] {
        const std::vector<double> days = DaysToRead(pilot->Name());
        for (double date : days) ReadDay(pilot, date);
        if (!days.empty()) ReadSummary(pilot, db.SummaryItemSetups(), days.back());
    });
    Try([&] {
        const auto notices = db.Notifications();
        notices->PendingAcceptanceForCrewMember(pilot);
        notices->AcceptedForCrewMember(pilot);
    });
}

}  // namespace

void ReadFolder(KytDatabase& db) {
    Try([&] { db.Options(); });
    Try([&] {
        const auto aircraft = db.Aircraft();
        for (const auto& one : *aircraft) one->Registration();
    });
    Try([&] {
        const auto types = db.AircraftTypes();
        for (int16_t i = 1; i <= types->Count(); ++i) types->Item(i)->TheType();
    });
    Try([&] {
        const auto notices = db.Notifications();
        notices->PendingAcceptance();
        notices->Accepted();
        notices->UniqueTitles();
        notices->UniqueDocumentLinks();
    });
    Try([&] {
        const auto all = db.Pilots()->All();
        db.PilotsSummaryItems(all)->All();
        for (const auto& pilot : *all) ReadPilot(db, pilot);
    });
}

namespace {

void ResetWorkFolder(FolderFile file, const QByteArray& bytes) {
    Folders& folders = TheFolders();
    QDir work(folders.work);
    for (const QString& name : work.entryList(QDir::Files | QDir::Hidden)) work.remove(name);
    for (const auto& [name, seedBytes] : folders.seedFiles) {
        QFile out(work.filePath(name));
        if (out.open(QIODevice::WriteOnly)) out.write(name == FileName(file) ? bytes : seedBytes);
    }
    // A file the seed folder does not hold yet.
    if (!folders.seedFiles.contains(FileName(file))) {
        QFile out(work.filePath(FileName(file)));
        if (out.open(QIODevice::WriteOnly)) out.write(bytes);
    }
}

}  // namespace

const std::vector<FolderFile>& AllFolderFiles() {
    static const std::vector<FolderFile> all{
        FolderFile::Day,           FolderFile::Remarks,       FolderFile::Logbook,
        FolderFile::Aircraft,      FolderFile::AircraftTypes, FolderFile::Settings,
        FolderFile::GlobalOptions, FolderFile::Notifications, FolderFile::NotificationCrew,
    };
    return all;
}

QString KindName(FolderFile file) {
    switch (file) {
        case FolderFile::Day:
            return QStringLiteral("day");
        case FolderFile::Remarks:
            return QStringLiteral("remarks");
        case FolderFile::Logbook:
            return QStringLiteral("logbook");
        case FolderFile::Aircraft:
            return QStringLiteral("aircraft");
        case FolderFile::AircraftTypes:
            return QStringLiteral("aircrafttypes");
        case FolderFile::Settings:
            return QStringLiteral("settings");
        case FolderFile::GlobalOptions:
            return QStringLiteral("globaloptions");
        case FolderFile::Notifications:
            return QStringLiteral("notifications");
        case FolderFile::NotificationCrew:
            return QStringLiteral("notificationcrew");
    }
    return {};
}

QString FileName(FolderFile file) {
    switch (file) {
        case FolderFile::Day:
            return kCrew + QStringLiteral(".60D");
        case FolderFile::Remarks:
            return kCrew + QStringLiteral(".60R");
        case FolderFile::Logbook:
            return kCrew + QStringLiteral(".60L");
        case FolderFile::Aircraft:
            return QStringLiteral("Aircraft.dat");
        case FolderFile::AircraftTypes:
            return kCrew + QStringLiteral(".60A");
        case FolderFile::Settings:
            return kCrew + QStringLiteral(".60C");
        case FolderFile::GlobalOptions:
            return QStringLiteral("GlobalOptions.dat");
        case FolderFile::Notifications:
            return QStringLiteral("Notifications.dat");
        case FolderFile::NotificationCrew:
            return QStringLiteral("NotificationsCrew.dat");
    }
    return {};
}

void Prepare() {
    Folders& folders = TheFolders();
    if (!folders.seed.isEmpty()) return;
    CredentialManager::SetStoreForTesting(std::make_shared<kyt::platform::InMemoryCredentialStore>());
    LibraryServices::Install();
    SetupOptionsAll::SetPasswordHashCost(4);
    folders.root = MakeRunFolder();
    QDir root(folders.root);
    root.mkdir(QStringLiteral("seed"));
    root.mkdir(QStringLiteral("work"));
    folders.seed = root.filePath(QStringLiteral("seed"));
    folders.work = root.filePath(QStringLiteral("work"));
    WriteSeedFolder(folders.seed);
    const QDir seed(folders.seed);
    for (const QString& name : seed.entryList(QDir::Files | QDir::Hidden)) {
        QFile in(seed.filePath(name));
        if (in.open(QIODevice::ReadOnly)) folders.seedFiles[name] = in.readAll();
    }
}

QByteArray SeedBytes(FolderFile file) {
    Prepare();
    const auto found = TheFolders().seedFiles.find(FileName(file));
    return found == TheFolders().seedFiles.end() ? QByteArray() : found->second;
}

const std::map<QString, QByteArray>& SeedFiles() {
    Prepare();
    return TheFolders().seedFiles;
}

OpenOutcome OpenWithFile(FolderFile file, const QByteArray& bytes) {
    Prepare();
    ResetWorkFolder(file, bytes);
    OpenOutcome outcome;
    try {
        KytDatabase db;
        db.OpenDatabase(TheFolders().work);
        outcome.opened = true;
        ReadFolder(db);
    } catch (const KytError& error) {
        outcome.error = error.Description();
    }
    return outcome;
}

QString MakeRunFolder() {
    RemoveFoldersOfEndedRuns();
    QTemporaryDir made(TemporaryBase() + u'/' + kRunPrefix + QStringLiteral("XXXXXX"));
    if (!made.isValid()) return {};
    made.setAutoRemove(false);
    QFile owner(QDir(made.path()).filePath(kOwnerFile));
    if (owner.open(QIODevice::WriteOnly)) owner.write(QByteArray::number(static_cast<qint64>(::getpid())));
    static pid_t registeredIn = 0;
    if (registeredIn != ::getpid()) {
        registeredIn = ::getpid();
        std::atexit(RemoveMadeFolders);
    }
    MadeFolders().push_back({::getpid(), made.path()});
    return made.path();
}

void RemoveFoldersOfEndedRuns() {
    const QDir base(TemporaryBase());
    for (const QFileInfo& entry : base.entryInfoList({kRunPrefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isSymLink() || entry.ownerId() != ::getuid()) continue;
        QFile owner(QDir(entry.filePath()).filePath(kOwnerFile));
        // A folder being made this moment has no owner yet, and one of an older harness never had one.
        if (!owner.open(QIODevice::ReadOnly)) continue;
        bool number = false;
        const qint64 maker = owner.readAll().toLongLong(&number);
        if (!number || maker <= 0 || ::kill(static_cast<pid_t>(maker), 0) == 0 || errno != ESRCH) continue;
        QDir(entry.filePath()).removeRecursively();
    }
}

QString WorkFolder() {
    Prepare();
    return TheFolders().work;
}

}  // namespace kytfuzz
