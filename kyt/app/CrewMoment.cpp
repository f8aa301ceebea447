#include "kyt/app/CrewMoment.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

#include "kytdb/core/FileStamp.h"
#include "kytdb/folder/ChangeElsewhere.h"
#include "kytdb/folder/CrewMemberLock.h"

namespace kyt {
namespace {

const QString kLogbook = QStringLiteral(".60L");
// What a logbook save notes beside the logbook until the day's totals follow it (LogbookPendingDays).
const QString kPending = QStringLiteral(".pending");

// The pending-days file of the logbook as the folder spells it, or of the crew member's own spelling where no logbook
// is named.
QString PendingName(const QString& crew, const QStringList& names) {
    for (const QString& name : names) {
        if (name.endsWith(kLogbook, Qt::CaseInsensitive)) return name + kPending;
    }
    return crew + kLogbook + kPending;
}

std::vector<kytdb::FileStamp> StampsOf(const QString& folder, const QStringList& names) {
    std::vector<kytdb::FileStamp> stamps;
    stamps.reserve(static_cast<size_t>(names.size()));
    for (const QString& name : names) stamps.push_back(kytdb::FileStamp::Of(folder + name));
    return stamps;
}

}  // namespace

CrewMoment::CrewMoment(const platform::WholeFileReader& reader, QString folder, ReadHook hook)
    : m_reader(reader), m_folder(std::move(folder)), m_hook(std::move(hook)) {
    if (!m_folder.endsWith(u'/')) m_folder += u'/';
}

CrewMoment::Reading CrewMoment::Read(const QString& crew, const QStringList& names, bool missingIsChange) const {
    const QString pending = PendingName(crew, names);
    std::chrono::milliseconds wait{1};
    Reading reading;
    for (int round = 0; round < kReadings; ++round, wait *= 2) {
        if (round > 0 || ChangeBegun(pending)) WaitForSave(pending, wait);
        reading = ReadOnce(crew, names);
        if (!reading.problem.isEmpty()) return reading;
        if (!reading.changing && !(missingIsChange && !reading.missing.isEmpty())) return reading;
    }
    reading.changing = true;
    reading.cutShort = SaveCutShort(crew, pending);
    return reading;
}

// The pending-days file stands while nobody holds the crew member: every save holds their lock from before it notes
// its days until after it has removed them. The file must be the same one after the look at the lock, so that a save
// that took the lock just after the look is not taken for one cut short. The look makes and changes no file.
bool CrewMoment::SaveCutShort(const QString& crew, const QString& pending) const {
    const kytdb::FileStamp before = kytdb::FileStamp::Of(m_folder + pending);
    if (before.IsEmpty()) return false;
    kytdb::CrewMemberLock lock(m_folder, crew);
    return lock.Look() && before.Matches(kytdb::FileStamp::Of(m_folder + pending));
}

QString CrewMoment::ChangingText(const QString& crew, const QString& folder) {
    return QStringLiteral("another program was changing '") + crew + QStringLiteral("' in '") +
           QDir::toNativeSeparators(QDir::cleanPath(folder)) + u'\'';
}

QString CrewMoment::CutShortText(const QString& crew, const QString& folder) {
    return QStringLiteral("a logbook save of '") + crew + QStringLiteral("' in '") +
           QDir::toNativeSeparators(QDir::cleanPath(folder)) +
           QStringLiteral("' was cut short, and no program has them open any more: opening '") + crew +
           QStringLiteral("' in Kyt finishes that save");
}

QString CrewMoment::CutShortLeftOutText() {
    return QStringLiteral(
        "a logbook save of theirs was cut short, and no program has them open any more: open them in Kyt, which "
        "finishes that save, and the next backup holds them");
}

bool CrewMoment::SaveUnderWay(const QString& crew, const QStringList& names) const {
    return ChangeBegun(PendingName(crew, names));
}

// Waits up to `wait`, but reads on as soon as a logbook save seen under way ends: the next one is then least likely to
// have begun.
void CrewMoment::WaitForSave(const QString& pending, std::chrono::milliseconds wait) const {
    const auto end = std::chrono::steady_clock::now() + wait;
    bool saving = ChangeBegun(pending);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        const bool still = ChangeBegun(pending);
        if (saving && !still) return;
        saving = still;
    }
}

bool CrewMoment::ChangeBegun(const QString& pending) const {
    return m_reader.KindOf(pending) != platform::WholeFileReader::Kind::Missing;
}

// The stamps before and after the reading bound it: a file whose stamp proves it unchanged across them held still,
// and any other is read again. A save that began before the reading and had not ended after it shows its pending file.
CrewMoment::Reading CrewMoment::ReadOnce(const QString& crew, const QStringList& names) const {
    Reading reading;
    const QString pending = PendingName(crew, names);
    const std::vector<kytdb::FileStamp> before = StampsOf(m_folder, names);
    if (ChangeBegun(pending)) {
        reading.changing = true;
        return reading;
    }
    reading = ReadFiles(names);
    if (!reading.problem.isEmpty()) return reading;
    const std::vector<kytdb::FileStamp> after = StampsOf(m_folder, names);
    std::vector<size_t> unproved;
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i].IsEmpty() && after[i].IsEmpty()) continue;
        if (!before[i].Matches(after[i])) {
            reading.changing = true;
            return reading;
        }
        if (!before[i].Proves(after[i])) unproved.push_back(i);
    }
    reading.changing = (!unproved.empty() && !BytesUnchanged(crew, names, reading, unproved)) || ChangeBegun(pending);
    return reading;
}

CrewMoment::Reading CrewMoment::ReadFiles(const QStringList& names) const {
    Reading reading;
    for (const QString& name : names) {
        if (m_hook) m_hook(name);
        File file{name, {}, {}};
        int failure = 0;
        auto bytes = m_reader.Read(name, &reading.problem, &file.stamp, &failure);
        // A name that is not there is told apart from one that could not be read by the open's own answer.
        if (!bytes && failure == ENOENT) {
            reading.problem.clear();
            reading.missing << name;
            continue;
        }
        if (!bytes) return reading;
        file.bytes = std::move(*bytes);
        reading.files.push_back(std::move(file));
    }
    return reading;
}

// Where no stamp proves a file, its bytes now must be those read, and its stamp still the one before the reading, with
// no change of several files under way that could have replaced the others before the reading and would replace it
// after.
bool CrewMoment::BytesUnchanged(const QString& crew, const QStringList& names, const Reading& reading,
                                const std::vector<size_t>& unproved) const {
    if (kytdb::ChangeElsewhere::UnderWay(m_folder, crew)) return false;
    for (const size_t index : unproved) {
        const QString& name = names[static_cast<qsizetype>(index)];
        const auto read = std::find_if(reading.files.begin(), reading.files.end(),
                                       [&](const File& file) { return file.name == name; });
        if (read == reading.files.end()) return false;
        platform::WholeFileReader::Stamp stamp;
        const auto again = m_reader.Read(name, nullptr, &stamp);
        if (!again || *again != read->bytes || stamp != read->stamp) return false;
    }
    return true;
}

}  // namespace kyt
