#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "kytdb/api/NotificationCrewMembers.h"
#include "kytdb/api/NotificationType.h"

namespace kytdb {

class KytError;
class Notifications;
struct NotificationRecord;
class Pilot;
struct NotificationCrewRecord;

// A crew notice that its addressees must accept by a due date: a document change (a link, kept as text only and
// never opened by the library) or a memo, always with a title. Once any addressee has accepted, the content is
// locked. A notice, its addressee list and every addressee ever put on it live and die together: each hands out
// the others as shared pointers that keep the whole notice alive.
class Notification : public std::enable_shared_from_this<Notification> {
    struct Key {
        explicit Key() = default;
    };

public:
    // Due in 14 days from today, created today, no texts, not saved.
    Notification(Key, std::shared_ptr<const Notifications> parent);
    ~Notification();

    QString Title() const { return m_title; }
    // Error 8 when locked. The file keeps the first 50 characters.
    void setTitle(const QString& value);
    // False while the library fills the notice from its record; otherwise true once any addressee has accepted.
    bool IsLocked() const;
    QString DocumentLink() const { return m_documentLink; }
    // Error 8 when locked, error 14 "DocumentLink too long" beyond 1024 characters; empties the memo.
    void setDocumentLink(const QString& value);
    // A document change when there is a link, otherwise a memo.
    NotificationType TheType() const;
    QString Memo() const { return m_memo; }
    // Error 8 when locked, error 14 "Text too long" beyond 555 characters; empties the link.
    void setMemo(const QString& value);
    double DateCreated() const { return m_dateCreated; }
    double AcceptanceDate() const { return m_acceptanceDate; }
    // Error 8 when locked; "Overflow" for a value that is no date (a stored one is taken as it is).
    void setAcceptanceDate(double value);
    QString AcceptanceDueInDaysAsString() const;
    // "Now" when the date is today or earlier, else "1 day", "2 days", ... (times of day are ignored).
    QString DueInDaysAsString(double dtAcceptanceDate) const;
    // The notice's own addressee list (the same list on every read).
    std::shared_ptr<NotificationCrewMembers> CrewMembers() const;
    // Checks the notice (error 14: "Title is not set", "Memo not set", "Completion date cannot be in the past"),
    // writes its record (appended on the first save) and then its addressees' records.
    void Save();

    // Library-internal.
    // Builds the addressee list from the records of this notice's number (positions given 1-based), finding each
    // addressee's crew member by name through `pilotNamed`.
    void Init(int32_t recordNumber, const std::vector<NotificationCrewRecord>& allRecords,
              const std::vector<int32_t>& ownPositions,
              const std::function<std::shared_ptr<Pilot>(const QString& name)>& pilotNamed);
    void setLoading(bool value) { m_loading = value; }
    int32_t RecordNumber() const { return m_recordNumber; }
    void setRecordNumber(int32_t value) { m_recordNumber = value; }
    bool IsSaved() const { return m_recordNumber != 0; }
    // Refuses a saved notice that another program deleted since it was read (Notifications::RequireStored).
    void RequireStored() const;
    void setDateCreated(double value) { m_dateCreated = value; }

private:
    friend std::shared_ptr<Notification> NewNotification(std::shared_ptr<const Notifications> parent);

    void RequireUnlocked() const;
    void SaveEdit();
    // Puts back what an edit's save wrote after `failure`; raises what stands where that fails as well.
    void PutBackEdit(const NotificationRecord& before, std::vector<NotificationCrewMembers::Written>& written,
                     const KytError& failure) const;

    std::shared_ptr<const Notifications> m_parent;
    QString m_title;
    int32_t m_recordNumber = 0;
    QString m_documentLink;
    double m_dateCreated = 0;
    double m_acceptanceDate = 0;
    QString m_memo;
    std::unique_ptr<NotificationCrewMembers> m_crewMembers;
    bool m_loading = false;
};

// For the library's own use: a new, unsaved notice of that notice list, with no addressees.
std::shared_ptr<Notification> NewNotification(std::shared_ptr<const Notifications> parent);

}  // namespace kytdb
