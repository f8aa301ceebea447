// A data folder on a Windows-like file server reached through smbnetfs (as GNOME's SMB mount reaches one): every road
// of the library works there as on a local disk, and where the server refuses a step, the text names why.
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <thread>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytError.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/settings/GlobalOptions.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "tests/support/DutyDay.h"
#include "tests/support/SmbShare.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

constexpr double kDay = 46000.0;

// Every file of the served folder, as the server's own disk holds it: what a road left behind shows there.
QStringList ServedFiles(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A day, settings, a logbook entry and the folder's options, saved through `kyt`.
void SaveEverything(KytDatabase& kyt, const QString& name) {
    const auto pilot = kyt.Pilots()->Item(name);
    kyttest::SaveDutyDay(pilot, kDay, 800, 1600, 5.5f);
    pilot->Days()->Item(kDay)->setRemarks(QStringLiteral("remark"));
    const auto settings = pilot->Settings();
    settings->setEmailAddress(name + QStringLiteral("@example.com"));
    settings->Save();
    const auto entry = pilot->Logbook()->Item(kDay + 1)->Add();
    entry->setDetails(QStringLiteral("entry"));
    entry->Command()->setDay(1.5f);
    entry->Save();
    const auto options = kyt.Options();
    options->setSMTPServer(QStringLiteral("mail.example.com"));
    options->Save();
}

// What a fresh program reads of the crew member SaveEverything saved.
void ExpectSaved(const QString& folder, const QString& name, const QString& savedAs) {
    std::thread([&] {
        KytDatabase fresh;
        fresh.OpenDatabase(folder);
        EXPECT_EQ(fresh.DamagedPilots(), QStringList());
        const auto pilot = fresh.Pilots()->Item(name);
        EXPECT_FLOAT_EQ(pilot->Days()->Item(kDay)->Hours()->FlightTime(), 5.5f);
        EXPECT_FLOAT_EQ(pilot->Days()->Item(kDay + 1)->Hours()->FlightTime(), 1.5f);
        EXPECT_EQ(pilot->Days()->Item(kDay)->Remarks(), "remark");
        EXPECT_EQ(pilot->Settings()->EmailAddress(), savedAs + QStringLiteral("@example.com"));
        EXPECT_EQ(fresh.Options()->SMTPServer(), "mail.example.com");
        fresh.CloseDatabase();
    }).join();
}

}  // namespace

// Made, opened, saved to, renamed in and deleted from through the share, and a folder made on the server's own disk
// then used through it: the same files as on a local disk, and nothing of the library's own left behind.
TEST(SmbShareTest, AFolderIsMadeAndUsedThroughTheShareAsOnALocalDisk) {
    const kyttest::SmbShare share;
    if (!share.Why().isEmpty()) GTEST_SKIP() << share.Why().toStdString();
    const QString made = share.Path() + QStringLiteral("/made");
    const QString onServer = share.ServedFolder() + QStringLiteral("/onserver");
    ASSERT_TRUE(QDir().mkpath(made));
    ASSERT_TRUE(QDir().mkpath(onServer));
    std::thread([&] {
        KytDatabase local;
        local.OpenDatabase(onServer);
        local.Pilots()->Add(QStringLiteral("Cat"))->Save();
        local.CloseDatabase();
    }).join();

    for (const QString& folder : {made, share.Path() + QStringLiteral("/onserver")}) {
        SCOPED_TRACE(folder.toStdString());
        KytDatabase kyt;
        kyt.OpenDatabase(folder);
        // The share keeps the locks taken through it on this computer, and the user is told so.
        EXPECT_NE(kyt.LocalLocksWarning(), "");
        kyt.Pilots()->Add(QStringLiteral("Ann"))->Save();
        // Held as the main window holds the crew member it shows: the lock file stays open through every save.
        CrewMemberLock shown(folder, QStringLiteral("Ann"));
        ASSERT_TRUE(shown.TryAcquire()) << shown.RefusalText().toStdString();
        SaveEverything(kyt, QStringLiteral("Ann"));
        kyt.Pilots()->Rename(QStringLiteral("Ann"), QStringLiteral("Zed"));
        EXPECT_EQ(shown.Name(), "Zed");
        shown.Release();
        kyt.Pilots()->Add(QStringLiteral("Bob"))->Save();
        EXPECT_TRUE(kyt.Pilots()->Delete(kyt.Pilots()->Item(QStringLiteral("Bob"))));
        kyt.CloseDatabase();
        ExpectSaved(folder, QStringLiteral("Zed"), QStringLiteral("Ann"));
    }
    const QStringList left = ServedFiles(share.ServedFolder() + QStringLiteral("/made"));
    for (const QString& file : left) {
        EXPECT_FALSE(file.startsWith(QStringLiteral("Ann")) || file.startsWith(QStringLiteral("Bob")) ||
                     file.startsWith(QStringLiteral(".kyt-save")))
            << file.toStdString();
    }
    EXPECT_TRUE(left.contains(QStringLiteral("Zed.60D")));
}

// A file that another program holds open cannot be replaced on such a share: the save is refused, the file keeps its
// bytes, and the text says that the file is open elsewhere, not that its permissions are wrong.
TEST(SmbShareTest, ASaveOverAFileOpenElsewhereIsRefusedWithThatReason) {
    const kyttest::SmbShare share;
    if (!share.Why().isEmpty()) GTEST_SKIP() << share.Why().toStdString();
    const QString folder = share.Path() + QStringLiteral("/open");
    ASSERT_TRUE(QDir().mkpath(folder));
    KytDatabase kyt;
    kyt.OpenDatabase(folder);
    kyt.Pilots()->Add(QStringLiteral("Ann"))->Save();
    const QString settingsFile = folder + QStringLiteral("/Ann.60C");
    const QByteArray before = Bytes(settingsFile);
    const int held = ::open(QFile::encodeName(settingsFile).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    const auto settings = kyt.Pilots()->Item(QStringLiteral("Ann"))->Settings();
    settings->setEmailAddress(QStringLiteral("ann@example.com"));
    try {
        settings->Save();
        ADD_FAILURE() << "saved over a file open elsewhere";
    } catch (const KytError& error) {
        const QString text = error.Description();
        EXPECT_TRUE(text.contains(QStringLiteral("open in another program"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("permissions"))) << text.toStdString();
        EXPECT_TRUE(text.contains(settingsFile)) << text.toStdString();
    }
    ::close(held);
    EXPECT_EQ(Bytes(settingsFile), before);
    settings->Save();
    kyt.CloseDatabase();
}

// A delete of a crew member whose day file another program holds open is refused, and taken back before the user is
// told: every file of theirs stays and no working folder is left, so that no later open deletes them, neither through
// the share once the file is let go nor on the server's own disk while it is held, and a day saved after the refusal
// lands with the rest.
TEST(SmbShareTest, ADeleteRefusedForAFileOpenElsewhereIsTakenBackAndNeverFinishedLater) {
    const kyttest::SmbShare share;
    if (!share.Why().isEmpty()) GTEST_SKIP() << share.Why().toStdString();
    const QString folder = share.Path() + QStringLiteral("/held");
    const QString served = share.ServedFolder() + QStringLiteral("/held");
    ASSERT_TRUE(QDir().mkpath(folder));
    KytDatabase kyt;
    kyt.OpenDatabase(folder);
    kyt.Pilots()->Add(QStringLiteral("Ann"))->Save();
    // The lock files a change takes stay once made: only the rest counts.
    const auto files = [&] {
        QStringList found = ServedFiles(served);
        found.removeIf([](const QString& name) { return name.endsWith(QStringLiteral("lock")); });
        return found;
    };
    const QStringList before = files();
    const int held = ::open(QFile::encodeName(folder + QStringLiteral("/Ann.60D")).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    try {
        kyt.Pilots()->Delete(kyt.Pilots()->Item(QStringLiteral("Ann")));
        ADD_FAILURE() << "deleted a crew member whose day file is open elsewhere";
    } catch (const KytError& error) {
        const QString text = error.Description();
        EXPECT_TRUE(text.startsWith(QStringLiteral("'Ann' was not deleted: the file 'Ann.60D'"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("open in another program"))) << text.toStdString();
    }
    EXPECT_EQ(files(), before);
    const auto opensWithAnn = [](const QString& at) {
        std::thread([&] {
            KytDatabase other;
            other.OpenDatabase(at);
            EXPECT_TRUE(other.Pilots()->Exists(QStringLiteral("Ann")));
            EXPECT_EQ(other.InterruptedChangesLeft(), QStringList());
            other.CloseDatabase();
        }).join();
    };
    opensWithAnn(served);
    ::close(held);
    opensWithAnn(folder);
    kyttest::SaveDutyDay(kyt.Pilots()->Item(QStringLiteral("Ann")), kDay, 800, 1600, 5.5f);
    const auto settings = kyt.Pilots()->Item(QStringLiteral("Ann"))->Settings();
    settings->setEmailAddress(QStringLiteral("ann@example.com"));
    settings->Save();
    kyt.CloseDatabase();
    EXPECT_EQ(files(), before);
}
