#include "kyt/transfer/CrewMomentEntries.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace kyt {

CrewMomentEntries::CrewMomentEntries(QString folder) : m_folder(std::move(folder)) {}

// A name that is no plain file now is one the zip leaves out and names, never reads: it is no part of the moment.
void CrewMomentEntries::AddCrew(const QString& crew, const QStringList& names) {
    for (const QString& name : names) {
        const QFileInfo file(QDir(m_folder).filePath(name));
        if (file.isSymLink() || !file.isFile()) continue;
        m_names[crew] << name;
        m_crewOf.insert(name, crew);
    }
}

platform::ZipWriter::EntryReader CrewMomentEntries::Reader() {
    return [this](const platform::WholeFileReader& reader, const QString& name, QString* error,
                  platform::WholeFileReader::Stamp* stamp) { return Read(reader, name, error, stamp); };
}

std::optional<QByteArray> CrewMomentEntries::Read(const platform::WholeFileReader& reader, const QString& name,
                                                  QString* error, platform::WholeFileReader::Stamp* stamp) {
    const auto crew = m_crewOf.constFind(name);
    if (crew == m_crewOf.cend()) return reader.Read(name, error, stamp);
    if (*crew != m_current) {
        m_current.clear();
        m_read.clear();
        CrewMoment::Reading reading = CrewMoment(reader, m_folder).Read(*crew, m_names.value(*crew), true);
        if (!reading.problem.isEmpty()) {
            *error = reading.problem;
            return std::nullopt;
        }
        // A file gone since the zip's list was made is another program's change of the crew member too.
        if (reading.changing) {
            m_changing = *crew;
            *error = CrewMoment::ChangingText(*crew, m_folder);
            return std::nullopt;
        }
        m_current = *crew;
        m_read = std::move(reading.files);
    }
    // Asked again (an entry opened a second time), it is the same reading's.
    const auto read = std::find_if(m_read.begin(), m_read.end(), [&](const auto& file) { return file.name == name; });
    if (read == m_read.end()) {
        m_changing = *crew;
        *error = CrewMoment::ChangingText(*crew, m_folder);
        return std::nullopt;
    }
    *stamp = read->stamp;
    return read->bytes;
}

}  // namespace kyt
