#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "kytdb/core/FileStamp.h"

namespace kyt {

// Judges whether a dated zip of the backup folder may be written over: a backup of this data folder (its comment the
// folder's marker) that holds no file of the crew members it is kept for. One backup asks this of the same zip several
// times (the name shown, the name taken, the day's earlier zip, and again as the new zip takes the name): the zip's
// directory is read once, for as long as what stands there provably holds what was judged (StillJudged): a zip is put
// in place by a rename, which makes a new file, and a file system may give that file the judged one's number again.
class BackupZipJudge {
public:
    explicit BackupZipJudge(QString marker);

    bool Replaceable(const QString& zipPath, const QStringList& keptFor);

private:
    struct Judged {
        kytdb::FileStamp stamp;
        // The digest of the bytes its directory was read from; none where they could not be found.
        std::optional<quint64> directory;
        bool ours = false;
        // The crew members it holds files of, their names folded.
        QSet<QString> crew;
    };
    static bool StillJudged(const Judged& judged, const QString& zipPath);
    Judged Judge(const QString& zipPath) const;

    QString m_marker;
    QHash<QString, Judged> m_judged;
};

}  // namespace kyt
