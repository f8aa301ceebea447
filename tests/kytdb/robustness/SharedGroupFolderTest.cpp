// A data folder that a group shares, worked on by real users of the group (each with umask 022 and a group of its
// own beside the shared one), one after another and at once: what one user's program makes, or leaves when it is
// killed, the others can use.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/SharedFilesLock.h"
#include "tests/support/TestSupport.h"

namespace {

using kyttest::Said;

constexpr gid_t kSharedGroup = 61000;
const QString kAnn = QStringLiteral("Ann");

// A user with a group of its own as its first group, a member of the shared group but for the outsider.
struct GroupUser {
    uid_t uid;
    gid_t ownGroup;
    bool member = true;
};
constexpr GroupUser kUserA{61001, 61101};
constexpr GroupUser kUserB{61002, 61102};
constexpr GroupUser kUserC{61003, 61103};
constexpr GroupUser kOutsider{61004, 61104, false};

// The helper program run as the user.
class AsUser {
public:
    AsUser(const GroupUser& user, const QString& home, const QStringList& args) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(
            QStringLiteral("setpriv"),
            QStringList{QStringLiteral("--reuid=%1").arg(user.uid), QStringLiteral("--regid=%1").arg(user.ownGroup),
                        user.member ? QStringLiteral("--groups=%1,%2").arg(kSharedGroup).arg(user.ownGroup)
                                    : QStringLiteral("--groups=%1").arg(user.ownGroup),
                        QStringLiteral("--inh-caps=-all"), QStringLiteral(KYT_SHARED_FOLDER_USER)} +
                args);
    }
    ~AsUser() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.closeWriteChannel();
        m_process.waitForFinished(30000);
    }
    AsUser(const AsUser&) = delete;
    AsUser& operator=(const AsUser&) = delete;

    void Write(const QString& line) {
        m_process.write((line + u'\n').toLocal8Bit());
        m_process.waitForBytesWritten(30000);
    }
    // The next line it says, without its end.
    QString Line() {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(30000)) {
        }
        return QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    // Everything it says until it ends, a line for each.
    QStringList Lines() {
        m_process.closeWriteChannel();
        m_process.waitForFinished(60000);
        return QString::fromLocal8Bit(m_process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    void Kill() {
        m_process.kill();
        m_process.waitForFinished(30000);
    }
    // After Lines: how it ended (setpriv's 126 or 127 where the helper could not be run).
    int ExitCode() const { return m_process.exitCode(); }

private:
    QProcess m_process;
};

struct Entry {
    QString path;
    mode_t mode;
    gid_t group;
};

// Everything under the folder, its links too, as the system gives it.
std::vector<Entry> Entries(const QString& folder) {
    std::vector<Entry> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0)
            entries.push_back({QDir(folder).relativeFilePath(path), info.st_mode, info.st_gid});
    }
    return entries;
}

std::string Describe(const Entry& entry) {
    return entry.path.toStdString() + " " + QString::number(entry.mode & 07777, 8).toStdString() + " group " +
           std::to_string(entry.group);
}

// What a user is told of a lock file that only its owner, the user, may open.
QString NotOpenable(const QString& lockPath, const GroupUser& owner) {
    return QStringLiteral("the lock file '") + lockPath +
           QStringLiteral("' may not be opened by this user (Permission denied): whoever may write it (its owner '") +
           QString::number(owner.uid) +
           QStringLiteral(
               "'), or the folder's owner, can give the folder's group read and write access to it (chmod "
               "g+rw); a program of its owner gives it back when it next takes the lock");
}

class SharedGroupFolder : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "Needs root, to run the helper as users of one group";
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            GTEST_SKIP() << "Needs setpriv (util-linux), to run the helper as users of one group";
        ASSERT_TRUE(base.isValid());
        // The users reach the folder through the test's own; their home is a folder they may all write.
        ::chmod(QFile::encodeName(base.path()).constData(), 0755);
        home = base.filePath(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkdir(home));
        ::chmod(QFile::encodeName(home).constData(), 01777);
        AsUser usage(kUserA, home, {});
        usage.Lines();
        if (usage.ExitCode() != 2)
            GTEST_SKIP() << "The helper cannot be run by another user (is the build folder private?)";
        data = SharedFolder(QStringLiteral("data"), 02775);
    }

    // A folder of the shared group, with the mode.
    QString SharedFolder(const QString& name, mode_t mode, uid_t owner = 0) {
        const QString path = base.filePath(name);
        EXPECT_TRUE(QDir().mkdir(path));
        EXPECT_EQ(::chown(QFile::encodeName(path).constData(), owner, kSharedGroup), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        return path;
    }

    QStringList Run(const GroupUser& user, const QStringList& args) { return AsUser(user, home, args).Lines(); }

    // User A's program, killed while it holds the folder's lock and Ann's.
    void KilledHoldingAnn() {
        AsUser holder(kUserA, home, {QStringLiteral("hold"), data, kAnn});
        ASSERT_EQ(holder.Line(), QStringLiteral("held"));
        holder.Kill();
        ASSERT_TRUE(QFileInfo::exists(QDir(data).filePath(kytdb::CrewMemberLock::FileName(kAnn))));
        ASSERT_TRUE(QFileInfo::exists(QDir(data).filePath(kytdb::SharedFilesLock::FileName())));
    }

    QTemporaryDir base;
    QString home;
    QString data;
};

// By the same user and by another member of the group, in a folder of the group alone, with the sticky bit or not.
TEST_F(SharedGroupFolder, AKilledUsersLocksAreTakenAtOnceByTheSameUserAndByAnother) {
    for (const mode_t mode : {02775, 02770, 03770}) {
        data = SharedFolder(QStringLiteral("killed-%1").arg(mode, 0, 8), mode);
        Run(kUserA, {QStringLiteral("seed"), data, kAnn});
        for (const GroupUser& taker : {kUserA, kUserB}) {
            SCOPED_TRACE(QStringLiteral("%1 taken by %2").arg(mode, 0, 8).arg(taker.uid).toStdString());
            KilledHoldingAnn();
            const QStringList load = Run(taker, {QStringLiteral("load"), data, kAnn});
            EXPECT_LT(Said(load, QStringLiteral("load-ms")).toInt(), 3000) << load.join(u'\n').toStdString();
            EXPECT_EQ(Said(load, QStringLiteral("crew")), kAnn);
            EXPECT_EQ(Said(load, QStringLiteral("crew-lock")), QStringLiteral("taken"));
            EXPECT_EQ(Said(load, QStringLiteral("folder-lock")), QStringLiteral("taken"));
            EXPECT_LT(Said(load, QStringLiteral("folder-lock-ms")).toInt(), 3000);
        }
    }
}

// A program stopped at each call of the system in its taking of a crew member's lock (for as long as the test likes),
// while a second program, of the same user or of another member of the group, takes the crew member, as Kyt's main
// window does, and saves, and a third looks at the lock all along: the two never hold the crew member at once, and
// no save either acknowledged is lost.
TEST_F(SharedGroupFolder, AHolderStoppedAtAnyCallOfItsTakingNeverHoldsBesideAnother) {
    for (const mode_t mode : {02770, 03770}) {
        data = SharedFolder(QStringLiteral("stopped-%1").arg(mode, 0, 8), mode);
        Run(kUserA, {QStringLiteral("seed"), data, kAnn});
        int day = 0;
        for (const GroupUser& second : {kUserA, kUserB}) {
            for (const char* call : {"look-old", "open", "fstat", "lock", "write"}) {
                SCOPED_TRACE(QStringLiteral("%1, second program of %2, stopped at %3")
                                 .arg(mode, 0, 8)
                                 .arg(second.uid)
                                 .arg(QString::fromLatin1(call))
                                 .toStdString());
                day += 3;
                const QString tag = QString::fromLatin1(call);
                AsUser looker(kUserC, home, {QStringLiteral("look"), data, kAnn});
                AsUser first(kUserA, home,
                             {QStringLiteral("stopped-save"), data, kAnn, tag, QString::number(day),
                              QStringLiteral("first-") + tag});
                ASSERT_EQ(first.Line(), QStringLiteral("stopped"));
                AsUser other(second, home, {QStringLiteral("hold-save"), data, kAnn});
                const QString otherHeld = other.Line();
                other.Write(QStringLiteral("%1 second-%2").arg(day + 1).arg(tag));
                const QString otherFirst = other.Line();
                first.Write(QString());
                const QString firstSaved = first.Line();
                other.Write(QStringLiteral("%1 second2-%2").arg(day + 2).arg(tag));
                const QString otherSecond = other.Line();
                const QStringList said{otherHeld, otherFirst, firstSaved, otherSecond};
                EXPECT_FALSE(otherHeld == QStringLiteral("held") && firstSaved.startsWith(QStringLiteral("saved")))
                    << said.join(u'\n').toStdString();
                const QStringList remarks = Run(kUserC, {QStringLiteral("remarks"), data, kAnn, QString::number(day),
                                                         QString::number(day + 1), QString::number(day + 2)});
                for (const QString& line : said) {
                    if (!line.startsWith(QStringLiteral("saved "))) continue;
                    EXPECT_TRUE(remarks.filter(QStringLiteral(" ") + line.mid(6)).size() == 1)
                        << line.toStdString() << " lost: " << remarks.join(u'\n').toStdString();
                }
            }
        }
    }
}

// Lock files as earlier versions left them, of any contents (a holder named, none, one of before the computer last
// started, a removal lock beside it): each is a lock file, taken by taking its lock. One that only its maker may write
// cannot be taken by another user: it is named, with what to do.
TEST_F(SharedGroupFolder, ALockFileOfAnEarlierVersionIsTakenWhateverItSays) {
    const QByteArray earlier = "4242\nkyt\nothercomputer\nmachine-id\nboot-id\n";
    Run(kUserA, {QStringLiteral("seed"), data, kAnn});
    for (const QByteArray& contents : {earlier, QByteArray(), QByteArray("1\nkyt\n"), QByteArray("\0\xff", 2)}) {
        for (const bool withRemovalLock : {false, true}) {
            SCOPED_TRACE(contents.toHex().toStdString() + (withRemovalLock ? " with a removal lock" : ""));
            KilledHoldingAnn();
            for (const QString& name : {kytdb::CrewMemberLock::FileName(kAnn), kytdb::SharedFilesLock::FileName()}) {
                const QString path = QDir(data).filePath(name);
                kyttest::WriteAll(path, contents);
                if (withRemovalLock) kyttest::WriteAll(path + QStringLiteral(".rmlock"), earlier);
            }
            const QStringList load = Run(kUserB, {QStringLiteral("load"), data, kAnn});
            EXPECT_EQ(Said(load, QStringLiteral("crew-lock")), QStringLiteral("taken"))
                << load.join(u'\n').toStdString();
            EXPECT_EQ(Said(load, QStringLiteral("folder-lock")), QStringLiteral("taken"));
            EXPECT_LT(
                Said(load, QStringLiteral("load-ms")).toInt() + Said(load, QStringLiteral("folder-lock-ms")).toInt(),
                3000);
        }
    }
    const QString crewLock = QDir(data).filePath(kytdb::CrewMemberLock::FileName(kAnn));
    ::chown(QFile::encodeName(crewLock).constData(), kUserA.uid, kSharedGroup);
    ::chmod(QFile::encodeName(crewLock).constData(), 0644);
    const QStringList load = Run(kUserB, {QStringLiteral("load"), data, kAnn});
    EXPECT_EQ(Said(load, QStringLiteral("crew-lock")), NotOpenable(crewLock, kUserA)) << load.join(u'\n').toStdString();
}

// Each change of the crew member and of the shared files, as another member of the group or a user outside it
// tries it: what each refusal says. A lock file that only its owner may open (its maker killed before it gave the
// group its access, or a umask that keeps the group out) is told as such, with what to do, never as in use by
// nobody known; and its owner's next taking gives the group its access back. A user outside the folder's group
// meets the reason why the folder is only viewed on every road at once, while the shared files' lock is held by
// another program, without waiting for it.
TEST_F(SharedGroupFolder, EachRefusalNamesItsTrueCauseAndALockFileHeals) {
    Run(kUserA, {QStringLiteral("seed"), data, kAnn});
    const QString crewLock = QDir(data).filePath(kytdb::CrewMemberLock::FileName(kAnn));
    const QString folderLock = QDir(data).filePath(kytdb::SharedFilesLock::FileName());
    const QStringList changes{"remark", "settings", "aircraft", "rename", "delete"};
    const struct {
        const char* what;
        GroupUser user;
        mode_t lockMode;
        QString told;
    } cases[] = {
        {"a lock file only its owner may open", kUserB, 0600, NotOpenable(crewLock, kUserA)},
        {"a user outside the group", kOutsider, 0660, QStringLiteral("open for viewing only")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = kyttest::TreeBytes(data, false);
        AsUser other(kUserA, home, {QStringLiteral("hold"), data, QStringLiteral("Bob")});
        ASSERT_EQ(other.Line(), QStringLiteral("held"));
        // After the holder's taking, which gives the group its access back.
        for (const QString& lock : {crewLock, folderLock}) ::chmod(QFile::encodeName(lock).constData(), c.lockMode);
        const QStringList said = Run(c.user, {QStringLiteral("changes"), data, kAnn});
        for (const QString& change : changes) {
            const QString answer = Said(said, change);
            EXPECT_TRUE(answer.startsWith(QStringLiteral("refused ")) && !answer.contains(QStringLiteral("unknown")) &&
                        !answer.contains(QStringLiteral("busy")))
                << change.toStdString() << ": " << answer.toStdString();
            EXPECT_TRUE(answer.contains(
                c.lockMode == 0600 && change == QStringLiteral("aircraft") ? NotOpenable(folderLock, kUserA) : c.told))
                << change.toStdString() << ": " << answer.toStdString();
        }
        // Kyt's main window opens a crew member for viewing where the lock tells a cause rather than a holder.
        const QStringList load = Run(c.user, {QStringLiteral("load"), data, kAnn});
        const QString crewLockAnswer = Said(load, QStringLiteral("crew-lock"));
        EXPECT_TRUE(c.user.member ? crewLockAnswer == NotOpenable(crewLock, kUserA)
                                  : crewLockAnswer.contains(QStringLiteral("may not write the folder")))
            << crewLockAnswer.toStdString();
        EXPECT_EQ(kyttest::TreeBytes(data, false), before);
    }
    // Ann's owner takes her lock, and the folder's, and gives the group its access back.
    ::chmod(QFile::encodeName(crewLock).constData(), 0600);
    ::chmod(QFile::encodeName(folderLock).constData(), 0600);
    AsUser(kUserA, home, {QStringLiteral("hold"), data, kAnn}).Lines();
    for (const QString& lock : {crewLock, folderLock}) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(lock).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0660, 0660u) << lock.toStdString();
    }
    const QStringList said = Run(kUserB, {QStringLiteral("changes"), data, kAnn});
    for (const char* change : {"remark", "settings", "aircraft"})
        EXPECT_EQ(Said(said, QLatin1String(change)), QStringLiteral("done")) << said.join(u'\n').toStdString();
}

// A backup of Avery and Cole that another member of the group made, read-only (its files 0444, the folder 0555, as
// on read-only media), one that root made (0755, 0644), and one whose lock files only their maker may open: another
// user restores Avery from each into a folder without Avery, byte for byte. A backup into such a folder is refused
// before it starts, with that reason, and changes nothing there.
TEST_F(SharedGroupFolder, ABackupIsReadWithoutTheRightToWriteItAndABackupIntoItIsRefusedWithThatReason) {
    const QString avery = QStringLiteral("Avery");
    const QString cole = QStringLiteral("Cole");
    const struct {
        const char* what;
        uid_t owner;
        mode_t folderMode;
        mode_t fileMode;
        mode_t lockMode;
        bool writable;
    } cases[] = {
        {"another member's backup, read-only", kUserA.uid, 0555, 0444, 0444, false},
        {"root's backup", 0, 0755, 0644, 0644, false},
        {"lock files only their maker may open", kUserA.uid, 02775, 0664, 0600, true},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++round;
        const QString backup = SharedFolder(QStringLiteral("backup-%1").arg(round), 02775, kUserA.uid);
        Run(kUserA, {QStringLiteral("seed"), backup, avery, cole});
        const QString target = SharedFolder(QStringLiteral("target-%1").arg(round), 02775);
        Run(kUserB, {QStringLiteral("seed"), target, cole});
        for (const QString& name : QDir(backup).entryList(QDir::Files | QDir::Hidden)) {
            const QByteArray path = QFile::encodeName(QDir(backup).filePath(name));
            ::chown(path.constData(), c.owner, kSharedGroup);
            ::chmod(path.constData(), name.endsWith(QStringLiteral("lock")) ? c.lockMode : c.fileMode);
        }
        ::chown(QFile::encodeName(backup).constData(), c.owner, kSharedGroup);
        ::chmod(QFile::encodeName(backup).constData(), c.folderMode);
        const auto before = kyttest::TreeBytes(backup, false);
        const QStringList restore = Run(kUserB, {QStringLiteral("restore"), target, backup, avery});
        EXPECT_EQ(Said(restore, QStringLiteral("event")), QStringLiteral("CompletedSuccessfully"))
            << restore.join(u'\n').toStdString();
        for (const QString& name : QDir(backup).entryList({avery + QStringLiteral(".*")}, QDir::Files)) {
            EXPECT_EQ(kyttest::ReadAll(QDir(target).filePath(name)), kyttest::ReadAll(QDir(backup).filePath(name)))
                << name.toStdString();
        }
        if (!c.writable) {
            const QStringList into = Run(kUserB, {QStringLiteral("backup"), target, backup, cole});
            EXPECT_EQ(Said(into, QStringLiteral("event")),
                      QStringLiteral("GeneralError '") + backup +
                          QStringLiteral("' may not be written by this user (Permission denied), so nothing was "
                                         "copied into it. Choose a folder you may write."));
        }
        EXPECT_EQ(kyttest::TreeBytes(backup, false), before);
    }
}

TEST_F(SharedGroupFolder, AKilledUsersCutShortRenameIsFinishedByAnotherUser) {
    Run(kUserA, {QStringLiteral("seed"), data, QStringLiteral("Bob"), kAnn});
    Run(kUserA, {QStringLiteral("rename-cut"), data, QStringLiteral("Bob"), QStringLiteral("Robert")});
    const auto working = QDir(data).entryList({QStringLiteral(".kyt-rename-*")}, QDir::Dirs | QDir::Hidden);
    ASSERT_EQ(working.size(), 1) << "the rename was not cut short";
    for (const Entry& entry : Entries(data)) {
        if (!entry.path.startsWith(working[0])) continue;
        const mode_t needed = S_ISDIR(entry.mode) ? 02070 : 0060;
        EXPECT_EQ(entry.mode & needed, needed) << Describe(entry);
        EXPECT_EQ(entry.group, kSharedGroup) << Describe(entry);
    }
    {
        // While a third user's program holds the new name, the change waits for it, and the load says so from
        // the journal (which alone names 'Robert').
        AsUser holder(kUserC, home, {QStringLiteral("take"), data, QStringLiteral("Robert")});
        ASSERT_EQ(holder.Line(), QStringLiteral("held"));
        const QStringList shown = Run(kUserB, {QStringLiteral("load"), data, kAnn});
        EXPECT_TRUE(Said(shown, QStringLiteral("left"))
                        .startsWith(QStringLiteral("A rename of the files of 'Bob' was cut short and is not finished "
                                                   "yet: 'Robert' is in use")))
            << shown.join(u'\n').toStdString();
    }
    const QStringList load = Run(kUserB, {QStringLiteral("load"), data, QStringLiteral("Robert")});
    EXPECT_EQ(Said(load, QStringLiteral("crew")), QStringLiteral("Ann,Robert")) << load.join(u'\n').toStdString();
    EXPECT_EQ(Said(load, QStringLiteral("left")), QString());
    EXPECT_EQ(Said(load, QStringLiteral("crew-lock")), QStringLiteral("taken"));
    EXPECT_TRUE(QDir(data).entryList({QStringLiteral(".kyt-rename-*")}, QDir::Dirs | QDir::Hidden).isEmpty());
}

// Each kind of folder: what a user makes there (a crew member's files, their locks and the folder's, the backup
// folder), while the locks are held.
TEST_F(SharedGroupFolder, WhatAUserMakesIsTheGroupsWhereTheGroupMayWriteTheFolder) {
    struct Case {
        const char* name;
        mode_t mode;
        GroupUser maker;
        bool shared;
    };
    // The folder is the maker's own where the group may not write it, or where the maker is no member of it (whose
    // files then stay as the umask makes them: their group may be everyone's).
    for (const Case& folderCase :
         {Case{"with the set-group bit", 02775, kUserA, true}, Case{"without it", 0775, kUserA, true},
          Case{"the group may not write", 0755, kUserA, false},
          Case{"the maker outside the group", 0775, kOutsider, false}}) {
        SCOPED_TRACE(folderCase.name);
        const uid_t owner = folderCase.shared ? 0 : folderCase.maker.uid;
        const QString folder =
            SharedFolder(QString::fromLatin1(folderCase.name).replace(u' ', u'-'), folderCase.mode, owner);
        AsUser maker(folderCase.maker, home,
                     {QStringLiteral("make"), folder, kAnn, QDir(folder).filePath(QStringLiteral("PilotBackups"))});
        ASSERT_EQ(maker.Line(), QStringLiteral("held"));
        const std::vector<Entry> made = Entries(folder);
        ASSERT_GE(made.size(), 8u);
        for (const Entry& entry : made) {
            if (folderCase.shared) {
                const mode_t needed = S_ISDIR(entry.mode) ? 0070 | (folderCase.mode & S_ISGID) : 0060;
                EXPECT_EQ(entry.mode & needed, needed) << Describe(entry);
                EXPECT_EQ(entry.group, kSharedGroup) << Describe(entry);
            } else {
                EXPECT_EQ(entry.mode & 0077, S_ISDIR(entry.mode) ? 0055 : 0044) << Describe(entry);
                EXPECT_EQ(entry.group, folderCase.maker.ownGroup) << Describe(entry);
            }
        }
    }
}

TEST_F(SharedGroupFolder, OfTwoUsersTakingOverTheSameDeadLockOnlyOneHoldsIt) {
    Run(kUserA, {QStringLiteral("seed"), data, kAnn});
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        KilledHoldingAnn();
        AsUser first(kUserB, home, {QStringLiteral("take"), data, kAnn});
        AsUser second(kUserC, home, {QStringLiteral("take"), data, kAnn});
        const QStringList said{first.Line(), second.Line()};
        EXPECT_EQ(said.count(QStringLiteral("held")), 1) << said.join(u'\n').toStdString();
    }
}

// A link another member of the group puts at a lock's name is never followed: what it points to stays as it was,
// the crew member is not taken, and the link is named.
TEST_F(SharedGroupFolder, ALinkAtTheLockNameIsNeitherFollowedNorTakenOver) {
    Run(kUserA, {QStringLiteral("seed"), data, kAnn});
    const QString target = base.filePath(QStringLiteral("b-private"));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1\nkyt\nnowhere\n");
    }
    ::chown(QFile::encodeName(target).constData(), kUserB.uid, kUserB.ownGroup);
    ::chmod(QFile::encodeName(target).constData(), 0600);
    const QString lock = QDir(data).filePath(kytdb::CrewMemberLock::FileName(kAnn));
    // The lock file the seeding made gives way to the link.
    QFile::remove(lock);
    ASSERT_TRUE(QFile::link(target, lock));
    const QStringList load = Run(kUserB, {QStringLiteral("load"), data, kAnn});
    EXPECT_EQ(Said(load, QStringLiteral("crew-lock")),
              u'\'' + lock + QStringLiteral("' is a link, not a lock file of Kyt: move it out of the data folder"))
        << load.join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo(lock).isSymLink());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(info.st_gid, kUserB.ownGroup);
}

// In a folder with the sticky bit only a file's owner may remove it, but the group may write the lock files its
// members' programs made: nobody removes them, and a dead member's locks are taken by one taker of two, and let go so
// that the next user takes them in turn. The files stay their maker's.
TEST_F(SharedGroupFolder, ADeadUsersLocksAreTakenOverInAFolderWithTheStickyBit) {
    for (const mode_t mode : {03770, 01770}) {
        SCOPED_TRACE(QString::number(mode, 8).toStdString());
        data = SharedFolder(QStringLiteral("sticky-%1").arg(mode, 0, 8), mode);
        Run(kUserA, {QStringLiteral("seed"), data, kAnn});
        KilledHoldingAnn();
        const QString crewLock = QDir(data).filePath(kytdb::CrewMemberLock::FileName(kAnn));
        const QStringList load = Run(kUserB, {QStringLiteral("load"), data, kAnn});
        EXPECT_EQ(Said(load, QStringLiteral("crew-lock")), QStringLiteral("taken")) << load.join(u'\n').toStdString();
        EXPECT_EQ(Said(load, QStringLiteral("folder-lock")), QStringLiteral("taken"));
        EXPECT_LT(Said(load, QStringLiteral("load-ms")).toInt() + Said(load, QStringLiteral("folder-lock-ms")).toInt(),
                  3000);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            AsUser first(kUserB, home, {QStringLiteral("take"), data, kAnn});
            AsUser second(kUserC, home, {QStringLiteral("take"), data, kAnn});
            const QStringList said{first.Line(), second.Line()};
            EXPECT_EQ(said.count(QStringLiteral("held")), 1) << said.join(u'\n').toStdString();
            // The one that holds it is named as its holder, while it lives.
            EXPECT_EQ(said.filter(QStringLiteral("is in use")).size(), 1) << said.join(u'\n').toStdString();
            first.Kill();
            second.Kill();
        }
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(crewLock).constData(), &info), 0);
        EXPECT_EQ(info.st_uid, kUserA.uid);
    }
}

}  // namespace

// A user outside the group is told what stops them, with the system's reason: a folder they may not read, or a
// settings file they may not read in one they may list. Neither is told as a folder only viewed or a write that failed.
TEST_F(SharedGroupFolder, AUserWhoMayNotReadTheFolderOrItsFilesIsToldSo) {
    Run(kUserA, {QStringLiteral("seed"), data, kAnn});
    const QString options = QDir(data).filePath(QStringLiteral("GlobalOptions.dat"));
    const struct {
        const char* what;
        mode_t folderMode;
        mode_t fileMode;
        QString told;
    } cases[] = {
        {"a folder of the group alone", 02770, 0664,
         "'" + data +
             "' cannot be opened: this user may not read the folder (Permission denied). Ask whoever looks after "
             "the folder for access to it, or open another data folder."},
        {"files of the group alone", 02775, 0660,
         "The global settings file '" + options + "' cannot be read (Permission denied)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::chmod(QFile::encodeName(data).constData(), c.folderMode);
        for (const QString& name : QDir(data).entryList(QDir::Files | QDir::Hidden))
            ::chmod(QFile::encodeName(QDir(data).filePath(name)).constData(), c.fileMode);
        const QStringList load = Run(kOutsider, {QStringLiteral("load"), data, kAnn});
        EXPECT_EQ(Said(load, QStringLiteral("error")), c.told) << load.join(u'\n').toStdString();
    }
}
