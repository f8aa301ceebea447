#include "kytdb/api/Notifications.h"

#include <QHash>
#include <QSet>

#include "kytdb/api/Notification.h"
#include "kytdb/api/NotificationCrewMember.h"
#include "kytdb/api/NotificationCrewMembers.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotViews.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/CrewNotificationFile.h"
#include "kytdb/records/NotificationFile.h"

namespace kytdb {
namespace {

// The crew members of the folder by name, growing by a crew member of every other name that the addressee records
// hold, so that one who has left the folder still shows as an addressee, and all notices read together share
// one crew member object per name.
class PilotsByName {
public:
    PilotsByName() {
        const auto crew = PilotViews::GetAllPilots();
        for (const auto& pilot : *crew) m_pilots.insert(pilot->Name().toCaseFolded(), pilot);
    }

    std::shared_ptr<Pilot> Named(const QString& name) {
        std::shared_ptr<Pilot>& pilot = m_pilots[name.toCaseFolded()];
        if (!pilot) pilot = NewPilot(name);
        return pilot;
    }

private:
    QHash<QString, std::shared_ptr<Pilot>> m_pilots;
};

// The positions (1-based) of the addressee records of each notice number, in file order.
QHash<int32_t, std::vector<int32_t>> PositionsByNotice(const std::vector<NotificationCrewRecord>& records) {
    QHash<int32_t, std::vector<int32_t>> positions;
    for (size_t i = 0; i < records.size(); ++i) {
        const int32_t notice = records[i].NotificationRecordNumber;
        if (notice != 0) positions[notice].push_back(static_cast<int32_t>(i + 1));
    }
    return positions;
}

void Fill(Notification& notice, const NotificationRecord& record) {
    notice.setLoading(true);
    notice.setTitle(record.Title.Text());
    notice.setDateCreated(record.DateCreated);
    notice.setAcceptanceDate(record.AcceptanceDate);
    if (const QString link = record.DocumentLink.Text(); !link.isEmpty()) notice.setDocumentLink(link);
    if (const QString memo = record.Memo.Text(); !memo.isEmpty()) notice.setMemo(memo);
    notice.setLoading(false);
}

NotificationRecord RecordOf(const Notification& notice) {
    NotificationRecord record;
    record.Title.SetText(notice.Title());
    record.DocumentLink.SetText(notice.DocumentLink());
    record.DateCreated = notice.DateCreated();
    record.AcceptanceDate = notice.AcceptanceDate();
    record.Memo.SetText(notice.Memo());
    return record;
}

// Whether a stored record is still the notice's own: a deleted notice's record is blank, and the day a notice was
// made never changes, so that a record made on another day is another notice's.
bool IsRecordOf(const NotificationRecord& stored, const Notification& notice) {
    return stored.DateCreated != 0 && stored.DateCreated == notice.DateCreated();
}

[[noreturn]] void RaiseDeletedElsewhere() {
    ErrorDescriptions::RaiseError(KytErrorCode::General, QStringLiteral("This notice was deleted in another program."));
}

QString TitleOf(const NotificationRecord& record) {
    return record.Title.Text();
}

QString DocumentLinkOf(const NotificationRecord& record) {
    return record.DocumentLink.Text();
}

}  // namespace

Notifications::Notifications(Key, QString path, QString crewRecordsPath)
    : m_path(std::move(path)), m_crewRecordsPath(std::move(crewRecordsPath)) {}

std::shared_ptr<Collection<NotificationCrewMember>> Notifications::PendingAcceptanceForCrewMember(
    const std::shared_ptr<Pilot>& objPilot) const {
    return ForCrewMember(objPilot, Acceptance::Pending);
}

std::shared_ptr<Collection<NotificationCrewMember>> Notifications::AcceptedForCrewMember(
    const std::shared_ptr<Pilot>& objPilot) const {
    return ForCrewMember(objPilot, Acceptance::Accepted);
}

std::shared_ptr<Collection<NotificationCrewMember>> Notifications::ForCrewMember(const std::shared_ptr<Pilot>& pilot,
                                                                                 Acceptance acceptance) const {
    auto result = std::make_shared<Collection<NotificationCrewMember>>();
    const auto notices = ReadAll();
    for (const auto& notice : *notices) {
        const auto members = notice->CrewMembers();
        if (!members->Exists(pilot)) continue;
        auto member = members->Item(pilot);
        if (member->HasAccepted() == (acceptance == Acceptance::Accepted)) result->Add(std::move(member));
    }
    return result;
}

std::shared_ptr<Collection<Notification>> Notifications::PendingAcceptance() const {
    return Where([](const NotificationCrewMembers& members) { return members.Count() == 0 || !members.AllAccepted(); });
}

std::shared_ptr<Collection<Notification>> Notifications::Accepted() const {
    return Where([](const NotificationCrewMembers& members) { return members.Count() > 0 && members.AllAccepted(); });
}

std::shared_ptr<Collection<Notification>> Notifications::Where(bool (*keep)(const NotificationCrewMembers&)) const {
    auto result = std::make_shared<Collection<Notification>>();
    const auto notices = ReadAll();
    for (const auto& notice : *notices) {
        if (keep(*notice->CrewMembers())) result->Add(notice);
    }
    return result;
}

std::shared_ptr<Collection<QString>> Notifications::UniqueTitles() const {
    return UniqueTexts(&TitleOf);
}

std::shared_ptr<Collection<QString>> Notifications::UniqueDocumentLinks() const {
    return UniqueTexts(&DocumentLinkOf);
}

// Each text's latest use wins, so the records are walked from the last one back.
std::shared_ptr<Collection<QString>> Notifications::UniqueTexts(QString (*text)(const NotificationRecord&)) const {
    const std::vector<NotificationRecord> records = ReadRecords();
    auto result = std::make_shared<Collection<QString>>();
    QSet<QString> seen;
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (record->DateCreated == 0) continue;
        const QString value = text(*record);
        if (value.isEmpty() || seen.contains(value.toCaseFolded())) continue;
        seen.insert(value.toCaseFolded());
        result->Add(std::make_shared<QString>(value), value);
    }
    return result;
}

std::shared_ptr<Notification> Notifications::Add() {
    auto notice = NewNotification(shared_from_this());
    const auto members = notice->CrewMembers();
    const auto crew = NewPilots()->All();
    for (const auto& pilot : *crew) members->Add(pilot);
    return notice;
}

QStringList Notifications::DataFileNames() const {
    return {QString::fromLatin1(NotificationFile::kFileName), QString::fromLatin1(CrewNotificationFile::kFileName)};
}

void Notifications::Delete(const std::shared_ptr<Notification>& objNotification) {
    if (!objNotification) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing);
    if (!objNotification->IsSaved()) return;
    // Only its own record: a notice that another program deleted is gone already, and a record that holds another
    // notice by now is that notice's.
    const auto own = [&objNotification](const NotificationRecord& stored) {
        return IsRecordOf(stored, *objNotification);
    };
    NotificationFile::Open(m_path).BlankIf(objNotification->RecordNumber(), own);
}

std::vector<NotificationRecord> Notifications::ReadRecords() const {
    return NotificationFile::Open(m_path).ReadAll();
}

std::shared_ptr<Collection<Notification>> Notifications::ReadAll() const {
    const std::vector<NotificationRecord> records = ReadRecords();
    const std::vector<NotificationCrewRecord> crewRecords = Data::ReadNotificationCrewRecords(m_crewRecordsPath);
    const auto positions = PositionsByNotice(crewRecords);
    PilotsByName pilots;
    const auto pilotNamed = [&pilots](const QString& name) { return pilots.Named(name); };
    const auto self = shared_from_this();
    auto result = std::make_shared<Collection<Notification>>();
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].DateCreated == 0) continue;
        const auto number = static_cast<int32_t>(i + 1);
        auto notice = NewNotification(self);
        notice->Init(number, crewRecords, positions.value(number), pilotNamed);
        Fill(*notice, records[i]);
        result->Add(std::move(notice));
    }
    return result;
}

void Notifications::SaveNotification(Notification& notification, NotificationRecord* before) const {
    const auto file = NotificationFile::Open(m_path);
    if (!notification.IsSaved()) {
        notification.setRecordNumber(file.Write(0, RecordOf(notification)));
        return;
    }
    // Written back only over its own record, so that a save never brings back what another program deleted.
    const auto own = [&notification, before](const NotificationRecord& stored) {
        if (!IsRecordOf(stored, notification)) return false;
        if (before) *before = stored;
        return true;
    };
    if (!file.Rewrite(notification.RecordNumber(), RecordOf(notification), own)) RaiseDeletedElsewhere();
}

void Notifications::PutBackNotification(const Notification& notification, const NotificationRecord& before) const {
    const auto own = [&notification](const NotificationRecord& stored) { return IsRecordOf(stored, notification); };
    NotificationFile::Open(m_path).Rewrite(notification.RecordNumber(), before, own);
}

void Notifications::RequireStored(const Notification& notification) const {
    const std::vector<NotificationRecord> records = ReadRecords();
    const int32_t number = notification.RecordNumber();
    if (number < 1 || number > static_cast<int32_t>(records.size()) ||
        !IsRecordOf(records[static_cast<size_t>(number - 1)], notification)) {
        RaiseDeletedElsewhere();
    }
}

void Notifications::BlankNotification(int32_t recordNumber) const {
    NotificationFile::Open(m_path).Blank(recordNumber);
}

std::shared_ptr<Notifications> NewNotifications() {
    return std::make_shared<Notifications>(Notifications::Key{},
                                           Data::InDataFolder(QString::fromLatin1(NotificationFile::kFileName)),
                                           Data::CrewNotificationsPath());
}

}  // namespace kytdb
