#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "kyt/app/CrewMoment.h"
#include "platform/zip/ZipWriter.h"

namespace kyt {

// The entries of a zip of a folder's files that are crew members' files, each crew member's read as of one moment
// (CrewMoment) when the zip first asks for one of them and handed out from that reading: a zip never holds a logbook of
// one save beside the day's totals of another. A crew member's entries follow each other in the zip, so that one crew
// member's files are in memory at a time. Every other entry is read as one whole version of its file.
class CrewMomentEntries {
public:
    explicit CrewMomentEntries(QString folder);

    // The names of the crew member's files (as the folder spells them) that the zip holds; those that are plain files
    // as the zip first asks for one of them are read as one moment.
    void AddCrew(const QString& crew, const QStringList& names);
    // For ZipWriter::SetEntryReader; valid while this object lives.
    platform::ZipWriter::EntryReader Reader();
    // The crew member whose files kept changing through every reading (or went), which stopped the run; empty when
    // none did.
    const QString& Changing() const { return m_changing; }
    // Whether what kept that crew member changing is a logbook save no program holds any more (CrewMoment's
    // `cutShort`).
    bool ChangeCutShort() const { return m_cutShort; }

private:
    QStringList PlainFiles(const platform::WholeFileReader& reader, const QString& crew) const;
    std::optional<QByteArray> Read(const platform::WholeFileReader& reader, const QString& name, QString* error,
                                   platform::WholeFileReader::Stamp* stamp);

    QString m_folder;
    // Each crew member's names, and the crew member of each name.
    QHash<QString, QStringList> m_names;
    QHash<QString, QString> m_crewOf;
    // The crew member read last, and what that reading brought.
    QString m_current;
    std::vector<CrewMoment::File> m_read;
    QString m_changing;
    bool m_cutShort = false;
};

}  // namespace kyt
