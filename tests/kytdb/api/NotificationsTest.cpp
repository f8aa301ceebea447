#include "kytdb/api/Notifications.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Notification.h"
#include "kytdb/api/NotificationCrewMember.h"
#include "kytdb/api/NotificationCrewMembers.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/Misc.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/RecordCodec.h"
#include "kytdb/records/NotificationCrewRecord.h"
#include "kytdb/records/NotificationRecord.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;
using kyttest::ExpectKytError;

namespace {

constexpr int32_t kGeneral = static_cast<int32_t>(0x80040001);
constexpr int32_t kLocked = static_cast<int32_t>(0x80040008);
constexpr int32_t kPilotExists = static_cast<int32_t>(0x8004000B);
constexpr int32_t kInvalidArgument = static_cast<int32_t>(0x8004000E);
const QString kLockedText = QStringLiteral("The Method/Property is locked");

double Today() {
    return OleDate::Today();
}

// A data folder of its own with the crew members Ann, Bob and Cy.
class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root.OpenDatabase(dir.path());
        for (const char* name : {"Ann", "Bob", "Cy"}) root.Pilots()->Add(name)->Save();
    }

    std::shared_ptr<Pilot> Crew(const QString& name) const { return root.Pilots()->Item(name); }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // A file's bytes; none when it does not exist yet.
    QByteArray Contents(const QString& name) const {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray Notices() const { return Contents("Notifications.dat"); }
    QByteArray Addressees() const { return Contents("NotificationsCrew.dat"); }

    // A new notice with a title and a memo, addressed to everyone, saved.
    std::shared_ptr<Notification> Saved(const QString& title) const {
        const auto notice = root.Notifications()->Add();
        notice->setTitle(title);
        notice->setMemo(QStringLiteral("Please read"));
        notice->Save();
        return notice;
    }

    // The live notices read afresh from the files, by title.
    std::shared_ptr<Notification> Reread(const QString& title) const {
        const auto notifications = root.Notifications();
        for (const auto& notice : *notifications) {
            if (notice->Title() == title) return notice;
        }
        ADD_FAILURE() << "no notice " << title.toStdString();
        return nullptr;
    }

    static QStringList Names(const NotificationCrewMembers& members) {
        QStringList names;
        for (const auto& member : members) names << member->Pilot()->Name();
        return names;
    }

    static QStringList Titles(const Collection<Notification>& notices) {
        QStringList titles;
        for (const auto& notice : notices) titles << notice->Title();
        return titles;
    }

    static QStringList ParentTitles(const Collection<NotificationCrewMember>& members) {
        QStringList titles;
        for (const auto& member : members) titles << member->ParentAlert()->Title();
        return titles;
    }

    QTemporaryDir dir;
    KytDatabase root;
};

TEST_F(NotificationsTest, ANewNoticeIsDueInTwoWeeksAndAddressedToTheWholeCrew) {
    const auto notice = root.Notifications()->Add();
    EXPECT_EQ(notice->DateCreated(), Today());
    EXPECT_EQ(notice->AcceptanceDate(), Today() + 14);
    EXPECT_EQ(notice->AcceptanceDueInDaysAsString(), "14 days");
    EXPECT_EQ(notice->TheType(), dbNotificationTypeMemo);
    EXPECT_FALSE(notice->IsLocked());
    EXPECT_FALSE(notice->IsSaved());
    const auto members = notice->CrewMembers();
    EXPECT_EQ(members, notice->CrewMembers());
    EXPECT_EQ(Names(*members), (QStringList{"Ann", "Bob", "Cy"}));
    EXPECT_FALSE(members->OneHasAccepted());
    EXPECT_FALSE(members->AllAccepted());
    EXPECT_EQ(Notices().size(), 0);

    const auto crew = root.Pilots()->All();
    for (const auto& pilot : *crew) root.Pilots()->Delete(pilot);
    EXPECT_TRUE(root.Notifications()->Add()->CrewMembers()->AllAccepted());
}

TEST_F(NotificationsTest, DaysToTheDueDateCountCalendarDays) {
    const auto notice = root.Notifications()->Add();
    const std::vector<std::pair<double, QString>> cases = {
        {Today() + 3, "3 days"}, {Today() + 1, "1 day"}, {Today() + 1.75, "1 day"},  {Today() + 0.9, "Now"},
        {Today(), "Now"},        {Today() - 5, "Now"},   {Today() + 400, "400 days"}};
    for (const auto& [date, text] : cases) EXPECT_EQ(notice->DueInDaysAsString(date), text) << date - Today();
}

TEST_F(NotificationsTest, ALinkAndAMemoExcludeEachOtherWithinTheirLengths) {
    const auto notice = root.Notifications()->Add();
    notice->setDocumentLink(QString(1024, 'l'));
    EXPECT_EQ(notice->TheType(), dbNotificationTypeDocumentChange);
    notice->setMemo(QString(555, 'm'));
    EXPECT_EQ(notice->DocumentLink(), QString());
    EXPECT_EQ(notice->TheType(), dbNotificationTypeMemo);

    ExpectKytError([&] { notice->setDocumentLink(QString(1025, 'l')); }, kInvalidArgument,
                   "Invalid argument DocumentLink too long");
    ExpectKytError([&] { notice->setMemo(QString(556, 'm')); }, kInvalidArgument, "Invalid argument Text too long");
    EXPECT_EQ(notice->Memo(), QString(555, 'm'));
}

TEST_F(NotificationsTest, SaveChecksTitleThenTextThenDueDateAndWritesNothingWhenRefused) {
    const auto notice = root.Notifications()->Add();
    notice->setAcceptanceDate(Today() - 1);
    ExpectKytError([&] { notice->Save(); }, kInvalidArgument, "Invalid argument Title is not set");
    notice->setTitle("Fuel policy");
    ExpectKytError([&] { notice->Save(); }, kInvalidArgument, "Invalid argument Memo not set");
    notice->setDocumentLink("https://example.org/fuel.pdf");
    ExpectKytError([&] { notice->Save(); }, kInvalidArgument, "Invalid argument Completion date cannot be in the past");
    EXPECT_EQ(Notices().size(), 0);
    EXPECT_EQ(Addressees().size(), 0);
    EXPECT_FALSE(notice->IsSaved());

    notice->setAcceptanceDate(Today());  // due today is allowed
    notice->Save();
    EXPECT_EQ(notice->RecordNumber(), 1);
}

TEST_F(NotificationsTest, SaveWritesTheNoticeAndOneRecordPerAddressee) {
    Saved("First");
    const auto notice = root.Notifications()->Add();
    notice->setTitle("Second");
    notice->setDocumentLink("manual.pdf");
    notice->setAcceptanceDate(Today() + 3);
    notice->CrewMembers()->Delete(Crew("bob"));
    notice->Save();
    EXPECT_EQ(notice->RecordNumber(), 2);

    const NotificationRecord record = NotificationRecord::FromBytes(Notices().mid(1845));
    EXPECT_EQ(record.Title.Raw(), QByteArray("Second").leftJustified(50, ' '));
    EXPECT_EQ(record.DocumentLink.Text(), "manual.pdf");
    EXPECT_EQ(record.Memo.Raw(), QByteArray(555, ' '));
    EXPECT_EQ(record.DateCreated, Today());
    EXPECT_EQ(record.AcceptanceDate, Today() + 3);

    const QByteArray crew = Addressees();
    ASSERT_EQ(crew.size(), 5 * 532);  // three for the first notice, two for the second
    const auto fourth = NotificationCrewRecord::FromBytes(crew.mid(3 * 532, 532));
    EXPECT_EQ(fourth.NotificationRecordNumber, 2);
    EXPECT_EQ(fourth.PilotName.Raw(), QByteArray("Ann").leftJustified(20, ' '));
    EXPECT_EQ(fourth.AcceptedDate, 0);
    EXPECT_EQ(NotificationCrewRecord::FromBytes(crew.mid(4 * 532)).PilotName.Text(), "Cy");

    const auto reread = Reread("Second");
    EXPECT_EQ(reread->TheType(), dbNotificationTypeDocumentChange);
    EXPECT_EQ(reread->Memo(), QString());
    EXPECT_EQ(Names(*reread->CrewMembers()), (QStringList{"Ann", "Cy"}));
}

TEST_F(NotificationsTest, AcceptingLocksTheContentAndIsRecordedOnce) {
    const auto notice = Saved("Locked");
    const QByteArray before = Addressees();
    notice->CrewMembers()->Item(Crew("Bob"))->Accept();
    EXPECT_TRUE(notice->IsLocked());
    const QByteArray after = Addressees();
    EXPECT_EQ(after.left(532), before.left(532));  // only Bob's record changed
    EXPECT_EQ(NotificationCrewRecord::FromBytes(after.mid(532, 532)).AcceptedDate, Today());

    ExpectKytError([&] { notice->setTitle("Changed"); }, kLocked, kLockedText);
    ExpectKytError([&] { notice->setMemo("Changed"); }, kLocked, kLockedText);
    ExpectKytError([&] { notice->setDocumentLink("x"); }, kLocked, kLockedText);
    ExpectKytError([&] { notice->setAcceptanceDate(Today() + 30); }, kLocked, kLockedText);
    EXPECT_EQ(notice->Title(), "Locked");

    const auto reread = Reread("Locked");
    EXPECT_TRUE(reread->IsLocked());
    const auto bob = reread->CrewMembers()->Item(Crew("BOB"));
    EXPECT_TRUE(bob->HasAccepted());
    EXPECT_EQ(bob->AcceptedDate(), Today());
    ExpectKytError([&] { bob->Accept(); }, kLocked, kLockedText);
    // The addressee list still changes and saves.
    reread->CrewMembers()->Delete(Crew("Cy"));
    reread->Save();
    EXPECT_EQ(Addressees().mid(2 * 532), QByteArray(532, '\0'));
}

TEST_F(NotificationsTest, AcceptingANoticeThatWasNeverSavedIsRefusedAndWritesNothing) {
    const auto notice = root.Notifications()->Add();
    ExpectKytError([&] { notice->CrewMembers()->Item(Crew("Ann"))->Accept(); }, kLocked, kLockedText);
    EXPECT_FALSE(notice->CrewMembers()->OneHasAccepted());
    EXPECT_EQ(Addressees().size(), 0);
}

TEST_F(NotificationsTest, AnAddresseeIsOverdueOnlyAfterTheDueDate) {
    // Notices due today and due yesterday, written as they are stored; Bob accepted the older one.
    const auto write = [&](double due, const std::vector<std::pair<QString, double>>& addressees) {
        NotificationRecord record;
        record.Title.SetText(QString::number(due - Today()));
        record.Memo.SetText("m");
        record.DateCreated = Today() - 10;
        record.AcceptanceDate = due;
        kyttest::WriteAll(Path("Notifications.dat"), Notices() + record.ToBytes());
        const auto number = static_cast<int32_t>(Notices().size() / 1845);
        QByteArray crew = Addressees();
        for (const auto& [name, accepted] : addressees) {
            NotificationCrewRecord r;
            r.NotificationRecordNumber = number;
            r.PilotName.SetText(name);
            r.AcceptedDate = accepted;
            crew += r.ToBytes();
        }
        kyttest::WriteAll(Path("NotificationsCrew.dat"), crew);
    };
    write(Today(), {{"Ann", 0}});
    write(Today() - 1, {{"Ann", 0}, {"Bob", Today() - 2}});

    const auto dueToday = Reread("0");
    EXPECT_FALSE(dueToday->CrewMembers()->Item(Crew("Ann"))->IsOverdue());
    EXPECT_FALSE(dueToday->CrewMembers()->OneIsOverdue());
    const auto dueYesterday = Reread("-1");
    EXPECT_TRUE(dueYesterday->CrewMembers()->Item(Crew("Ann"))->IsOverdue());
    EXPECT_FALSE(dueYesterday->CrewMembers()->Item(Crew("Bob"))->IsOverdue());
    EXPECT_TRUE(dueYesterday->CrewMembers()->OneIsOverdue());
    // Accepted already, so the past due date no longer stops a save.
    EXPECT_TRUE(dueYesterday->IsLocked());
    dueYesterday->Save();
    EXPECT_EQ(Reread("-1")->AcceptanceDate(), Today() - 1);
}

TEST_F(NotificationsTest, ADeletedNoticeKeepsItsRecordNumberTaken) {
    Saved("One");
    const auto two = Saved("Two");
    Saved("Three");
    const QByteArray addressees = Addressees();
    root.Notifications()->Delete(two);
    root.Notifications()->Delete(root.Notifications()->Add());  // unsaved: ignored
    const auto four = Saved("Four");
    EXPECT_EQ(four->RecordNumber(), 4);

    const QByteArray notices = Notices();
    ASSERT_EQ(notices.size(), 4 * 1845);
    EXPECT_EQ(notices.mid(1845, 1845), QByteArray(1845, '\0'));
    EXPECT_TRUE(Addressees().startsWith(addressees));  // the deleted notice's addressees stay
    EXPECT_EQ(Titles(*root.Notifications()->ReadAll()), (QStringList{"One", "Three", "Four"}));
    EXPECT_EQ(Names(*Reread("Four")->CrewMembers()), (QStringList{"Ann", "Bob", "Cy"}));
}

TEST_F(NotificationsTest, AnAddresseeTakenOffIsBlankedAndOneAddedBackGetsANewRecord) {
    const auto notice = Saved("List");
    const auto members = notice->CrewMembers();
    members->Delete(Crew("bob"));
    EXPECT_FALSE(members->Exists(Crew("Bob")));
    notice->Save();
    QByteArray crew = Addressees();
    ASSERT_EQ(crew.size(), 3 * 532);
    EXPECT_EQ(crew.mid(532, 532), QByteArray(532, '\0'));
    EXPECT_EQ(NotificationCrewRecord::FromBytes(crew.mid(1064)).PilotName.Text(), "Cy");

    members->Add(Crew("Bob"));
    notice->Save();
    crew = Addressees();
    ASSERT_EQ(crew.size(), 4 * 532);
    EXPECT_EQ(crew.mid(532, 532), QByteArray(532, '\0'));
    EXPECT_EQ(NotificationCrewRecord::FromBytes(crew.mid(3 * 532)).PilotName.Text(), "Bob");
    EXPECT_EQ(Names(*Reread("List")->CrewMembers()), (QStringList{"Ann", "Cy", "Bob"}));
}

TEST_F(NotificationsTest, AddresseeListRefusesDuplicatesAndUnknownCrew) {
    const auto notice = root.Notifications()->Add();
    const auto members = notice->CrewMembers();
    ExpectKytError([&] { members->Add(Crew("ann")); }, kPilotExists, "Pilot already exists: ann");
    members->Delete(Crew("Ann"));
    ExpectKytError([&] { members->Item(Crew("Ann")); }, 9, "Subscript out of range");
    ExpectKytError([&] { members->Delete(Crew("Ann")); }, 9, "Subscript out of range");
    EXPECT_EQ(members->Count(), 2);

    // An addressee without a crew member fails the save once the notice and the addressees before it are written.
    members->Add(nullptr);
    notice->setTitle("T");
    notice->setMemo("M");
    ExpectKytError([&] { notice->Save(); }, kGeneral, "Pilot is not set");
    EXPECT_EQ(Notices().size(), 1845);
    EXPECT_EQ(Addressees().size(), 2 * 532);
}

TEST_F(NotificationsTest, ListsSplitNoticesByAcceptance) {
    const auto all = Saved("All accepted");
    const auto some = Saved("Some accepted");
    const auto none = root.Notifications()->Add();
    none->setTitle("No addressees");
    none->setMemo("m");
    for (const char* name : {"Ann", "Bob", "Cy"}) none->CrewMembers()->Delete(Crew(name));
    none->Save();
    for (const char* name : {"Ann", "Bob", "Cy"}) all->CrewMembers()->Item(Crew(name))->Accept();
    some->CrewMembers()->Item(Crew("Ann"))->Accept();

    const auto notifications = root.Notifications();
    EXPECT_EQ(Titles(*notifications->PendingAcceptance()), (QStringList{"Some accepted", "No addressees"}));
    EXPECT_EQ(Titles(*notifications->Accepted()), (QStringList{"All accepted"}));
    EXPECT_EQ(ParentTitles(*notifications->AcceptedForCrewMember(Crew("ANN"))),
              (QStringList{"All accepted", "Some accepted"}));
    EXPECT_EQ(ParentTitles(*notifications->PendingAcceptanceForCrewMember(Crew("Bob"))),
              (QStringList{"Some accepted"}));
    EXPECT_EQ(notifications->PendingAcceptanceForCrewMember(Crew("Ann"))->Count(), 0);

    // An addressee entry keeps its notice after every list is gone.
    std::shared_ptr<NotificationCrewMember> entry = notifications->PendingAcceptanceForCrewMember(Crew("Cy"))->Item(1);
    EXPECT_EQ(entry->ParentAlert()->Title(), "Some accepted");
    EXPECT_EQ(entry->ParentAlert()->CrewMembers()->Count(), 3);
}

TEST_F(NotificationsTest, UniqueTitlesAndLinksKeepTheLatestSpellingLatestFirst) {
    for (const char* title : {"Ab", "Cd", "Gone", "AB"}) Saved(title);
    root.Notifications()->Delete(Reread("Gone"));
    EXPECT_EQ(Misc::CollectionToArray(*root.Notifications()->UniqueTitles()), (QStringList{"AB", "Cd"}));
    EXPECT_TRUE(root.Notifications()->UniqueTitles()->Exists("ab"));

    for (const char* link : {"a.pdf", "b.pdf", "A.PDF"}) {
        const auto notice = root.Notifications()->Add();
        notice->setTitle("AB");
        notice->setDocumentLink(link);
        notice->Save();
    }
    // Memos have no link and add nothing.
    EXPECT_EQ(Misc::CollectionToArray(*root.Notifications()->UniqueDocumentLinks()), (QStringList{"A.PDF", "b.pdf"}));
    EXPECT_EQ(root.Notifications()->DataFileNames(), (QStringList{"Notifications.dat", "NotificationsCrew.dat"}));
}

TEST_F(NotificationsTest, RenamingACrewMemberKeepsTheirNoticesUnderTheNewName) {
    const auto notice = Saved("Renamed");
    notice->CrewMembers()->Item(Crew("Ann"))->Accept();
    root.Pilots()->Rename("Ann", "Anna");
    const auto accepted = root.Notifications()->AcceptedForCrewMember(Crew("anna"));
    ASSERT_EQ(accepted->Count(), 1);
    EXPECT_EQ(accepted->Item(1)->Pilot()->Name(), "Anna");
    EXPECT_EQ(Names(*Reread("Renamed")->CrewMembers()), (QStringList{"Anna", "Bob", "Cy"}));
}

TEST_F(NotificationsTest, DeletingACrewMemberKeepsOnlyWhatTheyAccepted) {
    const auto accepted = Saved("Accepted");
    Saved("Pending");
    accepted->CrewMembers()->Item(Crew("Bob"))->Accept();
    root.Pilots()->Delete(Crew("Bob"));

    const auto kept = Reread("Accepted")->CrewMembers();
    EXPECT_EQ(Names(*kept), (QStringList{"Ann", "Bob", "Cy"}));
    const auto bob = kept->Item(NewPilot("BOB"));
    EXPECT_FALSE(bob->Pilot()->IsSaved());
    EXPECT_TRUE(bob->HasAccepted());
    EXPECT_EQ(Names(*Reread("Pending")->CrewMembers()), (QStringList{"Ann", "Cy"}));

    // Notices read together share one crew member object per name, departed ones too.
    const auto notices = root.Notifications()->ReadAll();
    EXPECT_EQ(notices->Item(1)->CrewMembers()->Item(NewPilot("Ann"))->Pilot(),
              notices->Item(2)->CrewMembers()->Item(NewPilot("Ann"))->Pilot());
}

// A notice deleted in another program stays deleted: this program, which read it before, is told so when it
// accepts or saves it, and writes nothing back. A record that holds another notice by now is refused the same way,
// and a delete of the notice read before leaves that other notice alone.
TEST_F(NotificationsTest, ANoticeDeletedInAnotherProgramStaysDeleted) {
    const QString deletedText = QStringLiteral("This notice was deleted in another program.");
    Saved("Kept");
    const auto notice = Saved("Deleted");
    kyttest::OtherProgram(dir.path(), [](KytDatabase& other) {
        const auto notices = other.Notifications()->ReadAll();
        for (const auto& read : *notices) {
            if (read->Title() == "Deleted") other.Notifications()->Delete(read);
        }
    });
    const QByteArray notices = Notices();
    const QByteArray addressees = Addressees();
    const auto bob = notice->CrewMembers()->Item(Crew("Bob"));
    ExpectKytError([&] { bob->Accept(); }, kGeneral, deletedText);
    EXPECT_FALSE(bob->HasAccepted());
    ExpectKytError([&] { notice->Save(); }, kGeneral, deletedText);
    EXPECT_EQ(Notices(), notices);
    EXPECT_EQ(Addressees(), addressees);
    EXPECT_EQ(Titles(*root.Notifications()->PendingAcceptance()), (QStringList{"Kept"}));

    // The record of a notice read before the notice file was replaced by one whose first notice is another.
    const auto kept = Reread("Kept");
    QByteArray replaced = Notices();
    const qsizetype offset = (kept->RecordNumber() - 1) * static_cast<qsizetype>(NotificationRecord::kLength);
    NotificationRecord other = NotificationRecord::FromBytes(replaced.mid(offset, NotificationRecord::kLength));
    other.DateCreated -= 3;
    other.Title.SetText(QStringLiteral("Other"));
    replaced.replace(offset, NotificationRecord::kLength, other.ToBytes());
    kyttest::WriteAll(Path("Notifications.dat"), replaced);
    ExpectKytError([&] { kept->Save(); }, kGeneral, deletedText);
    root.Notifications()->Delete(kept);
    EXPECT_EQ(Notices(), replaced);
}

}  // namespace
