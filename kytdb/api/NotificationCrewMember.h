#pragma once

#include <cstdint>
#include <memory>

namespace kytdb {

class Notification;
class NotificationCrewMembers;
class Pilot;

// One addressee of a notice: a crew member and the day on which they accepted it (0 until then). Overdue is never
// stored: it is worked out from today's date each time it is read.
class NotificationCrewMember {
    struct Key {
        explicit Key() = default;
    };

public:
    NotificationCrewMember(Key, NotificationCrewMembers& parent);

    // The notice this addressee belongs to.
    std::shared_ptr<Notification> ParentAlert() const;
    const std::shared_ptr<kytdb::Pilot>& Pilot() const { return m_pilot; }
    // Not accepted, and today is after the notice's due date (on the due date itself not yet).
    bool IsOverdue() const;
    double AcceptedDate() const { return m_acceptedDate; }
    bool HasAccepted() const { return m_acceptedDate != 0; }
    // Records today as the day of acceptance and writes this addressee's record at once. Error 8 when the notice
    // has never been saved or the addressee has accepted already; error 1 "This notice was deleted in another
    // program." when it is gone from the file; a failed write leaves it not accepted.
    void Accept();

    // Library-internal.
    int32_t RecordNumber() const { return m_recordNumber; }
    void setRecordNumber(int32_t value) { m_recordNumber = value; }
    // Error 9 for null.
    void setPilot(std::shared_ptr<kytdb::Pilot> value);
    void setAcceptedDate(double value) { m_acceptedDate = value; }

private:
    friend class NotificationCrewMembers;

    NotificationCrewMembers* m_parent;
    int32_t m_recordNumber = 0;
    std::shared_ptr<kytdb::Pilot> m_pilot;
    double m_acceptedDate = 0;
};

}  // namespace kytdb
