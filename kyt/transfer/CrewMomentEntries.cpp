#include "kyt/transfer/CrewMomentEntries.h"

#include <algorithm>
#include <utility>

namespace kyt {

CrewMomentEntries::CrewMomentEntries(QString folder) : m_folder(std::move(folder)) {}

void CrewMomentEntries::AddCrew(const QString& crew, const QStringList& names) {
    m_names[crew] << names;
    for (const QString& name : names) m_crewOf.insert(name, crew);
}

// A name that is no plain file as the crew member is first read (missing, a link, a folder) is one the zip leaves out
// and names or passes over, never reads: no part of the moment.
QStringList CrewMomentEntries::PlainFiles(const platform::WholeFileReader& reader, const QString& crew) const {
    QStringList plain;
    for (const QString& name : m_names.value(crew)) {
        if (reader.KindOf(name) == platform::WholeFileReader::Kind::File) plain << name;
    }
    return plain;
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
        CrewMoment::Reading reading = CrewMoment(reader, m_folder).Read(*crew, PlainFiles(reader, *crew), true);
        if (!reading.problem.isEmpty()) {
            *error = reading.problem;
            return std::nullopt;
        }
        // A file gone since the zip's list was made is another program's change of the crew member too.
        if (reading.changing) {
            m_changing = *crew;
            m_cutShort = reading.cutShort;
            *error = reading.cutShort ? CrewMoment::CutShortText(*crew, m_folder)
                                      : CrewMoment::ChangingText(*crew, m_folder);
            return std::nullopt;
        }
        m_current = *crew;
        m_read = std::move(reading.files);
    }
    // Asked again (an entry opened a second time), it is the same reading's.
    const auto read = std::find_if(m_read.begin(), m_read.end(), [&](const auto& file) { return file.name == name; });
    if (read == m_read.end()) {
        m_changing = *crew;
        m_cutShort = false;
        *error = CrewMoment::ChangingText(*crew, m_folder);
        return std::nullopt;
    }
    *stamp = read->stamp;
    return read->bytes;
}

}  // namespace kyt
