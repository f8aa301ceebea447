#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "kytdb/core/FileStamp.h"

namespace kyt {

// Judges whether a dated zip of the backup folder may be written over: a backup of this data folder (its comment the
// folder's marker) that holds no file of the crew members it is kept for. One backup asks this of the same zip several
// times (the name shown, the name taken, the day's earlier zip, and again as the new zip takes the name): the zip's
// directory is read once, for as long as the file is the one judged (StillJudged): a zip is put in place by a rename,
// which makes a new file.
class BackupZipJudge {
public:
    explicit BackupZipJudge(QString marker);

    bool Replaceable(const QString& zipPath, const QStringList& keptFor);

private:
    struct Judged {
        kytdb::FileStamp stamp;
        bool ours = false;
        // The crew members it holds files of, their names folded.
        QSet<QString> crew;
    };
    static bool StillJudged(const kytdb::FileStamp& judged, const kytdb::FileStamp& now);
    Judged Judge(const QString& zipPath, const kytdb::FileStamp& stamp) const;

    QString m_marker;
    QHash<QString, Judged> m_judged;
};

}  // namespace kyt
