/*
 * Drives the pane that shows the earliest sign-on and latest sign-off, holds the rest options and
 * lets the user change the rule set. Days are stored first, then shown, and the sign times come
 * from the library's calculation on those stored days. The options and the rule-set choices share
 * one pop-up: a button fills it, and a triggered entry travels through the item array's Click back
 * to the pane, which reads the position by what the pop-up last held. The host's two callbacks
 * decide whether the user may change the setup and whether the day could be stored, and the tests
 * alter both answers while the pane is in use.
 */
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "kyt/dialogs/BaseLocation.h"
#include "kyt/panes/EarliestSignOnPane.h"
#include "kyt/panes/frmEarliestSignOnSetup.h"
#include "kyt/toolkit/LinkLabel.h"
#include "kyt/toolkit/MenuItemArray.h"
#include "kyt/toolkit/ProgramInfo.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/regulation/EarliestSignOnOption.h"
#include "kytdb/regulation/EarliestSignOnResult.h"
#include "kytdb/regulation/ICAORegulation.h"
#include "kytdb/regulation/LatestSignOffResult.h"
#include "kytdb/settings/PilotBaseLocation.h"
#include "kytdb/settings/PilotDetails.h"
#include "kytdb/settings/PilotHours.h"
#include "tests/kyt/panes/PaneTest.h"

using kyt::EarliestSignOnPane;
using kyttest::CrewDays;

namespace {

// Makes a day number with the time as its fraction: 1415 splits into 14 and 15, giving 14/24 +
// 15/1440 = 0.59375 of a day.
double At(int day, int hhmm) {
    return CrewDays::Date(day) + (hhmm / 100) / 24.0 + (hhmm % 100) / 1440.0;
}

// The pane with the main window's hidden pop-up menu, whose clicks reach the pane as the window passes them on,
// and a host whose Setup right and storing of the day the test sets.
class EarliestSignOnPaneTest : public kyttest::PaneTest {
protected:
    // The default locale is fixed so that weekday names such as Friday come out in English on a
    // machine with any language.
    void SetUp() override {
        PaneTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
        // The pane is the connection's context object, so the connection ends with the pane, which
        // is destroyed before the items and the pop-up.
        QObject::connect(&items, &kyt::MenuItemArray::Click, &pane,
                         [this](int index) { pane.PopupMenuItemClicked(index); });
        pane.Initialize(popup, items);
        // Both callbacks read the fixture's members when they are called, so a test can change an
        // answer after SetUp. The second notes the rule set in force at that moment, also when it
        // reports failure, which shows whether storing came before or after a switch.
        pane.setHost({[this] { return allowed; },
                      [this] {
                          storedUnder << crew->Pilot()->Settings()->CAOSetup();
                          return storeSucceeds;
                      }});
    }
    // The default locale belongs to the whole process, so it is set to C again rather than left
    // Australian for the tests that follow.
    void TearDown() override {
        popup.hide();
        QLocale::setDefault(QLocale::c());
        PaneTest::TearDown();
    }

    // Opens a crew member under the rule set and shows the day as the main window does.
    void OpenCrew(kytdb::CAOSetupEnum setup) {
        // Opening comes first, since Regulation() then gives the new crew member's rule set for
        // the layout.
        Open(setup);
        pane.UpdateLayout(Regulation());
    }
    // Display takes the day's hours with their option flags, and DisplayEarliestSignOn the
    // calculated day and the settings; a complete pane needs both.
    void Show(int day) {
        pane.Display(*crew->Day(day));
        pane.DisplayEarliestSignOn(crew->Pilot(), *crew->Pilot()->Settings(),
                                   *crew->Pilot()->Days()->Item(CrewDays::Date(day)));
    }
    // The pop-up's shown entries.
    QStringList Captions() const {
        QStringList captions;
        for (int i = 1; i <= items.UBound(); ++i) {
            if (items.Item(i)->isVisible()) captions << items.Item(i)->text();
        }
        return captions;
    }
    // Opens the rest options and clicks the entry at the position.
    void Tick(int position) {
        // The click has to come first, because it fills the shared pop-up with the rest options;
        // without it the position could mean a rule set. The pop-up is then hidden and the action
        // triggered directly, so no mouse position matters.
        pane.cmdOptions->click();
        ASSERT_TRUE(popup.isVisible());
        popup.hide();
        items.Item(position)->trigger();
    }
    // The array follows the order of the flags named here, not the order of the pop-up's entries,
    // which depends on the rule set.
    std::array<bool, 4> Stored() {
        kytdb::PilotHours hours;
        pane.Store(hours);
        return {hours.SubsequentRestOver2LocalNights, hours.SubsequentRestOverALocalNight,
                hours.TomorrowWillBeLateNightOperation, hours.SubsequentRest1Day};
    }
    // An empty array also stands for a file that cannot be opened.
    QByteArray SettingsFile() const {
        QFile file(crew->Folder() + crew->Name() + QStringLiteral(".60C"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Opens the rule-set pop-up and chooses the entry at the position.
    void Choose(int position) {
        pane.cmdEditSetup->click();
        ASSERT_TRUE(popup.isVisible());
        popup.hide();
        items.Item(position)->trigger();
    }

    // Declared before items, which is built on it: members are initialised in the order of their
    // declaration.
    QMenu popup;
    kyt::MenuItemArray items{popup, QString()};
    EarliestSignOnPane pane;
    bool allowed = true;
    bool storeSucceeds = true;
    QList<kytdb::CAOSetupEnum> storedUnder;
};

TEST_F(EarliestSignOnPaneTest, SignTimesReadAsTodayTomorrowOrTheWeekday) {
    // The calendar day decides the wording, not the hours between: midnight of day 1 is already
    // tomorrow. From day 2 on the weekday is named, even for day 7, which has the same name as
    // today. A time before today and 0.0 both give an empty text.
    struct Case {
        double signTime;
        const char* text;
    };
    // Day 0 is a Wednesday.
    const Case cases[] = {
        {At(0, 530), "Today,  0530"},
        {At(0, 2359), "Today,  2359"},
        {At(1, 0), "Tomorrow,  0000"},
        {At(1, 1415), "Tomorrow,  1415"},
        {At(2, 900), "Friday,  0900"},
        {At(7, 900), "Wednesday,  0900"},
        {At(-1, 2300), ""},
        {0.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EarliestSignOnPane::FormatSignTime(CrewDays::Date(0), c.signTime), c.text);
    }
}

TEST_F(EarliestSignOnPaneTest, TheResultsOfTheStoredDaysAreShownWithTheirRuleTexts) {
    OpenCrew(kytdb::dbCAO481Appendix1);
    // Stored before the day is shown, since the sign times of day 4 are calculated from the duty
    // on day 3.
    crew->Store({{3, "0600-1800"}});
    Show(4);
    const auto day = crew->Pilot()->Days()->Item(CrewDays::Date(4));
    const auto signOn = day->CalculateEarliestSignOn();
    const auto signOff = day->CalculateLatestSignOff();
    // Without a result both sides of the comparison below would be empty and would agree without
    // proving anything.
    ASSERT_NE(signOn->TheDate, 0.0);
    EXPECT_FALSE(pane.txtEarliestSignon->text().isEmpty());
    EXPECT_EQ(pane.txtEarliestSignon->text(), EarliestSignOnPane::FormatSignTime(CrewDays::Date(4), signOn->TheDate));
    EXPECT_EQ(pane.txtLatestSignOff->text(), EarliestSignOnPane::FormatSignTime(CrewDays::Date(4), signOff->TheDate));
    EXPECT_TRUE(pane.cmdSignOnDetails->isEnabled());
    EXPECT_EQ(pane.lblCAOSetup->text(), "CAO 48.1 Appendix 1");

    // The catcher has to be in place before the click, which brings up the information at once.
    CatchInformation();
    pane.cmdSignOnDetails->click();
    EXPECT_EQ(informationTitle, kyt::ProgramInfo::ProgramTitle());
    EXPECT_TRUE(informationText.startsWith("The earliest sign on was calculated using the following regulation:"));
    EXPECT_TRUE(informationText.endsWith("go to tomorrow to see the earliest sign on."));

    // A rule set that sets no earliest sign-on: an empty box and no details.
    OpenCrew(kytdb::dbGenericRegulation);
    Show(4);
    ASSERT_EQ(crew->Pilot()->Days()->Item(CrewDays::Date(4))->CalculateEarliestSignOn()->TheDate, 0.0);
    // The calculation answers 0.0, which is formatted as an empty text, and with no result there
    // is no regulation to explain.
    EXPECT_EQ(pane.txtEarliestSignon->text(), "");
    EXPECT_FALSE(pane.cmdSignOnDetails->isEnabled());
    EXPECT_FALSE(pane.cmdSignOffDetails->isEnabled());
}

TEST_F(EarliestSignOnPaneTest, TheLatestSignOffRowAndTheHeightFollowTheRuleSet) {
    Open(kytdb::dbCAO481Appendix1);
    // Both rule sets are fetched up front so that the loop can alternate between them on one pane.
    const auto appendix1 = Regulation();
    crew = std::make_unique<CrewDays>(kytdb::dbCAO481Appendix4);
    const auto appendix4 = Regulation();
    // Repeated rounds catch a height that drifts: the row makes a difference of 1245 - 825 = 420,
    // and each change has to land on the same two values again.
    for (int round = 0; round < 3; ++round) {
        pane.UpdateLayout(appendix4);
        EXPECT_EQ(pane.Height(), 825);
        EXPECT_EQ(pane.fraMain->title(), "Earliest Sign On");
        // The pane is not shown here, so visibility is asked relative to it.
        EXPECT_FALSE(pane.txtLatestSignOff->isVisibleTo(&pane));
        EXPECT_FALSE(pane.cmdSignOffDetails->isVisibleTo(&pane));
        pane.UpdateLayout(appendix1);
        EXPECT_EQ(pane.Height(), 1245);
        EXPECT_EQ(pane.fraMain->title(), "Earliest Sign On and Latest Sign Off");
        EXPECT_TRUE(pane.lblLatestSignOff->isVisibleTo(&pane));
        EXPECT_TRUE(pane.txtLatestSignOff->isVisibleTo(&pane));
    }
    EXPECT_EQ(pane.Width(), 11340);
    EXPECT_TRUE(pane.IsVisible());
}

TEST_F(EarliestSignOnPaneTest, EachRestOptionTicksItsOwnFlagInTheRuleSetsOrder) {
    OpenCrew(kytdb::dbCAO481Appendix4);
    Show(0);
    EXPECT_EQ(pane.cmdOptions->text(), "Select Options ...");
    pane.cmdOptions->click();
    QStringList texts;
    for (const auto& option : Regulation()->EarliestSignOnOptions()) texts << option->Text;
    EXPECT_EQ(Captions(), texts);
    // Each entry carries the number of its flag as data, and this rule set lists flag 2 first. The
    // position alone would therefore tick the wrong flag.
    EXPECT_EQ(items.Item(1)->data().toString(), "2");
    EXPECT_EQ(items.Item(2)->data().toString(), "1");
    EXPECT_EQ(items.Item(3)->data().toString(), "3");
    EXPECT_FALSE(items.Item(1)->isChecked());

    // Entry 1 carries 2, so the second element of the stored array becomes true, not the first.
    Tick(1);
    EXPECT_TRUE(pane.Edited());
    EXPECT_EQ(Stored(), (std::array<bool, 4>{false, true, false, false}));
    EXPECT_EQ(pane.cmdOptions->text(), "Select Options (1) ...");
    Tick(3);
    EXPECT_EQ(Stored(), (std::array<bool, 4>{false, true, true, false}));
    // Opening the pop-up again fills it anew, so the ticks have to be taken from the flags:
    // entries 1 and 3 carry flags 2 and 3, both set.
    pane.cmdOptions->click();
    EXPECT_TRUE(items.Item(1)->isChecked());
    EXPECT_FALSE(items.Item(2)->isChecked());
    EXPECT_TRUE(items.Item(3)->isChecked());

    // Ticking an option twice leaves the flags as they were, but the pane edited.
    Show(0);
    // Displaying the stored day again has dropped the earlier ticks, so the pair starts from no
    // flags and an unedited pane.
    Tick(2);
    Tick(2);
    EXPECT_EQ(Stored(), (std::array<bool, 4>{}));
    EXPECT_TRUE(pane.Edited());
    EXPECT_EQ(pane.cmdOptions->text(), "Select Options ...");
}

TEST_F(EarliestSignOnPaneTest, TheCaptionCountsEveryFlagAndDisplayThenStoreKeepsThem) {
    OpenCrew(kytdb::dbCAO481Appendix5);
    // The caption's number is the count of set flags: two here give (2), and the four of day 3
    // give (4).
    crew->Store({{2, "0800-1200", kytdb::dbDutyRestNoAccomodation,
                  kyttest::kRestOver2LocalNights | kyttest::kTomorrowLateNight}});
    Show(2);
    EXPECT_EQ(pane.cmdOptions->text(), "Select Options (2) ...");
    EXPECT_FALSE(pane.Edited());
    // Storing straight after displaying has to return the same flags, or opening a day and saving
    // it would change its rest options.
    EXPECT_EQ(Stored(), (std::array<bool, 4>{true, false, true, false}));

    crew->Store({{3, "0800-1200", kytdb::dbDutyRestNoAccomodation,
                  kyttest::kRestOver2LocalNights | kyttest::kRestOverALocalNight | kyttest::kTomorrowLateNight |
                      kyttest::kRest1Day}});
    Show(3);
    EXPECT_EQ(pane.cmdOptions->text(), "Select Options (4) ...");
    EXPECT_EQ(Stored(), (std::array<bool, 4>{true, true, true, true}));
}

TEST_F(EarliestSignOnPaneTest, ARuleSetWithoutOptionsSaysSoAndOpensNothing) {
    OpenCrew(kytdb::dbCAO481Appendix1);
    Show(0);
    // The answer is queued before the click, because the message is asked and answered while the
    // click is still being handled.
    prompts->AnswerMessage(kyt::kytOK);
    pane.cmdOptions->click();
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Records()[0].text, "There are no available options for the associated CAO 48 setup.");
    EXPECT_EQ(prompts->Records()[0].icon, kyt::kytInformation);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_FALSE(pane.Edited());
}

TEST_F(EarliestSignOnPaneTest, TheRuleSetPopupListsTheChoicesWithTheCurrentOneTicked) {
    OpenCrew(kytdb::dbCAO481Appendix4);
    Show(0);
    EXPECT_TRUE(pane.cmdEditSetup->isEnabled());
    pane.cmdEditSetup->click();
    EXPECT_EQ(Captions(), QStringList({"(Custom)", "CAO 48.1 Appendix 1", "CAO 48.1 Appendix 4", "CAO 48.1 Appendix 4B",
                                       "CAO 48.1 Appendix 5", "CAO 48.1 Appendix 5A", "CAO 48.1 Appendix 6"}));
    // Appendix 4 is third in the list, after (Custom) and Appendix 1.
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(items.Item(i)->isChecked(), i == 3);
    // The rest options that follow take the place of the seven entries.
    pane.cmdOptions->click();
    // Three entries and not ten: filling the array replaces its content, which keeps positions in
    // line with the pop-up last opened.
    EXPECT_EQ(items.UBound(), 3);
}

TEST_F(EarliestSignOnPaneTest, AnotherRuleSetAfterYesStoresTheDayThenSavesTheNewSettings) {
    OpenCrew(kytdb::dbCAO481Appendix4);
    Show(0);
    // Listening starts before the choice, so that a signal sent during the switch is counted.
    QSignalSpy changed(&pane, &EarliestSignOnPane::RegulationChanged);
    prompts->AnswerMessage(kyt::kytYes);
    Choose(2);

    ASSERT_EQ(prompts->Records().size(), 1u);
    const kyt::PromptRequest& question = prompts->Records()[0];
    EXPECT_TRUE(question.text.contains("CAO 48.1 Appendix 1"));
    EXPECT_TRUE(question.text.contains("totals and limits"));
    EXPECT_EQ(question.buttons, kyt::kytYesNo);
    EXPECT_EQ(question.defaultButton, 2);
    // The recorded rule set is still the old one: the day is stored under the rules it was entered
    // with, and the settings change after that.
    EXPECT_EQ(storedUnder, QList<kytdb::CAOSetupEnum>({kytdb::dbCAO481Appendix4}));
    EXPECT_EQ(crew->Pilot()->Settings()->CAOSetup(), kytdb::dbCAO481Appendix1);
    EXPECT_EQ(pane.lblCAOSetup->text(), "CAO 48.1 Appendix 1");
    ASSERT_EQ(changed.count(), 1);
    // The signal has to carry the new rule set. Appendix 1 shows the latest sign-off and Appendix
    // 4 does not, so this property tells them apart.
    EXPECT_TRUE(changed[0][0].value<std::shared_ptr<kytdb::ICAORegulation>>()->LatestSignOffVisible());
}

TEST_F(EarliestSignOnPaneTest, NoSwitchWithoutTheRightTheUsersYesOrAStoredDay) {
    OpenCrew(kytdb::dbCAO481Appendix4);
    Show(0);
    // The file's bytes are kept to show at the end that none of the refused choices wrote the
    // settings.
    const QByteArray before = SettingsFile();
    QSignalSpy changed(&pane, &EarliestSignOnPane::RegulationChanged);

    // The rule set in force: nothing at all.
    Choose(3);
    // No: nothing stored.
    prompts->AnswerMessage(kyt::kytNo);
    Choose(1);
    EXPECT_TRUE(storedUnder.isEmpty());
    // The day's checks fail: nothing switched.
    storeSucceeds = false;
    prompts->AnswerMessage(kyt::kytYes);
    Choose(1);
    EXPECT_EQ(storedUnder.size(), 1);
    // The right taken away while the pop-up was open: the choice is refused, and the button is off.
    storeSucceeds = true;
    // Choose is not used here, because the right has to be withdrawn between opening the pop-up
    // and triggering the entry. This shows that the right is asked again at the choice and not
    // just when the button is enabled.
    pane.cmdEditSetup->click();
    popup.hide();
    allowed = false;
    items.Item(1)->trigger();
    Show(0);
    EXPECT_FALSE(pane.cmdEditSetup->isEnabled());

    // Two questions were asked, one answered No and one answered Yes before storing failed. The
    // rule set already in force and the choice without the right ask nothing.
    EXPECT_EQ(prompts->Records().size(), 2u);
    EXPECT_EQ(storedUnder.size(), 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(SettingsFile(), before);
    EXPECT_EQ(crew->Pilot()->Settings()->CAOSetup(), kytdb::dbCAO481Appendix4);
}

TEST_F(EarliestSignOnPaneTest, TheSetupLinkOpensTheDialogOnlyWithTheRightAndShowsTheOutcome) {
    OpenCrew(kytdb::dbCAO481Appendix1);
    allowed = false;
    Show(0);
    // The warning stays visible without the right, as the location is still not set; what goes is
    // its look and behaviour as a link.
    EXPECT_TRUE(pane.lblWarning->isVisibleTo(&pane));
    EXPECT_FALSE(pane.lblWarning->HasLinkLook());
    // No answer has been queued, and the empty record shows that the click opened no dialog.
    QTest::mouseClick(pane.lblWarning, Qt::LeftButton);
    EXPECT_TRUE(prompts->Records().empty());

    allowed = true;
    Show(0);
    EXPECT_TRUE(pane.lblWarning->HasLinkLook());
    // The handler is queued before the click, since a modal dialog holds up the click until it is
    // closed.
    prompts->AnswerModal([](QDialog& dialog) {
        // Casting to a reference throws if another dialog opened, so the test cannot go on with
        // the wrong one.
        auto& setup = dynamic_cast<kyt::frmEarliestSignOnSetup&>(dialog);
        setup.BaseLocation->txtLatitude->setText(QStringLiteral("-27.5"));
        setup.cmdCancel->click();
    });
    // The picture opens the same dialog as the label. After Cancel the typed latitude has to be
    // dropped, so the location stays unset and the warning remains.
    QTest::mouseClick(pane.picWarning, Qt::LeftButton);
    EXPECT_TRUE(pane.lblWarning->isVisibleTo(&pane));
    EXPECT_FALSE(crew->Pilot()->Settings()->Details()->BaseLocation()->LocationIsSet());

    prompts->AnswerModal([](QDialog& dialog) {
        auto& setup = dynamic_cast<kyt::frmEarliestSignOnSetup&>(dialog);
        setup.BaseLocation->txtLatitude->setText(QStringLiteral("-27.5"));
        setup.BaseLocation->txtLongitude->setText(QStringLiteral("153"));
        setup.cmdOK->click();
    });
    // With both coordinates confirmed the location counts as set, and the pane hides the label and
    // the picture without being displayed again by the test.
    QTest::mouseClick(pane.lblWarning, Qt::LeftButton);
    EXPECT_FALSE(pane.lblWarning->isVisibleTo(&pane));
    EXPECT_FALSE(pane.picWarning->isVisibleTo(&pane));
    EXPECT_DOUBLE_EQ(crew->Pilot()->Settings()->Details()->BaseLocation()->Latitude(), -27.5);
}

// Takes one picture for each layout: Appendix 4 without the latest sign-off row and Appendix 1
// with it. The duty on day -1 comes before the day shown, so there is a duty to calculate from. No
// expectation compares the pictures.
TEST_F(EarliestSignOnPaneTest, ThePaneAsItLooks) {
    OpenCrew(kytdb::dbCAO481Appendix4);
    crew->Store({{-1, "0600-1800"}});
    Show(0);
    Screenshot(pane, "EarliestSignOnPaneAppendix4");
    OpenCrew(kytdb::dbCAO481Appendix1);
    crew->Store({{-1, "0600-1800"}});
    Show(0);
    Screenshot(pane, "EarliestSignOnPaneAppendix1");
    SUCCEED();
}

}  // namespace
