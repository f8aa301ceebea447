#include "tests/support/TestSupport.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace kyttest {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

std::map<QString, QByteArray> FolderBytes(const QString& folder) {
    std::map<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        // A lock file says who took it last, and stays once made: no data.
        if (name.endsWith(QStringLiteral(".kytlock")) || name == QStringLiteral(".kytfolder.lock")) continue;
        files[name] = ReadAll(dir.filePath(name));
    }
    return files;
}

std::map<QString, std::string> TreeBytes(const QString& folder, bool withLockFiles) {
    std::map<QString, std::string> entries;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString name = root.relativeFilePath(info.filePath());
        if (!withLockFiles && name.endsWith(QStringLiteral("lock"))) continue;
        // A lock file stays once made and names its last taker: only that it is there counts.
        const bool lockFile = name.endsWith(QStringLiteral(".kytlock")) || name.endsWith(QStringLiteral(".kytfolder.lock"));
        if (lockFile && info.isFile() && !info.isSymLink()) {
            entries[name] = "<lock file>";
        } else if (info.isSymLink()) {
            entries[name] = "<link to " + info.symLinkTarget().toStdString() + '>';
        } else if (info.isDir()) {
            entries[name] = "<folder>";
        } else {
            entries[name] = ReadAll(info.filePath()).toStdString();
        }
    }
    return entries;
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
    }
}

FileSizeLimit::FileSizeLimit(qint64 bytes) {
    getrlimit(RLIMIT_FSIZE, &m_previous);
    // Without this the system ends the process at the first write past the limit.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = m_previous;
    lowered.rlim_cur = static_cast<rlim_t>(bytes);
    if (setrlimit(RLIMIT_FSIZE, &lowered) != 0) ADD_FAILURE() << "cannot limit the file size";
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}

// A socket bound at the path and let go: the entry stays.
bool MakeSocket(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<size_t>(name.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    // The socket's file stays in the folder after the socket is closed.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

namespace {

// The maker run in place of the file at the path.
std::function<bool(const QString&)> Replacing(std::function<bool(const QString&)> make) {
    return [make](const QString& path) { return (!QFileInfo::exists(path) || QFile::remove(path)) && make(path); };
}

}  // namespace

std::vector<OddFile> OddFiles() {
    // The size of a day record, so that the file is whole records of the kind a crew member's days are.
    constexpr qint64 kDayRecordBytes = 168;
    return {
        {QStringLiteral("a FIFO"),
         Replacing([](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; })},
        {QStringLiteral("a device"), Replacing([](const QString& path) {
             return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 5)) == 0 ||
                    QFile::link(QStringLiteral("/dev/zero"), path);
         })},
        {QStringLiteral("a socket"), Replacing(MakeSocket)},
        {QStringLiteral("a sparse file of 2 GB"), Replacing([](const QString& path) {
             QFile file(path);
             return file.open(QIODevice::WriteOnly) && file.resize(kDayRecordBytes * 12'800'000);
         })},
        {QStringLiteral("a link"),
         [](const QString& path) {
             const QString target = path + QStringLiteral(".target");
             if (!QFile::copy(path, target) && !QFileInfo::exists(target)) WriteAll(target, {});
             QFile::remove(path);
             return QFile::link(QFileInfo(target).fileName(), path);
         }},
    };
}

QString Said(const QStringList& lines, const QString& word) {
    for (const QString& line : lines) {
        if (line == word || line.startsWith(word + u' ')) return line.mid(word.size() + 1);
    }
    return QStringLiteral("(not said)");
}

}  // namespace kyttest
