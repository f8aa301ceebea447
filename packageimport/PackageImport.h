#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "kytdb/core/ChangeOutcome.h"
#include "kytdb/core/ForeignFile.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "packageimport/PackageContents.h"
#include "platform/zip/ZipReader.h"

namespace kytdb {
class ImportJournal;
}

namespace kyt::packageimport {

// Imports one data package into a data folder, all or nothing. Read checks the package's directory and every file
// in it before anything is written or asked; Import unpacks it into a working folder beside the data and checks
// every file there again, then moves the crew member's files in and merges the aircraft register and the crew
// member's logbook through the data library, each change noted first in the import's journal
// (kytdb::ImportJournal). A failure at any step takes back what the import changed, and only that; an import that a
// kill or a power cut stopped is taken back by the next load of the folder. From Read on, the import holds the crew
// member's lock: a crew member that Kyt has open is refused, and Kyt cannot open them while the import runs.
class PackageImport {
public:
    // The largest entry accepted, as for a file read from another folder.
    static constexpr qint64 kMaxEntryBytes = kytdb::ForeignFile::kMaxBytes;

    // The points an import passes, in order, each once a change is on the disk (the file steps once per file).
    enum class Step { Unpacked, Begun, FileSetAside, FileMovedIn, AircraftNoted, AircraftMerged, LogbookMerged, Done };

    PackageImport(const QString& dataFolder, const QString& packagePath);
    ~PackageImport();

    // False, with Problem, when the package cannot be imported.
    bool Read();
    // The crew member's name as the folder will hold it (the spelling of a crew member it already holds).
    QString CrewName() const { return m_crewName; }
    bool ReplacesCrewMember() const { return m_replaces; }
    // The paths of the crew member's files of each kind that the data folder holds in several spellings, as Read's
    // look at the name found them; empty where each kind has one spelling at most.
    QStringList SpeltFiles() const { return m_spelt; }
    // Done, or refused with why (never an empty text); Problem holds the same reason.
    kytdb::ChangeOutcome Import();
    QString Problem() const { return m_problem; }
    // After a failed Import: false when part of what it changed could not be taken back yet (the next load of the
    // folder takes it back).
    bool TakenBack() const { return m_takenBack; }

    // Told of each step the import passes: the tests stop an import there (a kill) or let another program act.
    void SetStepObserver(std::function<void(Step)> observer) { m_observer = std::move(observer); }

private:
    bool LockCrewMember(const QString& name);
    bool CheckNothingInTheWay();
    bool CheckEntries();
    bool ImportInJournal();
    bool Unpack(const QString& workingFolder);
    bool Extract(int entry, const QString& path);
    bool MakeMissing(const QString& unpacked);
    bool CheckUnpacked(const QString& unpacked, const QString& aircraft);
    bool Begin(kytdb::ImportJournal& journal);
    bool Merge(kytdb::ImportJournal& journal, const QString& aircraft, const QString& unpacked);
    bool MoveIn(kytdb::ImportJournal& journal, const QString& unpacked);
    bool LogbookStillIn();
    void Reached(Step step) const;
    bool Fail(const QString& problem);

    QString m_dataFolder;
    QString m_packagePath;
    platform::ZipReader m_zip;
    int m_aircraftEntry = -1;
    QStringList m_extensions;
    // The package's crew entries by the library's spelling of their extension.
    QMap<QString, int> m_crewEntries;
    // The kinds of file the package has none of, made in the working folder because the crew member has none either.
    QStringList m_made;
    QString m_crewName;
    QStringList m_spelt;
    bool m_replaces = false;
    bool m_takenBack = true;
    QString m_problem;
    // What the disk reported as the import's commit was put on it: done, and told with its success.
    QString m_notOnDisk;
    std::unique_ptr<kytdb::CrewMemberLock> m_lock;
    std::function<void(Step)> m_observer;
};

}  // namespace kyt::packageimport
