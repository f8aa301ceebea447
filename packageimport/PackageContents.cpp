#include "packageimport/PackageContents.h"

#include <QDir>

#include "kytdb/folder/DataFolder.h"

namespace kyt::packageimport {

bool IsBareFileName(const QString& name) {
    if (name.isEmpty() || name == QStringLiteral(".") || name.contains(QStringLiteral(".."))) return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        return false;
    return !QDir::isAbsolutePath(name) && !name.contains(QChar(0));
}

PackageContents::PackageContents(const QList<platform::ZipReader::Entry>& entries, const QStringList& crewExtensions) {
    if (!Check(entries, crewExtensions)) {
        m_crewName.clear();
        m_aircraftEntry = -1;
        m_crewEntries.clear();
    }
}

bool PackageContents::Check(const QList<platform::ZipReader::Entry>& entries, const QStringList& crewExtensions) {
    QStringList seen;
    for (int i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        if (entry.isFolder || entry.isLink || !IsBareFileName(entry.name)) {
            return Refuse(QStringLiteral("the entry '") + entry.name + QStringLiteral("' is not a plain file name"));
        }
        if (entry.name.compare(kytdb::Data::kAircraftFileName, Qt::CaseInsensitive) == 0) {
            if (m_aircraftEntry >= 0) return Refuse(QStringLiteral("it holds the aircraft register twice"));
            m_aircraftEntry = i;
            continue;
        }
        if (!CheckCrewFile(entry.name, crewExtensions, &seen)) return false;
        m_crewEntries << i;
    }
    if (!seen.contains(crewExtensions.value(0), Qt::CaseInsensitive)) {
        return Refuse(QStringLiteral("it holds no crew member's day file (") + crewExtensions.value(0) +
                      QStringLiteral(")"));
    }
    return true;
}

// One stem for all the crew files, each extension once, and a stem that a crew member could have been given.
bool PackageContents::CheckCrewFile(const QString& name, const QStringList& crewExtensions, QStringList* seen) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    const QString stem = dot < 0 ? name : name.left(dot);
    if (!crewExtensions.contains(extension, Qt::CaseInsensitive)) {
        return Refuse(QStringLiteral("the file '") + name + QStringLiteral("' is not a crew member's data file"));
    }
    // Another crew member's file is named as such, even where its extension was seen already.
    if (seen->isEmpty()) {
        m_crewName = stem;
    } else if (stem != m_crewName) {
        return Refuse(QStringLiteral("it holds the files of more than one crew member"));
    }
    if (seen->contains(extension, Qt::CaseInsensitive)) {
        return Refuse(QStringLiteral("it holds the file '") + name + QStringLiteral("' twice"));
    }
    const QString problem = kytdb::Data::PilotNameFormProblem(stem);
    if (!problem.isEmpty()) return Refuse(QStringLiteral("the crew member's name is not valid: ") + problem);
    if (kytdb::Data::IsReservedPilotName(stem)) {
        return Refuse(QStringLiteral("it holds the administrator's settings"));
    }
    *seen << extension;
    return true;
}

bool PackageContents::Refuse(const QString& problem) {
    m_problem = problem;
    return false;
}

}  // namespace kyt::packageimport
