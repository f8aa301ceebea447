/*
 * Keeps one crew notice in memory and writes it out in two parts: its own record through the
 * notice list it came from, and its addressees' records through the addressee list it owns. The
 * setters refuse changes as soon as that list reports an acceptance. Save checks everything first,
 * then writes the notice before its addressees, because their records carry its number. When the
 * second part fails, a new notice is blanked again, while an edit is rolled back from the earlier
 * contents collected during the writes.
 */
#include "kytdb/api/Notification.h"

#include <optional>

#include "kytdb/api/NotificationCrewMembers.h"
#include "kytdb/api/Notifications.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/records/NotificationRecord.h"

namespace kytdb {
namespace {

// Dates here are counts of days, so a notice created on day 45000 starts with due date 45014.
constexpr double kDefaultDaysToAccept = 14;

[[noreturn]] void RaiseInvalid(const char* detail) {
    ErrorDescriptions::RaiseError(KytErrorCode::InvalidArgument, QString::fromLatin1(detail));
}

}  // namespace

// The addressee list asks m_parent for its path, so m_parent must stay declared before
// m_crewMembers. The list only stores the reference to this half-built notice; shared_from_this
// does not work until the constructor has returned.
Notification::Notification(Key, std::shared_ptr<const Notifications> parent)
    : m_parent(std::move(parent)),
      m_dateCreated(OleDate::Today()),
      m_acceptanceDate(OleDate::Today() + kDefaultDaysToAccept),
      m_crewMembers(std::make_unique<NotificationCrewMembers>(*this, m_parent->CrewRecordsPath())) {}

Notification::~Notification() = default;

void Notification::RequireUnlocked() const {
    if (IsLocked()) ErrorDescriptions::RaiseError(KytErrorCode::Locked);
}

void Notification::setTitle(const QString& value) {
    RequireUnlocked();
    m_title = value;
}

bool Notification::IsLocked() const {
    return !m_loading && m_crewMembers->OneHasAccepted();
}

void Notification::setDocumentLink(const QString& value) {
    RequireUnlocked();
    if (value.size() > NotificationRecord::kDocumentLinkWidth) RaiseInvalid("DocumentLink too long");
    m_documentLink = value;
    // The two texts exclude each other, and an empty link clears the memo too. Setting "" on a
    // memo notice therefore leaves both empty, which Save refuses.
    m_memo.clear();
}

// Worked out from the link on each read, so a notice with neither text counts as a memo.
NotificationType Notification::TheType() const {
    return m_documentLink.isEmpty() ? dbNotificationTypeMemo : dbNotificationTypeDocumentChange;
}

void Notification::setMemo(const QString& value) {
    RequireUnlocked();
    if (value.size() > NotificationRecord::kMemoWidth) RaiseInvalid("Text too long");
    m_memo = value;
    m_documentLink.clear();
}

void Notification::setAcceptanceDate(double value) {
    RequireUnlocked();
    if (!m_loading && !OleDate::IsValid(value)) ErrorDescriptions::RaiseOverflow();
    m_acceptanceDate = value;
}

QString Notification::AcceptanceDueInDaysAsString() const {
    return DueInDaysAsString(m_acceptanceDate);
}

QString Notification::DueInDaysAsString(double dtAcceptanceDate) const {
    // With today at 45007, a due date of 45010.75 is cut to 45010 and gives "3 days"; 45008 gives
    // "1 day", and 45007 gives 0 and so "Now".
    const double days = OleDate::DateOnly(dtAcceptanceDate) - OleDate::Today();
    if (days < 1) return QStringLiteral("Now");
    const QString count = QString::number(days, 'f', 0);
    return days > 1 ? count + QStringLiteral(" days") : count + QStringLiteral(" day");
}

std::shared_ptr<NotificationCrewMembers> Notification::CrewMembers() const {
    // The pointer shares the notice's reference count but points at the list. The notice must
    // itself be held by a shared_ptr, otherwise shared_from_this throws.
    return std::shared_ptr<NotificationCrewMembers>(shared_from_this(), m_crewMembers.get());
}

void Notification::Save() {
    // All checks come before the first write, so a refused notice leaves both files as they were.
    if (m_title.isEmpty()) RaiseInvalid("Title is not set");
    if (m_documentLink.isEmpty() && m_memo.isEmpty()) RaiseInvalid("Memo not set");
    // A notice already accepted keeps the due date its addressees accepted it under.
    if (!IsLocked() && m_acceptanceDate < OleDate::Today()) {
        RaiseInvalid("Completion date cannot be in the past");
    }
    if (IsSaved()) return SaveEdit();
    m_parent->SaveNotification(*this);
    try {
        // Addressees written before a failure keep their record numbers, so a later save
        // overwrites those records with the notice's new number instead of appending more.
        m_crewMembers->Save();
    } catch (const KytError&) {
        // A new notice whose addressees could not all be written would stay listed without them: its record goes
        // again as a deleted notice's (the number is never used again), and the notice is unsaved as before.
        try {
            m_parent->BlankNotification(m_recordNumber);
        } catch (const KytError&) {
            // The addressees' write error is the one to tell.
        }
        // Zero makes IsSaved false again, so the next Save takes the path of a new notice.
        m_recordNumber = 0;
        throw;
    }
}

// The notice's record is written before its addressees' records: where one of those cannot be written, what the save
// wrote is put back, so that an edit told failed has changed neither file. Where that fails too, the error says
// what stands.
void Notification::SaveEdit() {
    NotificationRecord before;
    m_parent->SaveNotification(*this, &before);
    // Declared outside the try so that the handler sees the records written up to the failure.
    std::vector<NotificationCrewMembers::Written> written;
    try {
        m_crewMembers->Save(&written);
    } catch (const KytError& error) {
        // Returns only when everything is back, and then the first error goes on unchanged;
        // otherwise it throws its own error and the rethrow below is not reached.
        PutBackEdit(before, written, error);
        throw;
    }
}

void Notification::PutBackEdit(const NotificationRecord& before, std::vector<NotificationCrewMembers::Written>& written,
                               const KytError& failure) const {
    // Both halves are tried even if the first fails, and the earliest put-back error is the one
    // kept.
    std::optional<KytError> putBackError;
    try {
        m_crewMembers->PutBack(written);
    } catch (const KytError& error) {
        putBackError = error;
    }
    // PutBack drops each entry it has restored, so entries still here are addressee records that
    // hold what the failed save wrote.
    const bool addresseesBack = written.empty();
    bool noticeBack = true;
    try {
        m_parent->PutBackNotification(*this, before);
    } catch (const KytError& error) {
        if (!putBackError) putBackError = error;
        noticeBack = false;
    }
    if (!putBackError) return;
    QString stands = QStringLiteral("The notice '") + m_title + u'\'';
    if (!noticeBack) {
        stands += addresseesBack ? QStringLiteral(" was saved, its addressees were not: ")
                                 : QStringLiteral(" was saved with only some of its addressees: ");
    } else {
        stands += QStringLiteral(" was not saved, but some of its addressees were: ");
    }
    // The caller gets the number of the save's error, with the put-back error as a second line of
    // text.
    throw KytError(failure.Number(),
                   stands + failure.Description() + QStringLiteral("\r\n") + putBackError->Description());
}

void Notification::RequireStored() const {
    m_parent->RequireStored(*this);
}

void Notification::Init(int32_t recordNumber, const std::vector<NotificationCrewRecord>& allRecords,
                        const std::vector<int32_t>& ownPositions,
                        const std::function<std::shared_ptr<Pilot>(const QString& name)>& pilotNamed) {
    m_recordNumber = recordNumber;
    // LoadMembers appends without clearing, so a second call on the same notice would list its
    // addressees twice.
    m_crewMembers->LoadMembers(allRecords, ownPositions, pilotNamed);
}

std::shared_ptr<Notification> NewNotification(std::shared_ptr<const Notifications> parent) {
    // Only a friend can make the private Key, which leads creation through make_shared, as the
    // pointers built on shared_from_this require.
    return std::make_shared<Notification>(Notification::Key{}, std::move(parent));
}

}  // namespace kytdb
