#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/zip/WholeFileReader.h"
#include "platform/zip/ZipLanding.h"

namespace kyt::platform {

// Writes one zip file of files that lie directly in a base folder, each stored under its bare name. It reports
// each file it adds as a line holding "adding:" and each failure as a line holding "zip error:" with the text of
// the failure; the owner shows them.
//
// The zip is written under a temporary name beside the target and renamed over it (or put where Landing says) only
// once it is complete and on the disk (SyncedZipFile), so a failed run leaves an earlier file of that name as it was
// and no half-written zip behind, a kill leaves nothing under the name, and a power cut leaves the earlier zip or the
// whole new one.
//
// Each file goes in as one whole version of it, read while the zip is written (WholeFileReader), and only plain
// files go in: a name that is a link, a pipe or a device is left out and listed in LeftOut, never read through.
class ZipWriter {
public:
    using ProgressHandler = std::function<void(const QString& line)>;
    // Reads one entry's file, by its bare name, through the run's reader, as the zip is written: one whole version of
    // it unless the caller gives its own, which reads several files as of one moment. Nothing, with the reason in
    // *error, stops the run.
    using EntryReader = std::function<std::optional<QByteArray>(const WholeFileReader& reader, const QString& name,
                                                                QString* error, WholeFileReader::Stamp* stamp)>;

    // The files are opened by `open` (WholeFileReader::Opener).
    explicit ZipWriter(WholeFileReader::Opener open) : m_open(open) {}

    // Whether zips can be written at all.
    static bool IsAvailable();

    // The full path of the zip to write.
    QString ZipFileName;
    // The folder whose files are added; a pattern outside it is refused.
    QString BaseFolder;
    // The zip's own comment, beside its entries; none when empty.
    QString Comment;
    // Where the whole zip takes its name, asked once it is on the disk and again whenever the name given was taken
    // meanwhile; unset, ZipFileName, replacing what is there. The temporary zip is written beside ZipFileName.
    std::function<ZipLanding()> Landing;
    // The letters that begin the temporary zip's six (TemporaryZip), which tell whose leftover it is.
    QByteArray TemporaryMark;

    void SetProgressHandler(ProgressHandler handler);
    void SetEntryReader(EntryReader read) { m_readEntry = std::move(read); }
    void ClearFilePatterns();
    // A full path in the base folder. In its file name "*" and "?" match without regard to case; every other
    // character, "[" and "]" included, stands for itself, so a crew member's name is never read as a pattern.
    void AddFilePattern(const QString& pattern);
    // A full path in the base folder, its name taken as written: "*" and "?" stand for themselves.
    void AddFile(const QString& path);

    // Writes the zip of every file the patterns match, each once, in the order of the patterns
    // (the files of one pattern by name). False when it failed; LastError then tells why.
    bool Run();
    QString LastError() const;
    // The system's error number behind the last run's failure to write or place the zip (EBUSY: a file server that
    // lets no open file be replaced held today's zip open); 0 when another fault stopped it.
    int LastSystemError() const { return m_lastSystemError; }
    // The names the patterns matched that were left out of the last run because they are no plain files.
    QStringList LeftOut() const { return m_leftOut; }
    // Where the last run's zip was put; empty when it was not.
    QString LandedPath() const { return m_landedPath; }

private:
    QStringList MatchingFiles(const WholeFileReader& reader, QString* error);
    void Take(const WholeFileReader& reader, const QString& name, QStringList& names);
    bool Fail(const QString& error);
    void Report(const QString& line) const;

    struct PatternEntry {
        QString path;
        bool literal = false;
    };
    WholeFileReader::Opener m_open;
    QList<PatternEntry> m_patterns;
    QString m_lastError;
    int m_lastSystemError = 0;
    QStringList m_leftOut;
    QString m_landedPath;
    ProgressHandler m_progress;
    EntryReader m_readEntry;
};

}  // namespace kyt::platform
