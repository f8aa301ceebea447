#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/zip/ZipReader.h"

namespace kyt::packageimport {

// What a data package may hold, judged from its directory alone before anything is written: bare file names,
// "Aircraft.dat" at most once, and otherwise only the files of one crew member, the day file among them.
class PackageContents {
public:
    // The crew member's file extensions, in the library's order.
    PackageContents(const QList<platform::ZipReader::Entry>& entries, const QStringList& crewExtensions);

    // The reason the package is refused; empty when it may be imported.
    QString Problem() const { return m_problem; }
    QString CrewName() const { return m_crewName; }
    // The position of "Aircraft.dat" among the entries, -1 when the package has none.
    int AircraftEntry() const { return m_aircraftEntry; }
    // The positions of the crew member's files among the entries.
    QList<int> CrewEntries() const { return m_crewEntries; }

private:
    bool Check(const QList<platform::ZipReader::Entry>& entries, const QStringList& crewExtensions);
    bool CheckCrewFile(const QString& name, const QStringList& crewExtensions, QStringList* seen);
    bool Refuse(const QString& problem);

    QString m_problem;
    QString m_crewName;
    int m_aircraftEntry = -1;
    QList<int> m_crewEntries;
};

// Whether an entry name is a plain file name that cannot lead out of the folder it is extracted to.
bool IsBareFileName(const QString& name);

}  // namespace kyt::packageimport
