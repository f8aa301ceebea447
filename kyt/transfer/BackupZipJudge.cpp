#include "kyt/transfer/BackupZipJudge.h"

#include <algorithm>
#include <utility>

#include "platform/zip/ZipReader.h"

namespace kyt {

BackupZipJudge::BackupZipJudge(QString marker) : m_marker(std::move(marker)) {}

bool BackupZipJudge::Replaceable(const QString& zipPath, const QStringList& keptFor) {
    const kytdb::FileStamp stamp = kytdb::FileStamp::Of(zipPath);
    auto judged = m_judged.find(zipPath);
    if (judged == m_judged.end() || !StillJudged(judged->stamp, stamp))
        judged = m_judged.insert(zipPath, Judge(zipPath, stamp));
    const QSet<QString>& held = judged->crew;
    return judged->ours && std::none_of(keptFor.begin(), keptFor.end(),
                                        [&](const QString& name) { return held.contains(name.toCaseFolded()); });
}

// The zip judged is there unchanged: its stamp proves it, or it is the very file (its device, number and birth time)
// with every time and its length as they were, which only a rewrite in place within the clock's tick could keep, and
// no backup rewrites a zip in place. Without a birth time (a share) only a proof will do. An empty stamp matches
// nothing: a file that cannot be stamped is judged each time.
bool BackupZipJudge::StillJudged(const kytdb::FileStamp& judged, const kytdb::FileStamp& now) {
    return judged.Matches(now) && (judged.Proves(now) || judged.SameFile(now));
}

// The stamp is taken before the directory is read: a zip put in its place meanwhile is judged again next time.
BackupZipJudge::Judged BackupZipJudge::Judge(const QString& zipPath, const kytdb::FileStamp& stamp) const {
    Judged judged{stamp, false, {}};
    platform::ZipReader zip;
    judged.ours = zip.Open(zipPath) && zip.Comment() == m_marker;
    if (!judged.ours) return judged;
    for (const platform::ZipReader::Entry& entry : zip.Entries()) {
        if (!entry.isFolder) judged.crew.insert(entry.name.left(entry.name.lastIndexOf(u'.')).toCaseFolded());
    }
    return judged;
}

}  // namespace kyt
