#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "kytdb/core/Collection.h"

namespace kytdb {

class Notification;
class NotificationCrewMember;
class NotificationCrewMembers;
class Pilot;
struct NotificationRecord;

// The crew notices of the data folder ("Notifications.dat", their addressees in "NotificationsCrew.dat"). Every
// list is read afresh from both files when it is asked for, in file order, and deleted notices are skipped.
class Notifications : public std::enable_shared_from_this<Notifications> {
    struct Key {
        explicit Key() = default;
    };

public:
    // The paths of the notice file and of the addressee file.
    Notifications(Key, QString path, QString crewRecordsPath);

    // The crew member's addressee entries of the notices that they have not accepted yet (each entry's
    // ParentAlert is its notice).
    std::shared_ptr<Collection<NotificationCrewMember>> PendingAcceptanceForCrewMember(
        const std::shared_ptr<Pilot>& objPilot) const;
    // The same for the notices that they have accepted.
    std::shared_ptr<Collection<NotificationCrewMember>> AcceptedForCrewMember(
        const std::shared_ptr<Pilot>& objPilot) const;
    // Notices that have no addressees or that not every addressee has accepted.
    std::shared_ptr<Collection<Notification>> PendingAcceptance() const;
    // Notices with at least one addressee, all of whom have accepted.
    std::shared_ptr<Collection<Notification>> Accepted() const;
    // The titles (links) of earlier notices, each once whatever its letter case, in the letter case of its latest
    // use, the latest first; empty ones are left out.
    std::shared_ptr<Collection<QString>> UniqueTitles() const;
    std::shared_ptr<Collection<QString>> UniqueDocumentLinks() const;
    // A new, unsaved notice addressed to every crew member, in the order of the crew.
    std::shared_ptr<Notification> Add();
    // The two files that make up the notices, for backups.
    QStringList DataFileNames() const;
    // Zeroes the notice's record, so that its number is never used again; an unsaved notice, and one whose record
    // no longer holds it (deleted, or another notice's, by another program), is ignored. Its addressee records stay,
    // never to be read again. Error 9 for null.
    void Delete(const std::shared_ptr<Notification>& objNotification);

    // Enumeration reads every live notice, in file order, and keeps them while the caller walks them.
    class const_iterator {
    public:
        explicit const_iterator(std::shared_ptr<Collection<Notification>> all) : m_all(std::move(all)) {}
        const std::shared_ptr<Notification>& operator*() const { return m_all->Item(m_position); }
        const_iterator& operator++() {
            ++m_position;
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return m_position > m_all->Count(); }

    private:
        std::shared_ptr<Collection<Notification>> m_all;
        int32_t m_position = 1;
    };
    const_iterator begin() const { return const_iterator(ReadAll()); }
    std::default_sentinel_t end() const { return {}; }

    // Library-internal.
    const QString& CrewRecordsPath() const { return m_crewRecordsPath; }
    std::vector<NotificationRecord> ReadRecords() const;
    // Every live notice with its addressees, in file order.
    std::shared_ptr<Collection<Notification>> ReadAll() const;
    // Writes the notice's record at its number, first giving a new notice the number after the last record. A
    // notice whose record no longer holds it (deleted in another program, or another notice's by now) is refused,
    // with nothing written: "This notice was deleted in another program." (error 1). With `before`, what a saved
    // notice's record held, read under the same lock as the write.
    void SaveNotification(Notification& notification, NotificationRecord* before = nullptr) const;
    // Writes a saved notice's record back as it was before a save, while the record is still the notice's own.
    void PutBackNotification(const Notification& notification, const NotificationRecord& before) const;
    // Refuses, with that error, a saved notice whose record no longer holds it.
    void RequireStored(const Notification& notification) const;
    // Zeroes the record of that number: the notice is deleted and its number never used again.
    void BlankNotification(int32_t recordNumber) const;

private:
    friend std::shared_ptr<Notifications> NewNotifications();

    enum class Acceptance { Pending, Accepted };
    std::shared_ptr<Collection<NotificationCrewMember>> ForCrewMember(const std::shared_ptr<Pilot>& pilot,
                                                                      Acceptance acceptance) const;
    // The live notices whose addressee list passes the test, in file order.
    std::shared_ptr<Collection<Notification>> Where(bool (*keep)(const NotificationCrewMembers&)) const;
    std::shared_ptr<Collection<QString>> UniqueTexts(QString (*text)(const NotificationRecord&)) const;

    QString m_path;
    QString m_crewRecordsPath;
};

// For the library's own use: the notices of the open data folder.
std::shared_ptr<Notifications> NewNotifications();

}  // namespace kytdb
