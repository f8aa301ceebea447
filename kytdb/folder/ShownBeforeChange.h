#pragma once

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include "kytdb/records/ReadElsewhere.h"

namespace kytdb {

// The crew members whose rename or delete a load found cut short and may not finish (another program finishes it,
// CrewMemberLock::OtherFinisher): each is listed under the name they had before the change, and each of their files
// is read from where the change's journal has it now (under the old name, under the new one, set aside in the
// working folder). Only the readers of a load ask here: every write goes to the crew member's own names, where the
// WriteGate refuses it, as this program holds no lock there (the folder takes none, or another program holds it).
class ShownBeforeChange : public ReadElsewhere {
public:
    // The crew member `name` as stored, the new name of a rename (empty for a delete), and where each of their
    // files (by the name it had before the change) is read from: paths in the data folder or its working folder.
    void Add(const QString& dataFolder, const QString& name, const QString& newName,
             const QMap<QString, QString>& readFrom);
    bool IsEmpty() const override { return m_readFrom.isEmpty(); }
    // Asked at every save: almost always of nobody, where folding the name's letter case would cost more than the rest.
    bool Shows(const QString& name) const { return !m_shown.isEmpty() && m_shown.contains(name.toCaseFolded()); }
    // Where the file at `path` is read from, when it is a file of a crew member shown as before their change; else
    // the empty text.
    QString Elsewhere(const QString& path) const override;
    // The crew list of the folder (sorted, without regard to letter case) as the crew members shown here stood
    // before their change: each under their old name, and no longer under the new one.
    QStringList Listed(const QStringList& names) const;

private:
    QString m_folder;
    // By the case-folded file name in the data folder.
    QHash<QString, QString> m_readFrom;
    QSet<QString> m_shown;
    QStringList m_names;
    QSet<QString> m_newNames;
};

}  // namespace kytdb
