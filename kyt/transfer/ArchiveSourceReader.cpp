#include "kyt/transfer/ArchiveSourceReader.h"

#include "kyt/app/CrewMoment.h"
#include "kytdb/core/EntryKind.h"
#include "kytdb/core/KytError.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/LockFile.h"
#include "kytdb/folder/SharedFilesLock.h"

namespace kyt {
namespace {

// The crew member's files of a moment as a backup takes them, the register apart.
ArchiveSourceReader::Reading FromMoment(CrewMoment::Reading&& moment, const QString& registerName) {
    ArchiveSourceReader::Reading reading{.files = {},
                                         .stamps = {},
                                         .missing = std::move(moment.missing),
                                         .aircraft = {},
                                         .problem = std::move(moment.problem)};
    if (!registerName.isEmpty()) reading.missing.removeAll(registerName);
    reading.files.reserve(moment.files.size());
    reading.stamps.reserve(moment.files.size());
    for (CrewMoment::File& file : moment.files) {
        if (!registerName.isEmpty() && file.name == registerName) {
            reading.aircraft = std::move(file.bytes);
            continue;
        }
        reading.files.emplace_back(std::move(file.name), std::move(file.bytes));
        reading.stamps.push_back(file.stamp);
    }
    return reading;
}

}  // namespace

ArchiveSourceReader::ArchiveSourceReader(const QString& folder, ReadHook hook)
    : m_folder(folder),
      m_reader(folder, kytdb::EntryKind::OpenRegularAt),
      m_moment(m_reader, folder, std::move(hook)) {}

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
        if (m_moment.SaveUnderWay(crew, names)) reading = {{}, {}, {}, {}, CrewMoment::CutShortText(crew, m_folder)};
        return reading;
    }
    // A file that goes missing while another program holds the crew member is that program's change under way,
    // not a file the folder lacks. The register is of the same moment: a merge renumbers the logbooks with it.
    const QStringList read = registerName.isEmpty() ? names : names + QStringList{registerName};
    CrewMoment::Reading moment = m_moment.Read(crew, read, state == kytdb::LockFile::State::HeldElsewhere);
    if (moment.changing) {
        const QString why = moment.cutShort ? CrewMoment::CutShortText(crew, m_folder) : ChangingText(crew);
        return {.files = {}, .stamps = {}, .missing = {}, .aircraft = {}, .problem = why};
    }
    return FromMoment(std::move(moment), registerName);
}

QString ArchiveSourceReader::ChangingText(const QString& what) const {
    return CrewMoment::ChangingText(what, m_folder);
}

ArchiveSourceReader::Reading ArchiveSourceReader::ReadOnce(const QStringList& names,
                                                           const QString& registerName) const {
    Reading reading = FromMoment(m_moment.ReadFiles(names), {});
    if (reading.problem.isEmpty()) ReadRegister(registerName, reading);
    return reading;
}

void ArchiveSourceReader::ReadRegister(const QString& registerName, Reading& reading) const {
    if (registerName.isEmpty()) return;
    try {
        // A register merge of another program writes under this lock, and its logbooks' numbers with it.
        const kytdb::SharedFilesLock shared(m_folder, kytdb::SharedFilesLock::Use::Read);
        const CrewMoment::Reading read = m_moment.ReadFiles({registerName});
        reading.problem = read.problem;
        if (!read.files.empty()) reading.aircraft = read.files.front().bytes;
    } catch (const kytdb::KytError& error) {
        reading.problem = error.Description();
    }
}

}  // namespace kyt
