#include "kytdb/folder/CrewFileStamps.h"

#include <utility>

#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/FileTypes.h"

namespace kytdb {
namespace {

// The stamp of the crew member's file of that extension: one look at the name under the stored spelling, as the
// files are after every load; the folder is listed for another spelling only when nothing is there.
FileStamp StampOf(const QString& storedName, const QString& extension) {
    const FileStamp stamp = FileStamp::Of(Data::ReadPathOf(Data::PilotFileStem(storedName) + extension));
    if (!stamp.IsEmpty()) return stamp;
    return FileStamp::Of(Data::ReadPathOf(Data::PilotFilePath(storedName, extension)));
}

}  // namespace

CrewFileStamps CrewFileStamps::Of(const QString& storedName) {
    CrewFileStamps stamps;
    const auto fileTypes = NewFileTypes();
    for (int16_t i = 1; i <= fileTypes->Count(); ++i) {
        stamps.m_stamps.push_back(StampOf(storedName, fileTypes->Item(i)));
    }
    return stamps;
}

CrewFileStamps CrewFileStamps::Taken(std::vector<FileStamp> stamps) {
    CrewFileStamps taken;
    taken.m_stamps = std::move(stamps);
    return taken;
}

bool CrewFileStamps::StillMatch(const QString& storedName) const {
    const auto fileTypes = NewFileTypes();
    if (m_stamps.size() != static_cast<size_t>(fileTypes->Count())) return false;
    // The settled test first: it needs no look at the disk, and a missing file's empty stamp fails it.
    for (const FileStamp& stamp : m_stamps) {
        if (!stamp.Settled()) return false;
    }
    for (int16_t i = 1; i <= fileTypes->Count(); ++i) {
        const FileStamp now = StampOf(storedName, fileTypes->Item(i));
        if (!m_stamps[static_cast<size_t>(i - 1)].Matches(now)) return false;
    }
    return true;
}

FileStamp CrewFileStamps::OfExtension(const QString& extension) const {
    const auto fileTypes = NewFileTypes();
    for (int16_t i = 1; i <= fileTypes->Count() && static_cast<size_t>(i) <= m_stamps.size(); ++i) {
        if (fileTypes->Item(i).compare(extension, Qt::CaseInsensitive) == 0)
            return m_stamps[static_cast<size_t>(i - 1)];
    }
    return {};
}

CrewFileStamps CrewFileStamps::With(const QString& extension, const FileStamp& stamp) const {
    CrewFileStamps changed = *this;
    const auto fileTypes = NewFileTypes();
    for (int16_t i = 1; i <= fileTypes->Count() && static_cast<size_t>(i) <= changed.m_stamps.size(); ++i) {
        if (fileTypes->Item(i).compare(extension, Qt::CaseInsensitive) == 0)
            changed.m_stamps[static_cast<size_t>(i - 1)] = stamp;
    }
    return changed;
}

bool CrewFileStamps::Agree(const CrewFileStamps& later) const {
    return EachFile(later, &FileStamp::Matches);
}

bool CrewFileStamps::SameContents(const CrewFileStamps& later) const {
    return EachFile(later, &FileStamp::SameContents);
}

bool CrewFileStamps::EachFile(const CrewFileStamps& later, bool (FileStamp::*same)(const FileStamp&) const) const {
    if (m_stamps.size() != later.m_stamps.size()) return false;
    for (size_t i = 0; i < m_stamps.size(); ++i) {
        const FileStamp& before = m_stamps[i];
        const FileStamp& after = later.m_stamps[i];
        if (before.IsEmpty() != after.IsEmpty()) return false;
        if (!before.IsEmpty() && !(before.*same)(after)) return false;
    }
    return true;
}

bool CrewFileStamps::SameDayFile(const CrewFileStamps& later) const {
    const QString day = QStringLiteral(".60D");
    return OfExtension(day).SameFile(later.OfExtension(day));
}

}  // namespace kytdb
