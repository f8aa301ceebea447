#include "platform/zip/ZipWriter.h"

#include <malloc.h>
#include <sys/stat.h>
#include <zip.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/zip/SyncedZipFile.h"
#include "platform/zip/WholeFileReader.h"

namespace kyt::platform {
namespace {

const QString kAdding = QStringLiteral("adding: ");
const QString kZipError = QStringLiteral("zip error: ");

bool IsPattern(const QString& name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// Only "*" and "?" are wildcards: everything else, brackets included, is matched as written.
QRegularExpression PatternExpression(const QString& pattern) {
    QString expression;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*'))
            expression += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            expression += QLatin1Char('.');
        else
            expression += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::CaseInsensitiveOption);
}

QString CleanFolder(const QString& folder) {
    return QDir::cleanPath(QDir::fromNativeSeparators(folder));
}

// The run's state that libzip's progress callback reaches: it tells which entry is being compressed.
struct CloseProgress {
    const QStringList* names = nullptr;
    const ZipWriter::ProgressHandler* report = nullptr;
    qsizetype announced = 0;

    // Entry j is written while the progress runs from j/n to (j+1)/n; every entry up to it is announced once.
    void Reach(double progress) {
        const qsizetype count = names->size();
        const auto current = std::min<qsizetype>(count - 1, qsizetype(std::floor(progress * double(count) + 1e-9)));
        while (announced <= current) Announce(announced++);
    }
    void Finish() {
        while (announced < names->size()) Announce(announced++);
    }
    void Announce(qsizetype index) const {
        if (*report) (*report)(kAdding + names->at(index));
    }
};

void OnProgress(zip_t*, double progress, void* state) {
    static_cast<CloseProgress*>(state)->Reach(progress);
}

QString ArchiveError(zip_t* archive) {
    return QString::fromLocal8Bit(zip_strerror(archive));
}

// One entry's bytes for libzip: read as one whole version when it first asks for them, while the zip is written, and
// let go once it has them, so that a folder's files are never all in memory at once.
struct EntrySource {
    const WholeFileReader* reader = nullptr;
    const ZipWriter::EntryReader* read = nullptr;
    QString name;
    QByteArray bytes;
    qint64 size = 0;
    WholeFileReader::Stamp stamp;
    qint64 position = 0;
    bool loaded = false;
    QString failure;
    zip_error_t error{};

    bool Load() {
        if (loaded) return failure.isEmpty();
        loaded = true;
        auto read = *this->read ? (*this->read)(*reader, name, &failure, &stamp) : reader->Read(name, &failure, &stamp);
        if (!read) {
            zip_error_set(&error, ZIP_ER_READ, 0);
            return false;
        }
        bytes = std::move(*read);
        size = bytes.size();
        return true;
    }
    zip_int64_t Stat(void* data, zip_uint64_t length) {
        auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error);
        if (!stat || !Load()) return -1;
        zip_stat_init(stat);
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        stat->size = zip_uint64_t(size);
        stat->mtime = time_t(stamp.modified);
        return sizeof(zip_stat_t);
    }
    // The entry carries the file's access, so that unzip makes a file as private as the one it copies; never
    // writable by every user, whatever the file was.
    zip_int64_t Attributes(void* data, zip_uint64_t length) {
        auto* attributes = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, data, length, &error);
        if (!attributes || !Load()) return -1;
        zip_file_attributes_init(attributes);
        attributes->valid = ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES;
        attributes->host_system = ZIP_OPSYS_UNIX;
        const mode_t mode = S_IFREG | (stamp.permissions & 0777 & ~mode_t(S_IWOTH));
        attributes->external_file_attributes = zip_uint32_t(mode) << 16;
        return sizeof(zip_file_attributes_t);
    }
    zip_int64_t ReadInto(void* data, zip_uint64_t length) {
        const auto count = std::min<qint64>(qint64(length), bytes.size() - position);
        std::memcpy(data, bytes.constData() + position, size_t(count));
        position += count;
        return count;
    }
};

zip_int64_t OnEntry(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto& entry = *static_cast<EntrySource*>(state);
    switch (command) {
        case ZIP_SOURCE_OPEN:
            // Opened again after it was let go: read again, as one whole version again.
            if (entry.loaded && entry.bytes.size() != entry.size) entry.loaded = false;
            entry.position = 0;
            return entry.Load() ? 0 : -1;
        case ZIP_SOURCE_READ:
            return entry.ReadInto(data, length);
        case ZIP_SOURCE_CLOSE:
            entry.bytes = QByteArray();
            return 0;
        case ZIP_SOURCE_STAT:
            return entry.Stat(data, length);
        case ZIP_SOURCE_GET_FILE_ATTRIBUTES:
            return entry.Attributes(data, length);
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&entry.error, data, length);
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_GET_FILE_ATTRIBUTES, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                                  -1);
        default:
            zip_error_set(&entry.error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

struct EntrySources {
    std::vector<std::unique_ptr<EntrySource>> entries;
    ~EntrySources() {
        for (auto& entry : entries) zip_error_fini(&entry->error);
    }
    zip_source_t* Add(zip_t* archive, const WholeFileReader& reader, const ZipWriter::EntryReader& read,
                      const QString& name) {
        auto entry = std::make_unique<EntrySource>();
        entry->reader = &reader;
        entry->read = &read;
        entry->name = name;
        zip_error_init(&entry->error);
        entries.push_back(std::move(entry));
        return zip_source_function(archive, OnEntry, entries.back().get());
    }
    // Why a file could not be read, in the words of the reader rather than libzip's "Read error".
    QString Failure() const {
        for (const auto& entry : entries)
            if (!entry->failure.isEmpty()) return entry->failure;
        return {};
    }
};

// libzip gives each entry a deflate state of its own, a quarter of a megabyte that zlib takes at the entry's start and
// gives back at its end. The C library grows its heap for it and hands the top back to the system at each end, two
// calls of the system an entry that cost more than the compression itself (ten times the zip's time on a virtual
// machine). A pad of a few megabytes at the heap's top keeps it for the next entry; set once for the process, as the
// heap it keeps is small beside what the program holds anyway.
void KeepTheHeapsTop() {
    static std::once_flag once;
    std::call_once(once, [] { ::mallopt(M_TOP_PAD, 4 * 1024 * 1024); });
}

}  // namespace

bool ZipWriter::IsAvailable() {
    return true;
}

void ZipWriter::SetProgressHandler(ProgressHandler handler) {
    m_progress = std::move(handler);
}

void ZipWriter::ClearFilePatterns() {
    m_patterns.clear();
}

void ZipWriter::AddFilePattern(const QString& pattern) {
    m_patterns.append({pattern, false});
}

void ZipWriter::AddFile(const QString& path) {
    m_patterns.append({path, true});
}

QString ZipWriter::LastError() const {
    return m_lastError;
}

void ZipWriter::Report(const QString& line) const {
    if (m_progress) m_progress(line);
}

bool ZipWriter::Fail(const QString& error) {
    m_lastError = error;
    Report(kZipError + error);
    return false;
}

// A plain file goes in; a link, a pipe or a device is named as left out; a folder or a missing name is nothing.
void ZipWriter::Take(const WholeFileReader& reader, const QString& name, QStringList& names) {
    switch (reader.KindOf(name)) {
        case WholeFileReader::Kind::File:
            if (!names.contains(name)) names.append(name);
            break;
        case WholeFileReader::Kind::Link:
        case WholeFileReader::Kind::Other:
            if (!m_leftOut.contains(name)) m_leftOut.append(name);
            break;
        default:
            break;
    }
}

QStringList ZipWriter::MatchingFiles(const WholeFileReader& reader, QString* error) {
    const QString base = CleanFolder(BaseFolder);
    const QDir folder(base);
    QStringList names;
    for (const auto& [pattern, literal] : m_patterns) {
        const QFileInfo patternInfo(QDir::fromNativeSeparators(pattern));
        // Entries are bare names: a pattern that leaves the base folder would need a path in the zip.
        if (CleanFolder(patternInfo.absolutePath()) != base) {
            *error = QStringLiteral("not in the base folder: ") + pattern;
            return {};
        }
        const QString name = patternInfo.fileName();
        // Every entry, links (dangling ones too) and pipes included, so that each is seen and named.
        const QStringList found =
            !literal && IsPattern(name)
                ? folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
                      .filter(PatternExpression(name))
                : QStringList{name};
        for (const QString& file : found) Take(reader, file, names);
    }
    return names;
}

bool ZipWriter::Run() {
    m_lastError.clear();
    m_lastSystemError = 0;
    m_leftOut.clear();
    m_landedPath.clear();
    QString error;
    const WholeFileReader reader(CleanFolder(BaseFolder), m_open);
    if (!reader.IsOpen()) return Fail(QStringLiteral("the folder could not be opened: ") + BaseFolder);
    const QStringList names = MatchingFiles(reader, &error);
    if (!error.isEmpty()) return Fail(error);
    // libzip removes the file rather than write an empty zip: that would take an earlier backup away.
    if (names.isEmpty()) return Fail(QStringLiteral("Nothing to do!"));
    KeepTheHeapsTop();
    // The file outlives the archive, whose source it is.
    SyncedZipFile file(ZipFileName, Landing, TemporaryMark);
    zip_error_t openError;
    zip_error_init(&openError);
    zip_t* archive = file.Open(&openError);
    if (!archive) {
        const QString text = QString::fromLocal8Bit(zip_error_strerror(&openError));
        zip_error_fini(&openError);
        return Fail(text);
    }
    zip_error_fini(&openError);
    EntrySources sources;
    for (const QString& name : names) {
        zip_source_t* source = sources.Add(archive, reader, m_readEntry, name);
        const zip_int64_t index =
            source ? zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        // The fastest deflate: crew files still shrink to a tenth at it, ten times faster than the default level, and
        // the backup runs at every exit.
        if (index < 0 || zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) < 0) {
            if (source && index < 0) zip_source_free(source);
            const QString text = ArchiveError(archive);
            zip_discard(archive);
            return Fail(text);
        }
    }
    const QByteArray comment = Comment.toUtf8();
    if (!comment.isEmpty() &&
        zip_set_archive_comment(archive, comment.constData(), static_cast<zip_uint16_t>(comment.size())) < 0) {
        const QString text = ArchiveError(archive);
        zip_discard(archive);
        return Fail(text);
    }
    CloseProgress progress{&names, &m_progress};
    zip_register_progress_callback_with_state(archive, 0.0001, OnProgress, nullptr, &progress);
    // zip_close writes beside the target and renames over it only when everything was written and is on the disk.
    if (zip_close(archive) < 0) {
        const QString failure = sources.Failure().isEmpty() ? file.Failure() : sources.Failure();
        const QString text = failure.isEmpty() ? ArchiveError(archive) : failure;
        const zip_error_t* details = zip_get_error(archive);
        if (sources.Failure().isEmpty() && zip_error_system_type(details) == ZIP_ET_SYS)
            m_lastSystemError = zip_error_code_system(details);
        zip_discard(archive);
        return Fail(text);
    }
    progress.Finish();
    m_landedPath = file.LandedPath();
    return true;
}

}  // namespace kyt::platform
