#include "kytdb/folder/LogbookPendingDays.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/RecordCodec.h"
#include "kytdb/core/RecordFile.h"
#include "kytdb/core/SafeFile.h"

namespace kytdb {
namespace {

// Not a crew file's extension, and not the six letters of a rewrite's temporary file either.
const QString kSuffix = QStringLiteral(".pending");
constexpr int kDateLength = 8;

[[noreturn]] void RaiseWriteError(const QString& path, int failure) {
    ErrorDescriptions::RaiseWriteError(QStringLiteral("logbook"), path, SafeFile::FailureOf(path, failure));
}

}  // namespace

LogbookPendingDays::LogbookPendingDays(const QString& logbookPath) : m_path(logbookPath + kSuffix) {}

QString LogbookPendingDays::NamePattern() {
    return QStringLiteral("*.60L") + kSuffix;
}

void LogbookPendingDays::Begin(const std::vector<double>& dates) const {
    QByteArray bytes(static_cast<qsizetype>(dates.size()) * kDateLength, '\0');
    for (size_t i = 0; i < dates.size(); ++i) LittleEndian::PutDouble(bytes.data() + i * kDateLength, dates[i]);
    const int fd = SafeFile::OpenForWriting(m_path, O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0 && errno == EEXIST) return Replace(bytes);
    if (fd < 0) RaiseWriteError(m_path, errno);
    const bool written = SafeFile::WriteAllAt(fd, 0, bytes) && ::fdatasync(fd) == 0;
    const int failure = errno;
    ::close(fd);
    if (!written) {
        End();
        RaiseWriteError(m_path, failure);
    }
    // The file must be found after a power cut that keeps the logbook write made next: a disk that reports an error
    // putting it there takes no logbook write.
    if (QString reason; !SafeFile::SyncFolder(m_path, &reason)) {
        End();
        ErrorDescriptions::RaiseWriteError(QStringLiteral("logbook"), m_path, {WriteFailure::Kind::Disk, reason});
    }
}

// A file left at the name (a change cut short that was completed, a second name of another file) is replaced whole,
// never emptied in place: what another name of it holds stays. As for a new one, a disk that reported an error
// putting it there takes no logbook write.
void LogbookPendingDays::Replace(const QByteArray& bytes) const {
    WriteFailure failure;
    const SafeFile::WriteOutcome outcome = SafeFile::Write(m_path, bytes, failure, SafeFile::CallerTellsDiskError);
    if (outcome == SafeFile::Written) return;
    if (outcome == SafeFile::WrittenWithDiskError) End();
    ErrorDescriptions::RaiseWriteError(QStringLiteral("logbook"), m_path, failure);
}

void LogbookPendingDays::End() const {
    QFile::remove(m_path);
}

std::vector<double> LogbookPendingDays::Left() const {
    std::vector<double> dates;
    if (!Exists()) return dates;
    for (const QByteArray& date : RecordFile(m_path, kDateLength, QStringLiteral("logbook")).ReadAll()) {
        const double value = LittleEndian::GetDouble(date.constData());
        if (OleDate::IsValid(value)) dates.push_back(value);
    }
    return dates;
}

bool LogbookPendingDays::Exists() const {
    return QFileInfo(m_path).isFile();
}

}  // namespace kytdb
