// What any member of a folder's group may put under a name the library reads, writes or locks: a FIFO, a folder, a
// link that leads nowhere, a socket, a link to another file. The loads run in programs of their own with a bound on
// their time, so that one that waits for ever fails here instead of holding the test run.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <memory>

#include "tests/support/TestSupport.h"

namespace {

using kyttest::Said;

enum class Kind { Fifo, Folder, DanglingLink, Socket, LinkToFile };

struct KindRow {
    Kind kind;
    const char* label;
    // What the library calls it.
    const char* named;
};

const KindRow kKinds[] = {
    {Kind::Fifo, "fifo", "a named pipe (FIFO)"},
    {Kind::Folder, "folder", "a folder"},
    {Kind::DanglingLink, "dangling link", "a link that leads nowhere"},
    {Kind::Socket, "socket", "a socket"},
    {Kind::LinkToFile, "link to another file", "a link"},
};

// Whose the name is: what a load must do about an entry there.
enum class Role { Shared, CrewFile, Notice, CrewLock, FolderLock };

struct NameRow {
    const char* name;
    Role role;
};

const NameRow kNames[] = {
    {"Aircraft.dat", Role::Shared},
    {"GlobalOptions.dat", Role::Shared},
    {"Admin.60C", Role::Shared},
    {"Notifications.dat", Role::Notice},
    {"NotificationsCrew.dat", Role::Notice},
    {"Cat.60R", Role::CrewFile},
    {"Cat.60L", Role::CrewFile},
    {"Cat.60A", Role::CrewFile},
    {"Cat.60D", Role::CrewFile},
    {"Cat.60C", Role::CrewFile},
    {".cat.kytlock", Role::CrewLock},
    {".cat.kytlock.rmlock", Role::CrewLock},
    {".kytfolder.lock", Role::FolderLock},
};

// The helper program, run as this user: it loads the folder and says what it found, a line for each fact.
class Helper {
public:
    explicit Helper(const QStringList& args) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(KYT_SHARED_FOLDER_USER), args);
    }
    // Everything it said, once it ended; false when it was still running after the bound (then killed).
    bool Finish(QStringList& said) {
        m_process.closeWriteChannel();
        constexpr int kBoundMs = 60000;
        const bool ended = m_process.waitForFinished(kBoundMs);
        if (!ended) {
            m_process.kill();
            m_process.waitForFinished();
        }
        said = QString::fromLocal8Bit(m_process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        return ended;
    }

private:
    QProcess m_process;
};

struct Stamp {
    mode_t mode;
    off_t size;
    ino_t inode;
    timespec changed;
    bool operator==(const Stamp& other) const {
        return mode == other.mode && size == other.size && inode == other.inode &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

bool IsLockName(const QString& name) {
    return name.endsWith(QStringLiteral(".kytlock")) || name.endsWith(QStringLiteral(".lock")) ||
           name.endsWith(QStringLiteral(".rmlock"));
}

// Every entry of the folder but the lock files the helper takes and lets go, as the system gives it (links not
// followed), and the entry at `kept` even when it stands at a lock's name.
std::map<QString, Stamp> Entries(const QString& folder, const QString& kept) {
    std::map<QString, Stamp> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QFileInfo(path).fileName();
        if (IsLockName(name) && name != kept) continue;
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0)
            entries[name] = {info.st_mode, info.st_size, info.st_ino, info.st_mtim};
    }
    return entries;
}

struct Case {
    KindRow kind;
    NameRow name;
    QString folder;
    QString other;  // what a link to another file points to
    std::map<QString, Stamp> before;
    QByteArray otherBytes;
};

class OddEntries : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        seed = QDir(root.path()).filePath(QStringLiteral("seed"));
        ASSERT_TRUE(QDir().mkpath(seed));
        QStringList said;
        Helper seeding(
            {QStringLiteral("seed"), seed, QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cat")});
        ASSERT_TRUE(seeding.Finish(said));
        // Made by the first program that reads them; here, by a copy of the folder's own.
        for (const char* notices : {"Notifications.dat", "NotificationsCrew.dat"}) {
            const QString path = QDir(seed).filePath(QString::fromLatin1(notices));
            if (!QFileInfo::exists(path)) kyttest::WriteAll(path, QByteArray());
        }
    }

    // A copy of the seed folder with the entry at the name.
    void Plant(Case& c, int number) {
        c.folder = QDir(root.path()).filePath(QString::number(number));
        ASSERT_TRUE(QDir().mkpath(c.folder));
        for (const QString& name : QDir(seed).entryList(QDir::Files | QDir::Hidden)) {
            if (IsLockName(name)) continue;
            ASSERT_TRUE(QFile::copy(QDir(seed).filePath(name), QDir(c.folder).filePath(name)));
        }
        const QString path = QDir(c.folder).filePath(QString::fromLatin1(c.name.name));
        QFile::remove(path);
        if (c.name.role == Role::CrewLock && QByteArray(c.name.name).endsWith(".rmlock")) {
            // Beside the lock of a holder that has ended, whose taking over needs the removal lock.
            kyttest::WriteAll(QDir(c.folder).filePath(QStringLiteral(".cat.kytlock")),
                              "999999\nkyt\n" + HostName() + "\n");
        }
        // A link to another file leads to a whole file of the kind: the name's own, or Ann's of a crew file.
        c.other = QDir(root.path()).filePath(QStringLiteral("other-") + QString::number(number));
        QString like = QDir(seed).filePath(QString::fromLatin1(c.name.name));
        if (c.name.role == Role::CrewFile) like.replace(QStringLiteral("/Cat."), QStringLiteral("/Ann."));
        c.otherBytes = QFileInfo(like).isFile() ? kyttest::ReadAll(like) : QByteArray("Another user's file.");
        kyttest::WriteAll(c.other, c.otherBytes);
        const QByteArray native = QFile::encodeName(path);
        switch (c.kind.kind) {
            case Kind::Fifo:
                ASSERT_EQ(::mkfifo(native.constData(), 0666), 0);
                break;
            case Kind::Folder:
                ASSERT_TRUE(QDir().mkdir(path));
                break;
            case Kind::DanglingLink:
                ASSERT_TRUE(QFile::link(c.other + QStringLiteral("-missing"), path));
                break;
            case Kind::Socket:
                ASSERT_TRUE(kyttest::MakeSocket(path)) << native.constData();
                break;
            case Kind::LinkToFile:
                ASSERT_TRUE(QFile::link(c.other, path));
                break;
        }
        c.before = Entries(c.folder, QString::fromLatin1(c.name.name));
    }

    static QByteArray HostName() {
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        return QByteArray(host);
    }

    QTemporaryDir root{QStringLiteral("/dev/shm/kyt-odd-XXXXXX")};
    QString seed;
};

// What the load must say about the entry: its path and what it is, never a write.
void ExpectNamed(const QString& text, const Case& c, const char* kindOfFile) {
    const QString path = QDir(c.folder).filePath(QString::fromLatin1(c.name.name));
    EXPECT_TRUE(text.contains(path)) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromLatin1(c.kind.named))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromLatin1(kindOfFile))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("writing"))) << text.toStdString();
}

void Check(const Case& c, const QStringList& said) {
    const QString error = Said(said, QStringLiteral("error"));
    const bool loaded = error == QStringLiteral("(not said)");
    const QString crew = Said(said, QStringLiteral("crew"));
    const bool linkToFile = c.kind.kind == Kind::LinkToFile;
    switch (c.name.role) {
        case Role::Shared:
        case Role::Notice:
            // Read through a link to a file, as every data file is; anything else stops the opening, naming it.
            if (linkToFile || loaded) {
                EXPECT_TRUE(loaded) << error.toStdString();
                EXPECT_TRUE(crew.startsWith(QStringLiteral("Ann,Bob"))) << said.join(u'\n').toStdString();
            } else {
                ExpectNamed(error, c, "not a data file");
            }
            break;
        case Role::CrewFile:
            // Only Cat is touched: the others load, or the load names the file.
            if (loaded) {
                EXPECT_TRUE(crew.startsWith(QStringLiteral("Ann,Bob"))) << said.join(u'\n').toStdString();
            } else if (!linkToFile) {
                ExpectNamed(error, c, "not a data file");
            }
            break;
        case Role::CrewLock:
            ASSERT_TRUE(loaded) << error.toStdString();
            EXPECT_EQ(crew, QStringLiteral("Ann,Bob,Cat"));
            EXPECT_EQ(Said(said, QStringLiteral("lock Ann")), QStringLiteral("taken"));
            ExpectNamed(Said(said, QStringLiteral("lock Cat")), c, "not a lock file of Kyt");
            break;
        case Role::FolderLock:
            EXPECT_EQ(Said(said, QStringLiteral("lock Ann")),
                      loaded ? QStringLiteral("taken") : QStringLiteral("(not said)"));
            ExpectNamed(loaded ? Said(said, QStringLiteral("folder-lock")) : error, c, "not a lock file of Kyt");
            break;
    }
}

// The lines the helper said of each folder, by folder.
std::map<QString, QStringList> ByFolder(const QStringList& said) {
    std::map<QString, QStringList> sections;
    QStringList* current = nullptr;
    for (const QString& line : said) {
        if (line.startsWith(QStringLiteral("folder "))) {
            current = &sections[line.mid(7)];
        } else if (current) {
            current->append(line);
        }
    }
    return sections;
}

TEST_F(OddEntries, NoneMakesALoadWaitOrWriteAndEachIsNamedAsWhatItIs) {
    std::vector<Case> cases;
    for (const KindRow& kind : kKinds) {
        for (const NameRow& name : kNames) cases.push_back({kind, name, {}, {}, {}, {}});
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        Plant(cases[i], static_cast<int>(i));
        if (HasFatalFailure()) return;
    }
    // One program loads the folders of one kind of entry, each in turn: a load that waits holds up the rest.
    std::vector<std::unique_ptr<Helper>> loads;
    for (const KindRow& kind : kKinds) {
        QStringList args{QStringLiteral("loads"), QStringLiteral("Ann,Cat")};
        for (const Case& c : cases) {
            if (c.kind.kind == kind.kind) args << c.folder;
        }
        loads.push_back(std::make_unique<Helper>(args));
    }
    std::map<QString, QStringList> said;
    for (auto& load : loads) {
        QStringList lines;
        EXPECT_TRUE(load->Finish(lines)) << "a load waited: " << lines.join(u'\n').toStdString();
        said.merge(ByFolder(lines));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name.name) + " is " + c.kind.label);
        const auto found = said.find(c.folder);
        ASSERT_TRUE(found != said.end()) << "the folder was never loaded";
        const bool ended = std::any_of(found->second.begin(), found->second.end(), [](const QString& line) {
            return line.startsWith(QStringLiteral("folder-lock-ms")) || line.startsWith(QStringLiteral("error "));
        });
        ASSERT_TRUE(ended) << "the load did not end: " << found->second.join(u'\n').toStdString();
        Check(c, found->second);
        EXPECT_TRUE(Entries(c.folder, QString::fromLatin1(c.name.name)) == c.before) << "the folder changed";
        EXPECT_EQ(kyttest::ReadAll(c.other), c.otherBytes);
    }
}

}  // namespace
