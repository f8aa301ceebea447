#include "platform/zip/ZipWriter.h"

#include <zip.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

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
    m_patterns.append(pattern);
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

QStringList ZipWriter::MatchingFiles(QString* error) const {
    const QString base = CleanFolder(BaseFolder);
    const QDir folder(base);
    QStringList names;
    for (const QString& pattern : m_patterns) {
        const QFileInfo patternInfo(QDir::fromNativeSeparators(pattern));
        // Entries are bare names: a pattern that leaves the base folder would need a path in the zip.
        if (CleanFolder(patternInfo.absolutePath()) != base) {
            *error = QStringLiteral("not in the base folder: ") + pattern;
            return {};
        }
        const QString name = patternInfo.fileName();
        QStringList found;
        if (IsPattern(name)) {
            found = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name).filter(PatternExpression(name));
        } else if (QFileInfo(folder.filePath(name)).isFile()) {
            found = {name};
        }
        for (const QString& file : found)
            if (!names.contains(file)) names.append(file);
    }
    return names;
}

bool ZipWriter::Run() {
    m_lastError.clear();
    QString error;
    const QStringList names = MatchingFiles(&error);
    if (!error.isEmpty()) return Fail(error);
    // libzip removes the file rather than write an empty zip: that would take an earlier backup away.
    if (names.isEmpty()) return Fail(QStringLiteral("Nothing to do!"));
    int openError = 0;
    zip_t* archive = zip_open(QFile::encodeName(ZipFileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &openError);
    if (!archive) {
        zip_error_t details;
        zip_error_init_with_code(&details, openError);
        const QString text = QString::fromLocal8Bit(zip_error_strerror(&details));
        zip_error_fini(&details);
        return Fail(text);
    }
    const QDir folder(CleanFolder(BaseFolder));
    for (const QString& name : names) {
        zip_source_t* source = zip_source_file(archive, QFile::encodeName(folder.filePath(name)).constData(), 0, -1);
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
    // zip_close writes beside the target and renames over it only when everything was written.
    if (zip_close(archive) < 0) {
        const QString text = ArchiveError(archive);
        zip_discard(archive);
        return Fail(text);
    }
    progress.Finish();
    return true;
}

}  // namespace kyt::platform
