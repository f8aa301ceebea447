#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

#include "kytdb/records/CrewMemberLock.h"
#include "packageimport/PackageContents.h"
#include "platform/zip/ZipReader.h"

namespace kyt::packageimport {

// Imports one data package into a data folder. Read checks the whole package before anything is written; Import
// unpacks it beside the folder, moves the crew member's files in only once every entry came out whole, and merges
// the aircraft register and the crew member's logbook through the data library. A failure at any step leaves the
// folder's files as they were. From Read on, the import holds the crew member's lock: a crew member that Kyt has
// open is refused, and Kyt cannot open them while the import runs.
class PackageImport {
public:
    // The largest entry accepted; the files of a crew member's whole career are far smaller.
    static constexpr qint64 kMaxEntryBytes = 64LL * 1024 * 1024;

    PackageImport(const QString& dataFolder, const QString& packagePath);

    // False, with Problem, when the package cannot be imported.
    bool Read();
    // The crew member's name as the folder will hold it (the spelling of a crew member it already holds).
    QString CrewName() const { return m_crewName; }
    bool ReplacesCrewMember() const { return m_replaces; }
    bool Import();
    QString Problem() const { return m_problem; }

private:
    bool LockCrewMember();
    bool Unpack(const QString& staging);
    bool IsWholeRecords(const QString& path);
    bool MoveIn(const QString& staging);
    bool Merge(const QString& staging);
    void PutBack(const QString& staging);
    QString CrewFilePath(int entry) const;
    bool Fail(const QString& problem);

    QString m_dataFolder;
    QString m_packagePath;
    platform::ZipReader m_zip;
    QList<int> m_crewEntries;
    int m_aircraftEntry = -1;
    QStringList m_extensions;
    QString m_crewName;
    bool m_replaces = false;
    QString m_problem;
    // The files moved into the folder, and for each whether an older file of that name was set aside.
    QList<QPair<QString, bool>> m_moved;
    bool m_registerExisted = false;
    std::unique_ptr<kytdb::CrewMemberLock> m_lock;
};

}  // namespace kyt::packageimport
