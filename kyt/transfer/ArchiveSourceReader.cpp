#include "kyt/transfer/ArchiveSourceReader.h"

#include "kyt/app/CrewMoment.h"
#include "kytdb/core/EntryKind.h"
#include "kytdb/core/KytError.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/LockFile.h"
#include "kytdb/folder/SharedFilesLock.h"

namespace kyt {

ArchiveSourceReader::ArchiveSourceReader(const QString& folder, ReadHook hook)
    : m_folder(folder), m_reader(folder, kytdb::EntryKind::OpenRegularAt), m_hook(std::move(hook)) {}

ArchiveSourceReader::Reading ArchiveSourceReader::Read(const QString& crew, const QStringList& names,
                                                       const QString& registerName) const {
    // This program changes nothing of the folder while its own run reads it.
    if (kytdb::CrewMemberLock::HeldHere(m_folder, crew)) return ReadOnce(names, registerName);
    // A reading shares the lock with other readers and keeps every change of the crew member off, and a user who
    // may not write the folder can take it all the same.
    kytdb::LockFile lock(kytdb::CrewMemberLock::PathOf(m_folder, crew));
    const kytdb::LockFile::State state = lock.TakeShared();
    if (state == kytdb::LockFile::State::NotALock || state == kytdb::LockFile::State::Failed)
        return {.files = {}, .stamps = {}, .missing = {}, .aircraft = {}, .problem = lock.Problem()};
    if (state == kytdb::LockFile::State::Held) {
        // Nobody saves under the shared lock: a logbook save's pending days are one that a kill cut short, its days
        // not yet brought into line with the logbook until the crew member is next opened.
        Reading reading = ReadOnce(names, registerName);
        if (CrewMoment(m_reader, m_folder).SaveUnderWay(crew, names)) reading = {{}, {}, {}, {}, ChangingText(crew)};
        return reading;
    }
    // A file that goes missing while another program holds the crew member is that program's change under way,
    // not a file the folder lacks. The register is of the same moment: a merge renumbers the logbooks with it.
    const QStringList read = registerName.isEmpty() ? names : names + QStringList{registerName};
    const CrewMoment::Reading moment =
        CrewMoment(m_reader, m_folder, m_hook).Read(crew, read, state == kytdb::LockFile::State::HeldElsewhere);
    if (moment.changing)
        return {.files = {}, .stamps = {}, .missing = {}, .aircraft = {}, .problem = ChangingText(crew)};
    Reading reading{.files = {}, .stamps = {}, .missing = moment.missing, .aircraft = {}, .problem = moment.problem};
    reading.missing.removeAll(registerName);
    for (const CrewMoment::File& file : moment.files) {
        if (!registerName.isEmpty() && file.name == registerName) {
            reading.aircraft = file.bytes;
            continue;
        }
        reading.files.emplace_back(file.name, file.bytes);
        reading.stamps.push_back(file.stamp);
    }
    return reading;
}

QString ArchiveSourceReader::ChangingText(const QString& what) const {
    return CrewMoment::ChangingText(what, m_folder);
}

ArchiveSourceReader::Reading ArchiveSourceReader::ReadOnce(const QStringList& names,
                                                           const QString& registerName) const {
    Reading reading;
    for (const QString& name : names) {
        if (m_hook) m_hook(name);
        if (m_reader.KindOf(name) == platform::WholeFileReader::Kind::Missing) {
            reading.missing << name;
            continue;
        }
        platform::WholeFileReader::Stamp stamp;
        auto bytes = ReadFile(name, &reading.problem, &stamp);
        if (!bytes) return reading;
        reading.files.emplace_back(name, std::move(*bytes));
        reading.stamps.push_back(stamp);
    }
    ReadRegister(registerName, reading);
    return reading;
}

void ArchiveSourceReader::ReadRegister(const QString& registerName, Reading& reading) const {
    if (registerName.isEmpty()) return;
    try {
        // A register merge of another program writes under this lock, and its logbooks' numbers with it.
        const kytdb::SharedFilesLock shared(m_folder, kytdb::SharedFilesLock::Use::Read);
        if (m_hook) m_hook(registerName);
        if (m_reader.KindOf(registerName) != platform::WholeFileReader::Kind::Missing)
            reading.aircraft = ReadFile(registerName, &reading.problem);
    } catch (const kytdb::KytError& error) {
        reading.problem = error.Description();
    }
}

std::optional<QByteArray> ArchiveSourceReader::ReadFile(const QString& name, QString* problem,
                                                        platform::WholeFileReader::Stamp* stamp) const {
    return m_reader.Read(name, problem, stamp);
}

}  // namespace kyt
