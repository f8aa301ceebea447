// The first main window of a start: the program started as a user starts it on a crew member's file of the
// generated folder (a copy of it, with the agreement given), on settings, home and runtime folders of its own that
// hold nothing yet, until its main window is shown and closed again. Counts the replacements of the program's own
// settings file Kyt.ini that this start made (each a write of the whole file with its flushes) and the start's wall
// time; run under callgrind (KYT_FIRSTWINDOW_WRAP) it gives the instructions of the window's open.
//
//     kyt_firstwindow <kyt binary> [crew years]     (default 200 crew members x 1 year)
//
// KYT_FIRSTWINDOW_WRAP: a command the program is started under, split at spaces, e.g.
//     KYT_FIRSTWINDOW_WRAP="valgrind --tool=callgrind --callgrind-out-file=/tmp/first.out"
// KYT_FIRSTWINDOW_KEEP=1 keeps the run's folders and prints where they are.
//
// The program reports the window it showed and closes it at once (KYT_TEST_EXIT_WHEN=shown); any version of the
// program with that switch can be measured, so the same run compares builds of earlier commits.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/CrewFolderGenerator.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/LibraryServices.h"
#include "kytdb/records/UserLicenceAgreement.h"
#include "tests/support/ReplacementsOf.h"

namespace {

bool CopyFolder(const QString& from, const QString& to) {
    if (!QDir().mkpath(to)) return false;
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files | QDir::Hidden)) {
        if (!QFile::copy(source.filePath(name), QDir(to).filePath(name))) return false;
    }
    return true;
}

void Agree(const QString& folder) {
    kytdb::KytDatabase database;
    database.OpenDatabase(folder);
    if (!database.UserLicenceAgreement()->HasAgreed()) database.UserLicenceAgreement()->Agree();
    database.CloseDatabase();
}

QProcessEnvironment Environment(const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("HOME", home);
    environment.insert("XDG_DATA_HOME", home + "/share");
    environment.insert("XDG_CONFIG_HOME", home + "/config");
    environment.insert("XDG_RUNTIME_DIR", home + "/runtime");
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"}) environment.remove(name);
    environment.insert("KYT_TEST_EXIT_WHEN", "shown");
    return environment;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int crew = arguments.size() > 3 ? arguments[2].toInt() : 200;
    const int years = arguments.size() > 3 ? arguments[3].toInt() : 1;
    if ((arguments.size() != 2 && arguments.size() != 4) || crew < 1 || years < 1) {
        std::fprintf(stderr, "usage: kyt_firstwindow <kyt binary> [crew years]\n");
        return 2;
    }
    kytdb::LibraryServices::Install();
    const QString generated = kytbench::CrewFolderGenerator::Folder(crew, years);

    QTemporaryDir work(QDir::tempPath() + "/kyt-firstwindow-XXXXXX");
    work.setAutoRemove(qEnvironmentVariable("KYT_FIRSTWINDOW_KEEP") != "1");
    const QString home = work.path();
    const QString data = home + "/data/";
    for (const char* folder : {"share", "config", "runtime"}) QDir(home).mkdir(folder);
    QFile::setPermissions(home + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!CopyFolder(generated, data)) {
        std::fprintf(stderr, "kyt_firstwindow: cannot copy %s\n", qPrintable(generated));
        return 1;
    }
    Agree(data);

    kyttest::ReplacementsOf settingsWrites(home + "/config/Kyt", "Kyt.ini");
    QStringList command = qEnvironmentVariable("KYT_FIRSTWINDOW_WRAP").split(u' ', Qt::SkipEmptyParts);
    // The automatic backup of the closing is a measurement of its own (bench/transfer).
    command << arguments[1] << data + kytbench::CrewFolderGenerator::CrewName(0) + ".60D"
            << "-autobackupsdisabled";
    QProcess program;
    program.setProcessEnvironment(Environment(home));
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    program.start(command.takeFirst(), command);
    if (!program.waitForFinished(600000) || program.exitCode() != 0) {
        std::fprintf(stderr, "kyt_firstwindow: the program did not end cleanly\n");
        return 1;
    }
    const qint64 elapsed = clock.elapsed();
    const QString output = QString::fromUtf8(program.readAllStandardOutput()).trimmed();
    std::printf("%s\nKyt.ini replacements: %d\nwall time: %lld ms\n", qPrintable(output),
                settingsWrites.Watching() ? settingsWrites.Count() : -1, static_cast<long long>(elapsed));
    if (!work.autoRemove()) std::printf("folders kept in %s\n", qPrintable(home));
    return output.startsWith("shown: Kyt") ? 0 : 1;
}
