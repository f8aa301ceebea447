// Loads and refreshes of a small data folder in this process beside a second process that replaces one existing
// crew member, Dan, again and again on the roads that do it: a restore as the archive window runs it (his files but
// the settings kept and landed by a RestoreChange), File > Open of his files kept in another folder (all of them and
// the aircraft their logbook names, by the same change), and an import of a data package (PackageImport). Each load
// or refresh is counted by what it made of Dan: listed, damaged, left out and told (KytDatabase::PilotsBeingChanged),
// left out without a word, or failed. Not a benchmark and not a test: it runs for minutes (bench/README.md).
//
//   kyt_changeloads [loads]     (50,000 by default; the folders go to a fresh folder under TMPDIR)
//
// Exits 1 when any load failed, called Dan damaged, left him out without a word or lost another crew member.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#include "kyt/app/RestoreChange.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/EntryKind.h"
#include "kytdb/core/KytError.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "packageimport/PackageImport.h"
#include "platform/zip/ZipWriter.h"

namespace {

const QString kDan = QStringLiteral("Dan");
const QStringList kExtensions{".60A", ".60C", ".60D", ".60L", ".60R"};

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A folder whose crew members are made by the library, each with a password of the folder's own.
void MakeFolder(const QString& folder, const QStringList& crew, const QString& passwordEnding) {
    QDir().mkpath(folder);
    kytdb::KytDatabase database;
    database.OpenDatabase(folder);
    for (const QString& name : crew) {
        auto pilot = database.Pilots()->Add(name);
        pilot->setPassword(name + passwordEnding);
        pilot->Save();
    }
    database.CloseDatabase();
}

// The second program: one round of each road in turn, until the pipe says stop.
class Changer {
public:
    Changer(QString data, QString source, QString package)
        : m_data(std::move(data)), m_source(std::move(source)), m_package(std::move(package)) {}

    // Begins at the first byte on `fd` (the folders made) and ends at the second.
    int Run(int fd) {
        char byte = 0;
        if (::read(fd, &byte, 1) != 1) return 1;
        pollfd stop{fd, POLLIN, 0};
        for (int round = 0; ::poll(&stop, 1, 0) == 0; ++round) {
            const int road = round % 3;
            const bool done = road == 0 ? Restore() : road == 1 ? Import() : OpenOver();
            ++(done ? m_done : m_refused)[road];
        }
        std::printf("changes: restores %d, imports %d, File > Open %d (refused or failed: %d, %d, %d)\n", m_done[0],
                    m_done[1], m_done[2], m_refused[0], m_refused[1], m_refused[2]);
        if (!m_lastProblem.isEmpty()) std::printf("last refusal: %s\n", qPrintable(m_lastProblem));
        // The process ends with _exit, which flushes nothing.
        std::fflush(stdout);
        return 0;
    }

private:
    bool Restore() { return Bring(false); }
    bool OpenOver() { return Bring(true); }

    // Dan's files of the source folder kept and landed as one change under his lock; File > Open brings his settings
    // and the aircraft his logbook names too, a restore leaves his settings.
    bool Bring(bool open) {
        kytdb::CrewMemberLock lock(m_data, kDan);
        if (!lock.TryAcquire()) return Refused(lock.Problem());
        kyt::RestoreChange change(m_data, {kDan}, {});
        QString error;
        if (const kytdb::ChangeOutcome begun = change.Begin({}); begun.IsRefused()) return Refused(begun.Text());
        std::vector<std::pair<QString, QString>> kept;
        QString keptLogbook;
        for (const QString& extension : kExtensions) {
            if (!open && extension == QStringLiteral(".60C")) continue;
            const QString path = change.Keep(kDan + extension, ReadAll(m_source + kDan + extension), &error);
            if (path.isEmpty()) return Refused(error, &change);
            kept.emplace_back(path, change.PathOf(kDan + extension));
            if (extension == QStringLiteral(".60L")) keptLogbook = path;
        }
        QString keptRegister;
        if (open) {
            keptRegister = change.Keep(QStringLiteral("aircraft.dat"), ReadAll(m_source + "Aircraft.dat"), &error);
            if (keptRegister.isEmpty()) return Refused(error, &change);
        }
        const auto land = [&](QString* failure) {
            if (open && !change.MergeNamedAircraft(keptRegister, {keptLogbook}, failure)) return false;
            for (const auto& [from, to] : kept) {
                if (!change.WriteKept(from, to, failure)) return false;
            }
            return true;
        };
        if (const kytdb::ChangeOutcome landed = change.Land(land); landed.IsRefused())
            return Refused(landed.Text(), &change);
        return true;
    }

    bool Import() {
        kyt::packageimport::PackageImport import(m_data, m_package);
        if (!import.Read() || import.Import().IsRefused()) return Refused(import.Problem());
        return true;
    }

    bool Refused(const QString& problem, kyt::RestoreChange* change = nullptr) {
        if (change) change->Stop(problem);
        m_lastProblem = problem;
        return false;
    }

    QString m_data;
    QString m_source;
    QString m_package;
    int m_done[3] = {};
    int m_refused[3] = {};
    QString m_lastProblem;
};

// What the loads made of Dan and of the others.
struct Counts {
    long listed = 0;
    long damaged = 0;
    long told = 0;
    long silent = 0;
    long failed = 0;
    long othersLost = 0;
    QStringList samples;

    void Note(const QString& what) {
        if (samples.size() < 8) samples << what;
    }
    // Counts one load or refresh of `database`, `run` being the call that reads the folder.
    void Of(kytdb::KytDatabase& database, const std::function<void()>& run) {
        try {
            run();
        } catch (const kytdb::KytError& error) {
            ++failed;
            Note(QStringLiteral("failed: ") + error.Description());
            return;
        }
        const auto pilots = database.Pilots();
        if (!pilots->Exists(QStringLiteral("Ann")) || !pilots->Exists(QStringLiteral("Eve"))) {
            ++othersLost;
            Note(QStringLiteral("Ann or Eve not listed"));
        }
        if (pilots->Exists(kDan)) {
            ++listed;
        } else if (!database.DamagedPilots().isEmpty()) {
            ++damaged;
            Note(QStringLiteral("damaged: ") + database.DamagedPilots().join(u' '));
        } else if (!database.PilotsBeingChanged().isEmpty()) {
            ++told;
        } else {
            ++silent;
            Note(QStringLiteral("left out without a word"));
        }
    }
    void Print(const char* what) const {
        std::printf(
            "%s: Dan listed %ld, damaged %ld, left out and told %ld, left out without a word %ld, failed %ld, "
            "another crew member lost %ld\n",
            what, listed, damaged, told, silent, failed, othersLost);
    }
    bool Clean() const { return damaged == 0 && silent == 0 && failed == 0 && othersLost == 0; }
};

}  // namespace

int main(int argc, char** argv) {
    const long loads = argc > 1 ? std::atol(argv[1]) : 50000;
    QTemporaryDir work;
    if (!work.isValid() || loads <= 0) {
        std::fprintf(stderr, "usage: kyt_changeloads [loads]\n");
        return 2;
    }
    // Forked before the library has run anything (its worker threads would not be in the child).
    int go[2];
    if (::pipe(go) != 0) return 2;
    std::fflush(stdout);
    const QString data = work.path() + QStringLiteral("/data/");
    const QString source = work.path() + QStringLiteral("/source/");
    const QString package = work.path() + QStringLiteral("/Dan.kytp");
    const pid_t changer = fork();
    if (changer == 0) _exit(Changer(data, source, package).Run(go[0]));
    kytdb::SetupOptionsAll::SetPasswordHashCost(4);
    MakeFolder(data, {QStringLiteral("Ann"), kDan, QStringLiteral("Eve")}, QStringLiteral("-here"));
    MakeFolder(source, {kDan}, QStringLiteral("-there"));
    kyt::platform::ZipWriter writer(kytdb::EntryKind::OpenRegularAt);
    writer.ZipFileName = package;
    writer.BaseFolder = source;
    writer.AddFilePattern(source + QStringLiteral("Aircraft.dat"));
    for (const QString& extension : kExtensions) writer.AddFilePattern(source + kDan + extension);
    if (!writer.Run()) {
        std::fprintf(stderr, "no package: %s\n", qPrintable(writer.LastError()));
        ::kill(changer, SIGTERM);
        return 2;
    }
    if (::write(go[1], "g", 1) != 1) return 2;
    // Half are loads by a program that has read nothing yet (a thread of its own: the library's state is per
    // thread), half refreshes of one that shows the folder.
    Counts fresh;
    Counts refreshes;
    kytdb::KytDatabase viewer;
    viewer.OpenDatabase(data);
    for (long i = 1; i <= loads; ++i) {
        if (i % 2 == 0) {
            refreshes.Of(viewer, [&] { viewer.Refresh(); });
        } else {
            std::thread([&] {
                kytdb::KytDatabase loader;
                fresh.Of(loader, [&] { loader.OpenDatabase(data); });
                loader.CloseDatabase();
            }).join();
        }
        if (i % 5000 == 0) {
            std::printf("%ld loads\n", i);
            std::fflush(stdout);
        }
    }
    viewer.CloseDatabase();
    int status = 0;
    if (::write(go[1], "s", 1) != 1 || waitpid(changer, &status, 0) != changer) return 2;
    fresh.Print("loads");
    refreshes.Print("refreshes");
    for (const QString& sample : fresh.samples + refreshes.samples) std::printf("  %s\n", qPrintable(sample));
    return fresh.Clean() && refreshes.Clean() && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
