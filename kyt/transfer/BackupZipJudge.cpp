#include "kyt/transfer/BackupZipJudge.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <utility>

#include "kytdb/core/FileDigest.h"
#include "platform/zip/ZipReader.h"

namespace kyt {

BackupZipJudge::BackupZipJudge(QString marker) : m_marker(std::move(marker)) {}

bool BackupZipJudge::Replaceable(const QString& zipPath, const QStringList& keptFor) {
    auto judged = m_judged.find(zipPath);
    if (judged == m_judged.end() || !StillJudged(*judged, zipPath)) judged = m_judged.insert(zipPath, Judge(zipPath));
    const QSet<QString>& held = judged->crew;
    return judged->ours && std::none_of(keptFor.begin(), keptFor.end(),
                                        [&](const QString& name) { return held.contains(name.toCaseFolded()); });
}

namespace {

// The zip at the path, opened for reading without waiting on a FIFO put under its name; -1 where it cannot be.
int OpenZip(const QString& zipPath) {
    return ::open(QFile::encodeName(zipPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

std::optional<quint64> DirectoryDigest(int fd) {
    const QByteArray directory = platform::ZipReader::DirectoryBytes(fd);
    if (directory.isEmpty()) return std::nullopt;
    return kytdb::FileDigest::Of(directory);
}

}  // namespace

// What was judged stands while the zip's stamp proves it unchanged, or, where it cannot (a zip just written, whose
// times still lie within the clock's tick), while the bytes its directory is read from are those judged: the judgement
// is made of them alone. Its number, birth time, times and length do not tell: a file system may give a zip made in
// the place of one removed its number again, and a birth time and other times in the same tick of its clock.
bool BackupZipJudge::StillJudged(const Judged& judged, const QString& zipPath) {
    if (judged.stamp.Proves(kytdb::FileStamp::Of(zipPath))) return true;
    if (!judged.directory) return false;
    const int fd = OpenZip(zipPath);
    if (fd < 0) return false;
    const std::optional<quint64> now = DirectoryDigest(fd);
    ::close(fd);
    return now == judged.directory;
}

// The stamp, the directory's digest and what the zip holds are all of one open of it: a zip put in its place
// meanwhile is judged again next time.
BackupZipJudge::Judged BackupZipJudge::Judge(const QString& zipPath) const {
    Judged judged;
    const kytdb::FileStamp::Moment taken = kytdb::FileStamp::Now();
    const int fd = OpenZip(zipPath);
    if (fd < 0) return judged;
    struct stat info {};
    int64_t bornNs = kytdb::FileStamp::kNoBirth;
    if (kytdb::FileStamp::Look(fd, QString(), true, info, bornNs) && S_ISREG(info.st_mode)) {
        judged.stamp = kytdb::FileStamp::OfOpened(info, taken, bornNs, fd);
        judged.directory = DirectoryDigest(fd);
        platform::ZipReader zip;
        judged.ours = zip.OpenDescriptor(fd) && zip.Comment() == m_marker;
        if (judged.ours) {
            for (const platform::ZipReader::Entry& entry : zip.Entries()) {
                if (!entry.isFolder) judged.crew.insert(entry.name.left(entry.name.lastIndexOf(u'.')).toCaseFolded());
            }
        }
    }
    ::close(fd);
    return judged;
}

}  // namespace kyt
