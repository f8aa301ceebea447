#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kytdb/records/NotificationCrewRecord.h"

namespace kytdb {

class Notification;
class NotificationCrewMember;
class Pilot;

// The addressees of one notice, in list order: the crew members who must accept it. Crew members are matched by
// name without regard to letter case. Addressees taken off stay on a removed list whose records are blanked at
// every save of the notice. Owned by its notice, and keeps it alive through every pointer it hands out.
class NotificationCrewMembers {
public:
    // Library-internal: made by its notice only, with the path of the addressee file.
    NotificationCrewMembers(Notification& parent, QString path);
    ~NotificationCrewMembers();
    NotificationCrewMembers(const NotificationCrewMembers&) = delete;
    NotificationCrewMembers& operator=(const NotificationCrewMembers&) = delete;

    bool OneHasAccepted() const;
    bool OneIsOverdue() const;
    // True when no addressee is without acceptance, so also for an empty list.
    bool AllAccepted() const;
    // A new addressee, not accepted and not written. Error 11 when the crew member is an addressee already. A
    // null crew member is taken, and the next save of the notice then fails with "Pilot is not set".
    std::shared_ptr<NotificationCrewMember> Add(const std::shared_ptr<Pilot>& objPilot);
    // "Subscript out of range" when the crew member is not an addressee.
    std::shared_ptr<NotificationCrewMember> Item(const std::shared_ptr<Pilot>& objPilot) const;
    // Takes the addressee off the list; its record is blanked at the next save. "Subscript out of range" when the
    // crew member is not an addressee.
    void Delete(const std::shared_ptr<Pilot>& objPilot);
    bool Exists(const std::shared_ptr<Pilot>& objPilot) const;
    int32_t Count() const { return static_cast<int32_t>(m_members.size()); }

    // Walks the addressees in list order.
    class const_iterator {
    public:
        const_iterator(const NotificationCrewMembers* list, size_t index) : m_list(list), m_index(index) {}
        std::shared_ptr<NotificationCrewMember> operator*() const {
            return m_list->Handle(*m_list->m_members[m_index]);
        }
        const_iterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator& other) const = default;

    private:
        const NotificationCrewMembers* m_list;
        size_t m_index;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_members.size()); }

    // Library-internal.
    Notification& Parent() const { return m_parent; }
    // Appends an addressee for each record at the given 1-based positions, finding its crew member by name.
    void LoadMembers(const std::vector<NotificationCrewRecord>& records, const std::vector<int32_t>& positions,
                     const std::function<std::shared_ptr<Pilot>(const QString& name)>& pilotNamed);
    // One record that a save wrote, with what it held before (none where the save appended it), and the addressee
    // that took the number of a record appended.
    struct Written {
        int32_t position = 0;
        std::optional<NotificationCrewRecord> before;
        NotificationCrewMember* appended = nullptr;
    };
    // Writes every addressee, then blanks the records of those taken off. With `written`, each record written, in
    // order, for PutBack.
    void Save(std::vector<Written>* written = nullptr);
    // Puts back what a save wrote, the last record first: a record it replaced gets its bytes again, one it appended
    // is cut off again (or blanked where another was appended after it) and its addressee is unwritten again. Stops at the first failure
    // and raises it; what was not put back stays in `written`.
    void PutBack(std::vector<Written>& written) const;
    // Error 1 "Pilot is not set" for an addressee without a crew member; appends a record not yet written. With
    // `written`, the record written is added to it.
    void SaveMember(NotificationCrewMember& member, std::vector<Written>* written = nullptr) const;
    void BlankMember(const NotificationCrewMember& member, std::vector<Written>* written = nullptr) const;
    // The 1-based position of the crew member's addressee, 0 when none.
    int32_t IndexOfPilot(const Pilot* pilot) const;
    // A pointer to one of this list's addressees that keeps the notice alive.
    std::shared_ptr<NotificationCrewMember> Handle(NotificationCrewMember& member) const;

private:
    NotificationCrewMember& Append(std::shared_ptr<Pilot> pilot);

    Notification& m_parent;
    QString m_path;
    std::vector<std::unique_ptr<NotificationCrewMember>> m_members;
    std::vector<std::unique_ptr<NotificationCrewMember>> m_removed;
};

}  // namespace kytdb
