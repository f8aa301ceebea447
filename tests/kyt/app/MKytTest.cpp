/*
 * Covers the greying of an input box and, over a real data folder, the crew and administrator
 * questions that the program's commands ask. The folder tests share the fixture's state:
 * MakeCrewMember fills the folder behind Database(), and prompts takes the place of the user,
 * handing out answers queued beforehand and recording what was shown. A test therefore queues its
 * answer first, makes the call, and then reads the records. Where a test changes a file directly,
 * it opens or refreshes the database before it asks again.
 */
#include <QFile>
#include <QLineEdit>

#include "kyt/app/ExperienceText.h"
#include "kyt/app/MKyt.h"
#include "kyt/app/Main_Interact.h"
#include "kyt/app/Main_module.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kytdb/api/Administrator.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/settings/PilotAircraftTypeKYT.h"
#include "kytdb/settings/PilotAircraftTypeSetKYT.h"
#include "kytdb/settings/PilotCurrencyChecks.h"
#include "kytdb/settings/PilotSettings.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/TestSupport.h"

using namespace kyt;

namespace {

TEST(MainModuleTest, GreyingABoxOut) {
    QLineEdit box("12.5");
    Main_module::DisableInputControl(box);
    EXPECT_FALSE(box.isEnabled());
    // The grey is looked up in the palette's Disabled group, so it shows only while the box is
    // disabled, and the check needs no window on the screen.
    EXPECT_EQ(box.palette().color(QPalette::Disabled, QPalette::Base), QColor(0xE0, 0xE0, 0xE0));
}

class MKytDataTest : public kyttest::KytWidgetTest {};

TEST_F(MKytDataTest, AnExistingCrewMemberIsToldAndANewNameIsNot) {
    MakeCrewMember("Smith");
    // One answer stands for two questions: only the name that exists may bring up a message, which
    // the count of one record below confirms.
    prompts->AnswerMessage(kytOK);
    // The crew member was made as "Smith", so the name is found whatever its letter case.
    EXPECT_TRUE(MKyt::PilotAlreadyExists("SMITH"));
    EXPECT_FALSE(MKyt::PilotAlreadyExists("Jones"));
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Records()[0].text, "Crew member already exists.");
    EXPECT_EQ(prompts->Records()[0].title, "Error");
    EXPECT_EQ(prompts->Records()[0].icon, kytExclamation);
}

// Damaged administrator's settings keep the administrator's commands closed to every entry, with the text that says
// why and how to restore them; no password is asked, and the commands are not opened to all as a blank password
// would open them. The file keeps its bytes.
TEST_F(MKytDataTest, DamagedAdministratorsSettingsKeepTheAdministratorsCommandsClosedWithTheText) {
    MakeCrewMember("Smith");
    Database().Administrator()->SetPassword(QStringLiteral("boss"));
    const QString admin = DataFolder() + QStringLiteral("Admin.60C");
    // The first round leaves a file cut to 100 bytes, the second cuts that one down to an empty
    // file. Both lengths must be told alike, and the size check at the end of the round shows that
    // asking repaired or rewrote nothing.
    for (const qsizetype length : {qsizetype{100}, qsizetype{0}}) {
        SCOPED_TRACE(length);
        kyttest::WriteAll(admin, kyttest::ReadAll(admin).left(length));
        // The file was changed directly, so the folder is opened again before the questions are
        // asked of the cut settings.
        Database().OpenDatabase(DataFolder());
        // Counted after the folder is opened: the one message allowed from here on covers both
        // questions below, so asking whether there is a password adds none to that of the refused
        // authorization.
        const size_t told = prompts->Records().size();
        prompts->AnswerMessage(kytOK);
        EXPECT_FALSE(Main_Interact::AuthorizeAdministrator());
        EXPECT_TRUE(Main_Interact::AdministratorHasPassword());
        ASSERT_EQ(prompts->Records().size(), told + 1);
        EXPECT_EQ(prompts->Records().back().kind, PromptKind::Message);
        EXPECT_TRUE(prompts->Records().back().text.startsWith(QStringLiteral("The administrator's settings file '") +
                                                              admin + QStringLiteral("' is ")))
            << prompts->Records().back().text.toStdString();
        EXPECT_EQ(kyttest::ReadAll(admin).size(), length);
    }
}

// Without an automatic backup, the text of cut administrator's settings names none: it tells the road that works
// here, which then opens the administrator's commands to a new password.
TEST_F(MKytDataTest, CutAdministratorsSettingsWithoutABackupAreToldTheRoadThatWorks) {
    MakeCrewMember("Smith");
    Database().Administrator()->SetPassword(QStringLiteral("boss"));
    const QString admin = DataFolder() + QStringLiteral("Admin.60C");
    kyttest::WriteAll(admin, kyttest::ReadAll(admin).left(100));
    Database().OpenDatabase(DataFolder());
    prompts->AnswerMessage(kytOK);
    // The question itself brings up the message, so its answer is queued just before and its text
    // is the last record.
    EXPECT_FALSE(Main_Interact::AdministratorSettingsWhole());
    const QString told = prompts->Records().back().text;
    EXPECT_FALSE(told.contains(QStringLiteral("backup"))) << told.toStdString();
    EXPECT_TRUE(
        told.contains(QStringLiteral("Move it out of the data folder, choose View > Refresh and set a new "
                                     "administrator's password with File > Change Admin Password")))
        << told.toStdString();
    // Moved out of the folder: it is gone from there.
    ASSERT_TRUE(QFile::remove(admin));
    // This plays the View > Refresh of the advice. A file that is missing counts as whole settings
    // without a password, unlike a cut one, so a new password can be set.
    Database().Refresh();
    EXPECT_TRUE(Main_Interact::AdministratorSettingsWhole());
    Database().Administrator()->SetPassword(QStringLiteral("new"));
    EXPECT_TRUE(Database().Administrator()->PasswordMatches(QStringLiteral("new")));
}

TEST_F(MKytDataTest, PastExperienceListsTheTotalsAndEveryAircraftType) {
    MakeCrewMember("Smith");
    const auto pilot = Database().Pilots()->Item("Smith");
    const double date = kytdb::OleDate::FromDate(QDate(2024, 3, 15));
    QString types;
    const auto set = pilot->AircraftTypesKYT();
    // The expected lines are built from the same set, in its order, so the text is checked without
    // a fixed list of names. The count of 4 at the end keeps an empty set from passing unnoticed.
    for (const auto& type : *set->Enumerator()) {
        types += "'" + type->TheType() + "' Total Hours: 0.0\r\n";
    }
    EXPECT_EQ(ExperienceText::PastExperienceText(*pilot, date),
              "FLIGHT HOURS as at '" + DisplayFormat::MediumDate(QDate(2024, 3, 15)) +
                  "'\r\n\r\nTotal FLIGHT Hours: 0.0\r\n\r\n" + types +
                  "Total ENTERED Instrument Flight/Simulator Hours: 0.0\r\n\r\n");
    EXPECT_EQ(pilot->AircraftTypesKYT()->Enumerator()->Count(), 4);
}

TEST_F(MKytDataTest, CurrencyChecksDueAreGatheredInCrewOrderWithTheirCrewMember) {
    const double workDate = kytdb::OleDate::FromDate(QDate(2024, 3, 15));
    EXPECT_TRUE(MKyt::CurrencyChecksDue(workDate).empty());
    for (const char* name : {"Adams", "Brown"}) {
        MakeCrewMember(name);
        auto settings = Database().Pilots()->Item(name)->Settings();
        // Against the work date of 15 March 2024, this check runs for years more, while the next
        // one expired 14 days before. Each crew member thus adds two checks of which one is due:
        // two results out of four.
        settings->CurrencyChecks()->Add("Far off")->setExpiryDate("2030-01-01");
        settings->CurrencyChecks()->Add(QString(name) + " expired")->setExpiryDate("2024-03-01");
        settings->Save();
    }
    const auto due = MKyt::CurrencyChecksDue(workDate);
    ASSERT_EQ(due.size(), 2u);
    // The check's name carries its crew member's, so a check paired with the wrong crew member
    // would show here.
    EXPECT_EQ(due[0].pilotName, "Adams");
    EXPECT_EQ(due[0].check->Name(), "Adams expired");
    EXPECT_EQ(due[1].pilotName, "Brown");
    EXPECT_EQ(due[1].check->Name(), "Brown expired");
}

}  // namespace
