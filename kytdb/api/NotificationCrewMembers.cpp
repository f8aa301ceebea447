/*
 * Keeps a notice's addressees in memory and matches them to records in the addressee file. An
 * addressee's record number links the two: 0 means not yet written, anything else is its 1-based
 * position in the file. Those taken off move to a second list, so that a save can still find and
 * blank their records. A save can log each record it writes together with the earlier contents,
 * and PutBack works through that log backwards to undo it.
 */
#include "kytdb/api/NotificationCrewMembers.h"

#include <algorithm>

#include "kytdb/api/Notification.h"
#include "kytdb/api/NotificationCrewMember.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/records/CrewNotificationFile.h"
#include "kytdb/records/NotificationCrewRecord.h"

namespace kytdb {

NotificationCrewMembers::NotificationCrewMembers(Notification& parent, QString path)
    : m_parent(parent), m_path(std::move(path)) {}

NotificationCrewMembers::~NotificationCrewMembers() = default;

// Looks at the present list only, so taking off the one addressee who had accepted unlocks the
// notice again.
bool NotificationCrewMembers::OneHasAccepted() const {
    return std::any_of(m_members.begin(), m_members.end(), [](const auto& m) { return m->HasAccepted(); });
}

bool NotificationCrewMembers::OneIsOverdue() const {
    return std::any_of(m_members.begin(), m_members.end(), [](const auto& m) { return m->IsOverdue(); });
}

bool NotificationCrewMembers::AllAccepted() const {
    return std::all_of(m_members.begin(), m_members.end(), [](const auto& m) { return m->HasAccepted(); });
}

std::shared_ptr<NotificationCrewMember> NotificationCrewMembers::Add(const std::shared_ptr<Pilot>& objPilot) {
    // Those taken off are not searched: a crew member added again gets a new addressee with no
    // record number, while the old one still waits to have its record blanked.
    if (IndexOfPilot(objPilot.get()) != 0) ErrorDescriptions::RaiseError(KytErrorCode::PilotExists, objPilot->Name());
    return Handle(Append(objPilot));
}

std::shared_ptr<NotificationCrewMember> NotificationCrewMembers::Item(const std::shared_ptr<Pilot>& objPilot) const {
    const int32_t index = IndexOfPilot(objPilot.get());
    if (index == 0) ErrorDescriptions::RaiseSubscriptOutOfRange();
    return Handle(*m_members[static_cast<size_t>(index - 1)]);
}

void NotificationCrewMembers::Delete(const std::shared_ptr<Pilot>& objPilot) {
    const int32_t index = IndexOfPilot(objPilot.get());
    if (index == 0) ErrorDescriptions::RaiseSubscriptOutOfRange();
    const auto position = m_members.begin() + (index - 1);
    // Moved rather than destroyed: pointers handed out earlier keep the notice alive, not the
    // single addressee, and would dangle. The record number is also still needed for blanking.
    m_removed.push_back(std::move(*position));
    m_members.erase(position);
}

bool NotificationCrewMembers::Exists(const std::shared_ptr<Pilot>& objPilot) const {
    return IndexOfPilot(objPilot.get()) != 0;
}

void NotificationCrewMembers::LoadMembers(
    const std::vector<NotificationCrewRecord>& records, const std::vector<int32_t>& positions,
    const std::function<std::shared_ptr<Pilot>(const QString& name)>& pilotNamed) {
    for (const int32_t position : positions) {
        const NotificationCrewRecord& record = records[static_cast<size_t>(position - 1)];
        // Positions 2 and 5 read records[1] and records[4] and become record numbers 2 and 5.
        // Append skips the duplicate check of Add, so two records for one crew member give two
        // addressees.
        NotificationCrewMember& member = Append(pilotNamed(record.PilotName.Text()));
        member.setRecordNumber(position);
        member.setAcceptedDate(record.AcceptedDate);
    }
}

void NotificationCrewMembers::Save(std::vector<Written>* written) {
    // Addressees go first, so a failure among them leaves the records of those taken off
    // untouched.
    for (const auto& member : m_members) SaveMember(*member, written);
    for (const auto& member : m_removed) BlankMember(*member, written);
}

void NotificationCrewMembers::SaveMember(NotificationCrewMember& member, std::vector<Written>* written) const {
    if (!member.Pilot()) ErrorDescriptions::RaiseError(KytErrorCode::General, QStringLiteral("Pilot is not set"));
    NotificationCrewRecord record;
    // The notice needs its number before this runs; Notification::Save writes the notice first,
    // and Accept refuses an unsaved one.
    record.NotificationRecordNumber = m_parent.RecordNumber();
    record.PilotName.SetText(member.Pilot()->Name());
    record.AcceptedDate = member.AcceptedDate();
    Written write;
    const int32_t position =
        CrewNotificationFile::Open(m_path).Write(member.RecordNumber(), record, written ? &write.before : nullptr);
    if (written) {
        write.position = position;
        // Must be tested before the new number is set below. An addressee at 0 whose record lands
        // at 7 is remembered here, so that PutBack can return it to 0.
        if (member.RecordNumber() == 0) write.appended = &member;
        written->push_back(std::move(write));
    }
    member.setRecordNumber(position);
}

void NotificationCrewMembers::BlankMember(const NotificationCrewMember& member, std::vector<Written>* written) const {
    // Never written, so there is nothing in the file to blank.
    if (member.RecordNumber() == 0) return;
    Written write;
    CrewNotificationFile::Open(m_path).Blank(member.RecordNumber(), written ? &write.before : nullptr);
    if (!written) return;
    write.position = member.RecordNumber();
    written->push_back(std::move(write));
}

void NotificationCrewMembers::PutBack(std::vector<Written>& written) const {
    const auto file = CrewNotificationFile::Open(m_path);
    // After a save that replaced record 3 and appended 7 and 8, this takes back 8, then 7, then
    // restores 3. Going backwards lets each appended record be the last in the file when its turn
    // comes.
    while (!written.empty()) {
        const Written& last = written.back();
        if (last.before) {
            file.Write(last.position, *last.before);
        } else {
            file.TakeBackAppended(last.position);
        }
        if (last.appended) last.appended->setRecordNumber(0);
        // Dropped only after its record is back, so an entry that fails stays in the log for the
        // caller to see.
        written.pop_back();
    }
}

// Counting from 1 leaves 0 free for "none", so callers subtract 1 before indexing. With duplicates
// the first match wins.
int32_t NotificationCrewMembers::IndexOfPilot(const Pilot* pilot) const {
    // An addressee without a crew member matches no crew member.
    for (size_t i = 0; i < m_members.size(); ++i) {
        const auto& own = m_members[i]->Pilot();
        if (own && own->Equals(pilot)) return static_cast<int32_t>(i + 1);
    }
    return 0;
}

std::shared_ptr<NotificationCrewMember> NotificationCrewMembers::Handle(NotificationCrewMember& member) const {
    return std::shared_ptr<NotificationCrewMember>(m_parent.shared_from_this(), &member);
}

NotificationCrewMember& NotificationCrewMembers::Append(std::shared_ptr<Pilot> pilot) {
    auto member = std::make_unique<NotificationCrewMember>(NotificationCrewMember::Key{}, *this);
    // Set directly because setPilot refuses null, which both Add and LoadMembers may pass on. Each
    // addressee has its own allocation, so its address stays valid when the vector grows;
    // handed-out pointers and the save log rely on that.
    member->m_pilot = std::move(pilot);
    m_members.push_back(std::move(member));
    return *m_members.back();
}

}  // namespace kytdb
