// Another user of a data folder that a group shares, for the tests that run it as such a user (under setpriv): it
// works on the folder with the usual umask (022) and says what it found on its standard output, a line for each fact.
//   seed <folder> <crew>...      makes the crew members, with a day's remark each
//   hold <folder> <crew>         holds the folder's lock and the crew member's, says "held", and keeps them until its
//                                standard input closes (or it is killed)
//   take <folder> <crew>         takes the crew member's lock and keeps it as hold does; says "held" or "refused"
//   rename-cut <folder> <a> <b>  renames a to b and is killed by itself half way
//   load <folder> <crew>...      opens the folder and says how long that took, the crew members it lists, the changes
//                                it left, whether it may take the first crew member's lock ("crew-lock") and each
//                                one's ("lock <crew>": taken, who holds it, or why no lock can be had), and the
//                                folder's
//   loads <crew,...> <folder>... does what load does in each folder in turn, in one program, each after a line
//                                "folder <folder>", and says "error <text>" for a folder that did not open
//   make <folder> <crew> <backups>  makes a crew member, a day and the backup folder, then holds as hold does
//   hold-save <folder> <crew>    opens the folder and holds the crew member as Kyt's main window does ("held" or
//                                "refused: <why>"); then, for each line "<day> <text>" it reads, saves the text as that
//                                day's remark and says "saved <text>" or "refused <text>: <why>"
//   stopped-save <folder> <crew> <call> <day> <text>  opens the folder and saves the remark as hold-save does,
//                                without holding the crew member before, so that the save takes their lock; stopped at
//                                that call of the system in its taking ("stopped") until it reads a line
//   view <folder> <rounds>       opens the folder and refreshes it that many times, as a window that only shows it;
//                                says "viewed <crew>,..." or "error <text>", after "refresh-error <text>" for each
//                                refresh that failed
//   remarks <folder> <crew> <day>...  says "remark <day> <text>" of each day
//   look <folder> <crew>         looks at the crew member's lock without taking it, every few milliseconds, until its
//                                standard input closes; says "looked <n>"
//   changes <folder> <crew>      opens the folder and tries each change of the crew member and of the shared files
//                                (remark, settings, aircraft, rename, delete), saying "<change> done" or
//                                "<change> refused <why>" of each
//   restore <folder> <source> <crew>  restores the crew member from the source folder into the open folder, as the
//                                archive window does, answering yes to each question; says "event <event>" of each
//   backup <folder> <target> <crew>  backs the crew member up from the folder into the target, as restore does
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "kyt/app/AutomaticBackupFolder.h"
#include "kyt/transfer/Archive.h"
#include "kyt/transfer/ArchiveDisks.h"
#include "kyt/transfer/ArchiveObserver.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytError.h"
#include "kytdb/data/Aircraft.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/folder/CrewFilesChange.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/LockFile.h"
#include "kytdb/folder/SharedFilesLock.h"
#include "kytdb/settings/PilotSettings.h"

namespace {

void Say(const QString& line) {
    std::fputs((line + u'\n').toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

void WaitForEndOfInput() {
    char byte = 0;
    while (std::fread(&byte, 1, 1, stdin) == 1) {
    }
}

// A day as the library counts them (an OLE date).
constexpr double kDay = 45000.0;

void AddCrew(kytdb::KytDatabase& database, const QString& name) {
    database.Pilots()->Add(name)->Save();
    database.Pilots()->Item(name)->Days()->Item(kDay)->setRemarks(QStringLiteral("Line check"));
}

int Hold(const QString& folder, const QString& crew) {
    kytdb::KytDatabase database;
    database.OpenDatabase(folder);
    kytdb::CrewMemberLock lock(folder, crew);
    const bool held = lock.TryAcquire();
    kytdb::SharedFilesLock shared(folder);
    Say(held ? QStringLiteral("held") : QStringLiteral("refused"));
    WaitForEndOfInput();
    return held ? 0 : 1;
}

int Take(const QString& folder, const QString& crew) {
    kytdb::CrewMemberLock lock(folder, crew);
    const bool held = lock.TryAcquire();
    Say(held ? QStringLiteral("held") : QStringLiteral("refused: ") + lock.HeldByText());
    WaitForEndOfInput();
    return held ? 0 : 1;
}

int RenameCut(const QString& folder, const QString& from, const QString& to) {
    kytdb::KytDatabase database;
    database.OpenDatabase(folder);
    kytdb::CrewMemberLock fromLock(folder, from);
    kytdb::CrewMemberLock toLock(folder, to);
    if (!fromLock.TryAcquire() || !toLock.TryAcquire()) return 4;
    int moved = 0;
    kytdb::CrewFilesChange::Rename(folder, from, to, [&](kytdb::CrewFilesChange::Step step) {
        if (step == kytdb::CrewFilesChange::Step::FileChanging && ++moved == 3) ::raise(SIGKILL);
    });
    return 3;
}

// Whether the lock can be taken, who holds it, or why no lock can be had there.
QString LockAnswer(kytdb::CrewMemberLock& lock) {
    if (lock.TryAcquire()) return QStringLiteral("taken");
    return lock.Problem().isEmpty() ? lock.HeldByText() : lock.Problem();
}

int Load(const QString& folder, const QStringList& crew) {
    QElapsedTimer timer;
    timer.start();
    kytdb::KytDatabase database;
    database.OpenDatabase(folder);
    Say(QStringLiteral("load-ms ") + QString::number(timer.elapsed()));
    QStringList crewListed;
    for (int32_t i = 1; i <= database.Pilots()->Count(); ++i) crewListed << database.Pilots()->Item(i)->Name();
    crewListed.sort();
    Say(QStringLiteral("crew ") + crewListed.join(u','));
    Say(QStringLiteral("left ") + database.InterruptedChangesLeft().join(u' '));
    for (const QString& name : crew) {
        kytdb::CrewMemberLock lock(folder, name);
        const QString answer = LockAnswer(lock);
        if (name == crew.first()) Say(QStringLiteral("crew-lock ") + answer);
        Say(QStringLiteral("lock ") + name + u' ' + answer);
    }
    timer.restart();
    try {
        const kytdb::SharedFilesLock shared(folder);
        Say(QStringLiteral("folder-lock taken"));
    } catch (const kytdb::KytError& error) {
        Say(QStringLiteral("folder-lock ") + error.Description());
    }
    Say(QStringLiteral("folder-lock-ms ") + QString::number(timer.elapsed()));
    database.CloseDatabase();
    return 0;
}

int LoadEach(const QStringList& crew, const QStringList& folders) {
    for (const QString& folder : folders) {
        Say(QStringLiteral("folder ") + folder);
        try {
            Load(folder, crew);
        } catch (const kytdb::KytError& error) {
            Say(QStringLiteral("error ") + error.Description());
        }
    }
    return 0;
}

std::string ReadLine() {
    std::string line;
    for (int c = std::fgetc(stdin); c != EOF && c != '\n'; c = std::fgetc(stdin)) line += static_cast<char>(c);
    return line;
}

// Saves the text as the remark of the day (days from kDay on).
void SaveRemark(kytdb::KytDatabase& database, const QString& crew, int day, const QString& text) {
    try {
        database.Pilots()->Item(crew)->Days()->Item(kDay + day)->setRemarks(text);
        Say(QStringLiteral("saved ") + text);
    } catch (const kytdb::KytError& error) {
        Say(QStringLiteral("refused ") + text + QStringLiteral(": ") + error.Description());
    }
}

void SaveRemarkOrThrow(kytdb::KytDatabase& database, const QString& crew) {
    database.Pilots()->Item(crew)->Days()->Item(kDay + 1)->setRemarks(QStringLiteral("changed"));
}

int HoldSave(const QString& folder, const QString& crew) {
    kytdb::KytDatabase database;
    database.OpenDatabase(folder);
    kytdb::CrewMemberLock lock(folder, crew);
    Say(lock.TryAcquire() ? QStringLiteral("held") : QStringLiteral("refused: ") + lock.RefusalText());
    for (std::string line = ReadLine(); !line.empty(); line = ReadLine()) {
        const QString text = QString::fromStdString(line);
        SaveRemark(database, crew, text.section(u' ', 0, 0).toInt(), text.section(u' ', 1));
    }
    return 0;
}

int StoppedSave(const QString& folder, const QString& crew, const QString& call, int day, const QString& text) {
    kytdb::KytDatabase database;
    database.OpenDatabase(folder);
    const std::string stopAt = call.toStdString();
    bool stopped = false;
    kytdb::LockFile::SetStepHook([&](const char* at) {
        if (stopped || stopAt != at) return 0;
        stopped = true;
        Say(QStringLiteral("stopped"));
        ReadLine();
        return 0;
    });
    SaveRemark(database, crew, day, text);
    return 0;
}

int View(const QString& folder, int rounds) {
    try {
        kytdb::KytDatabase database;
        database.OpenDatabase(folder);
        for (int round = 0; round < rounds; ++round) {
            try {
                database.Refresh();
            } catch (const kytdb::KytError& error) {
                Say(QStringLiteral("refresh-error ") + error.Description());
            }
            ::usleep(3000);
        }
        QStringList crew;
        for (int32_t i = 1; i <= database.Pilots()->Count(); ++i) crew << database.Pilots()->Item(i)->Name();
        Say(QStringLiteral("viewed ") + crew.join(u','));
    } catch (const kytdb::KytError& error) {
        Say(QStringLiteral("error ") + error.Description());
    }
    return 0;
}

int Remarks(const QString& folder, const QString& crew, const QStringList& days) {
    kytdb::KytDatabase database;
    database.OpenDatabase(folder);
    for (const QString& day : days) {
        Say(QStringLiteral("remark ") + day + u' ' +
            database.Pilots()->Item(crew)->Days()->Item(kDay + day.toInt())->Remarks());
    }
    return 0;
}

int Look(const QString& folder, const QString& crew) {
    ::fcntl(STDIN_FILENO, F_SETFL, ::fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    const QString path = kytdb::CrewMemberLock::PathOf(folder, crew);
    int looks = 0;
    for (char byte = 0; ::read(STDIN_FILENO, &byte, 1) != 0; ++looks) {
        kytdb::LockFile::Look(path);
        ::usleep(2000);
    }
    Say(QStringLiteral("looked ") + QString::number(looks));
    return 0;
}

void Try(const QString& change, const std::function<void()>& make) {
    try {
        make();
        Say(change + QStringLiteral(" done"));
    } catch (const kytdb::KytError& error) {
        Say(change + QStringLiteral(" refused ") + error.Description());
    }
}

int Changes(const QString& folder, const QString& crew) {
    kytdb::KytDatabase database;
    database.OpenDatabase(folder);
    Try(QStringLiteral("remark"), [&] { SaveRemarkOrThrow(database, crew); });
    Try(QStringLiteral("settings"), [&] { database.Pilots()->Item(crew)->Settings()->Save(); });
    Try(QStringLiteral("aircraft"), [&] {
        auto aircraft = database.Aircraft()->Add(QStringLiteral("VH-OUT"));
        aircraft->setTheType(QStringLiteral("C172"));
        aircraft->Save();
    });
    Try(QStringLiteral("rename"), [&] { database.Pilots()->Rename(crew, crew + QStringLiteral("x")); });
    Try(QStringLiteral("delete"), [&] { database.Pilots()->Delete(database.Pilots()->Item(crew)); });
    return 0;
}

// Every event of an archive run as a line, each question answered yes.
class SayingObserver : public kyt::ArchiveObserver {
public:
    void Status(const QString&) override {}
    OverwriteAnswer OverwriteFile(const QString&) override { return kytOverwriteAll; }
    OverwriteAnswer OverwriteCrewMember(const QString&, const QString&) override { return kytOverwriteAll; }
    void ErrorNoFiles() override { Say(QStringLiteral("event ErrorNoFiles")); }
    void GeneralError(const QString& text) override { Say(QStringLiteral("event GeneralError ") + text); }
    void FloppyDriveInaccessable() override { Say(QStringLiteral("event FloppyDriveInaccessable")); }
    bool FloppyInsertNext() override { return false; }
    void FileCopy(const QString&, int) override {}
    void LocalDriveFull() override { Say(QStringLiteral("event LocalDriveFull")); }
    void CompletedSuccessfully() override { Say(QStringLiteral("event CompletedSuccessfully")); }
    void CompletedWithCrewLeftOut(const std::vector<LeftOutCrewMember>& leftOut, const QStringList&,
                                  const QStringList&) override {
        QStringList lines;
        for (const LeftOutCrewMember& member : leftOut) lines << member.pilot + QStringLiteral(": ") + member.reason;
        Say(QStringLiteral("event LeftOut ") + lines.join(u'|'));
    }
};

int RunArchive(const QString& folder, const QString& other, const QString& crew, bool restoring) {
    kytdb::KytDatabase database;
    database.OpenDatabase(folder);
    SayingObserver observer;
    kyt::Archive archive(observer, std::make_shared<kyt::ArchiveDisks>());
    archive.DataPath = folder;
    archive.ArchivePath = other;
    archive.OverwriteFiles = true;
    archive.ArchivePilots(restoring ? kyt::Archive::kytRestore : kyt::Archive::kytArchive, {crew});
    return 0;
}

int Seed(const QString& folder, const QStringList& crew) {
    kytdb::KytDatabase database;
    database.OpenDatabase(folder);
    for (const QString& name : crew) AddCrew(database, name);
    database.CloseDatabase();
    return 0;
}

int Make(const QString& folder, const QString& crew, const QString& backups) {
    {
        kytdb::KytDatabase database;
        database.OpenDatabase(folder);
        AddCrew(database, crew);
        database.CloseDatabase();
    }
    QString failed;
    QString reason;
    if (!kyt::AutomaticBackupFolder::Make(backups, &failed, &reason)) Say(QStringLiteral("backups ") + reason);
    return Hold(folder, crew);
}

}  // namespace

int main(int argc, char** argv) {
    ::umask(022);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3) return 2;
    const QString& command = args[0];
    const QString& folder = args[1];
    try {
        if (command == QStringLiteral("seed")) return Seed(folder, args.mid(2));
        if (command == QStringLiteral("hold")) return Hold(folder, args[2]);
        if (command == QStringLiteral("take")) return Take(folder, args[2]);
        if (command == QStringLiteral("load")) return Load(folder, args.mid(2));
        if (command == QStringLiteral("loads")) return LoadEach(args[1].split(u','), args.mid(2));
        if (command == QStringLiteral("rename-cut") && args.size() == 4) return RenameCut(folder, args[2], args[3]);
        if (command == QStringLiteral("make") && args.size() == 4) return Make(folder, args[2], args[3]);
        if (command == QStringLiteral("hold-save")) return HoldSave(folder, args[2]);
        if (command == QStringLiteral("stopped-save") && args.size() == 6)
            return StoppedSave(folder, args[2], args[3], args[4].toInt(), args[5]);
        if (command == QStringLiteral("look")) return Look(folder, args[2]);
        if (command == QStringLiteral("view")) return View(folder, args[2].toInt());
        if (command == QStringLiteral("remarks")) return Remarks(folder, args[2], args.mid(3));
        if (command == QStringLiteral("changes")) return Changes(folder, args[2]);
        if (command == QStringLiteral("restore") && args.size() == 4) return RunArchive(folder, args[2], args[3], true);
        if (command == QStringLiteral("backup") && args.size() == 4) return RunArchive(folder, args[2], args[3], false);
    } catch (const kytdb::KytError& error) {
        Say(QStringLiteral("error ") + error.Description());
        return 5;
    }
    return 2;
}
