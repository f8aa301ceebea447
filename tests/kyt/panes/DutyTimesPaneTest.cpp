/*
 * Drives the duty times pane through its boxes, lists and signals and compares what it shows,
 * stores and reports with stored crew days. The fixture holds the pane and a sectors pane; a test
 * opens a crew member under a rule set, stores days, shows one, then types, clicks or leaves a
 * box. Showing a day fills both panes before they are linked, since the duty maximum is first
 * asked for on linking. Messages are answered or caught ahead of the action that opens them, and
 * counted afterwards. A last test covers the nested loading guard by itself.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "kyt/app/MKyt.h"
#include "kyt/panes/DutyDayMaximum.h"
#include "kyt/panes/DutyLists.h"
#include "kyt/panes/DutyTimesPane.h"
#include "kyt/panes/DutyTotalsDisplay.h"
#include "kyt/panes/LoadingGuard.h"
#include "kyt/panes/PaneLook.h"
#include "kyt/panes/SectorsPane.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/LinkLabel.h"
#include "kyt/toolkit/ProgramInfo.h"
#include "kyt/toolkit/Twips.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/core/DutyTimes.h"
#include "kytdb/core/EnumMatrix.h"
#include "kytdb/core/KytTimeOnOff.h"
#include "kytdb/core/TimeDisplacement.h"
#include "kytdb/core/TimeOnOff.h"
#include "kytdb/regulation/ICAORegulation.h"
#include "kytdb/regulation/TotalItemLimit.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotTotals.h"
#include "tests/kyt/panes/PaneTest.h"
#include "tests/support/ScriptedRegulation.h"
#include "tests/support/TestSupport.h"

using kyt::DutyTimesPane;
using kyttest::CrewDays;

namespace {

// The duty times pane with a sectors pane beside it, both set up as the main window sets them up.
class DutyTimesPaneTest : public kyttest::PaneTest {
protected:
    // The base fixture is set up first. Both panes are initialized before a test body runs, so no
    // test has to fill the fixed lists itself.
    void SetUp() override {
        PaneTest::SetUp();
        pane.Initialize();
        sectors.Initialize();
    }

    // Opens a crew member under the rule set and lays the pane out for it.
    void OpenCrew(kytdb::CAOSetupEnum setup) {
        // Opening comes first because the titles are read from the crew member's settings and the
        // layout from the rule set that is then current.
        Open(setup);
        pane.UpdateTitles(*crew->Pilot()->Settings());
        pane.UpdateLayout(Regulation());
    }
    // Shows a stored day as the controller does: Display, then Link.
    void Show(int day) {
        // The day is fetched anew on each call, so the boxes show what was saved, and typed text
        // that was not stored is replaced.
        const auto hours = crew->Day(day);
        pane.Display(Regulation(), crew->Pilot(), *hours);
        sectors.Display(*hours);
        // Linking comes last because it works out the maximum from the linked sectors pane, which
        // must already hold this day's figures.
        pane.Link(&sectors);
    }
    // Writes all four boxes each time. An omitted second duty is typed as empty text, so nothing
    // is left over from an earlier call. No box is left here: a test that needs the rest locations
    // worked out anew calls Leave afterwards.
    void TypeDuties(const QString& on1, const QString& off1, const QString& on2 = QString(),
                    const QString& off2 = QString()) {
        Type(*pane.mskDutyOn[0], on1);
        Type(*pane.mskDutyOff[0], off1);
        Type(*pane.mskDutyOn[1], on2);
        Type(*pane.mskDutyOff[1], off2);
    }
    // Keeps the order of the list, so a comparison with the result checks the order of the entries
    // as well as their presence.
    QStringList RestLocations() const {
        QStringList texts;
        for (int i = 0; i < pane.cmbRestLocation->count(); ++i) texts << pane.cmbRestLocation->itemText(i);
        return texts;
    }
    // Asks isHidden and not isVisible: a label in a pane that was not shown is not visible, yet it
    // is hidden only when the pane has hidden it. An empty result therefore means that no maximum
    // is displayed.
    QString MaxCaption() const { return pane.lblDayMaxHours->isHidden() ? QString() : pane.lblDayMaxHours->text(); }

    // Members are destroyed in reverse order, so the sectors pane goes first while this pane may
    // still be linked to it. The pane must not use that link during its own destruction.
    DutyTimesPane pane;
    kyt::SectorsPane sectors;
};

TEST_F(DutyTimesPaneTest, InitializeReplacesThePlaceholdersAndFillsTheFixedLists) {
    EXPECT_EQ(pane.objectName(), "dutyTimesPane");
    EXPECT_EQ(pane.fraDuty->title(), "Duty Times");
    // The widget arrays count from 0 while the captions and Duty() count from 1, so index 1 is
    // duty 2.
    EXPECT_EQ(pane.lblDutyTimeTitle[1]->text(), "Duty Time 2:");
    EXPECT_EQ(pane.cmbOffDutyDirection->currentText(), "East (Away from Home Base)");
    EXPECT_EQ(pane.cmbOffDutyDirection->count(), 4);
    EXPECT_EQ(pane.cmbCrewConfiguration->currentText(), "Single");
    // No day has been displayed yet, so there is no gap between duties and no rest location to
    // choose from.
    EXPECT_FALSE(pane.cmbRestLocation->isEnabled());
    EXPECT_FALSE(pane.Edited());
    EXPECT_EQ(kyt::Twips::Geometry(pane).width, 11340);
    EXPECT_EQ(kyt::Twips::Geometry(pane).height, 3030);
}

// Stores a day with a value for each option and checks that loading it looks like loading, not
// like typing: the boxes change, but nothing is marked as edited and no signal goes out.
TEST_F(DutyTimesPaneTest, DisplayFillsEveryBoxWithoutAnEditOrAnEvent) {
    OpenCrew(kytdb::dbCAO481Appendix4B);
    crew->Store({{4,
                  "0530-1200 1800-2200",
                  kytdb::dbDutyRestAtSleepingAccomodation,
                  kyttest::kFitForExtension | kyttest::kUrgent | kyttest::kMustering | kyttest::kFlightTraining,
                  {5.5f, kytdb::dbDirectionEast, false},
                  3.0f,
                  kytdb::dbCrewConfigurationMultiPilot,
                  3}});
    const auto stored = crew->Day(4);
    stored->DutyInfo = QStringLiteral("AM");
    stored->Save(0);

    // The spies are attached before the day is shown, so a signal sent during loading would be
    // counted.
    QSignalSpy duty(&pane, &DutyTimesPane::DutyTimesChanged);
    QSignalSpy fit(&pane, &DutyTimesPane::ConsiderMyselfFitForAnExtensionChanged);
    QSignalSpy mustering(&pane, &DutyTimesPane::MusteringOperationChanged);
    QSignalSpy crewChanged(&pane, &DutyTimesPane::CrewConfigurationChanged);
    Show(4);

    EXPECT_EQ(pane.mskDutyOn[0]->text(), "0530");
    EXPECT_EQ(pane.mskDutyOff[0]->text(), "1200");
    EXPECT_EQ(pane.mskDutyOn[1]->text(), "1800");
    EXPECT_EQ(pane.mskDutyOff[1]->text(), "2200");
    EXPECT_EQ(pane.mskDutyInfo->text(), "AM");
    // The expected figure comes from the day itself, so this checks the display and its one
    // decimal, not the calculation of the duty day.
    EXPECT_EQ(pane.lblDutyDay->text(), kyt::DisplayFormat::OneDecimal(crew->Day(4)->DutyDay()));
    EXPECT_EQ(pane.cmbRestLocation->currentText(), "Sleeping Accomodation");
    EXPECT_TRUE(pane.chkFitForExtension->isChecked());
    EXPECT_TRUE(pane.chkUrgentOperation->isChecked());
    EXPECT_TRUE(pane.chkMusteringOperation->isChecked());
    EXPECT_TRUE(pane.chkConductingFlightTraining->isChecked());
    // The box has two places before the point, so 5.5 hours reads with a leading zero.
    EXPECT_EQ(pane.mskOffDutyHoursDisplacement->text(), "05.5");
    EXPECT_EQ(pane.cmbOffDutyDirection->currentText(), "East (Away from Home Base)");
    EXPECT_EQ(pane.cmbCrewConfiguration->currentText(), "Multi");
    EXPECT_EQ(pane.CrewConfiguration(), kytdb::dbCrewConfigurationMultiPilot);
    EXPECT_TRUE(pane.ConsiderMyselfFitForAnExtension());
    EXPECT_TRUE(pane.MusteringOperation());
    EXPECT_FALSE(pane.Edited());
    EXPECT_FALSE(sectors.Edited());
    // A count is not negative, so a sum of 0 proves that each of the four signals stayed silent.
    EXPECT_EQ(duty.count() + fit.count() + mustering.count() + crewChanged.count(), 0);
    EXPECT_EQ(prompts->Records().size(), 0u);

    // A blank day empties what the stored one showed.
    Show(5);
    // An unset time is displayed as four zeros, not as an empty box.
    EXPECT_EQ(pane.mskDutyOn[1]->text(), "0000");
    EXPECT_EQ(pane.mskOffDutyHoursDisplacement->text(), "00.0");
    EXPECT_EQ(pane.cmbRestLocation->currentText(), "");
    EXPECT_FALSE(pane.chkFitForExtension->isChecked());
    EXPECT_FALSE(pane.Edited());
}

// Takes typed values through the check, the store and the save, then reads the day back twice:
// once as data and once through the pane.
TEST_F(DutyTimesPaneTest, StoreWritesWhatWasTyped) {
    OpenCrew(kytdb::dbCAO481Appendix4B);
    Show(2);
    TypeDuties(QStringLiteral("0600"), QStringLiteral("1000"), QStringLiteral("1500"), QStringLiteral("2100"));
    // Leaving the box works out the rest locations from the gap of 1000 to 1500. The next step
    // picks the last entry of that list, so it has to be filled before then.
    Leave(*pane.mskDutyOff[1]);
    EXPECT_TRUE(pane.Edited());
    pane.cmbRestLocation->setCurrentIndex(pane.cmbRestLocation->count() - 1);
    // The text is kept because the same choice is compared later in two forms: as the stored enum
    // value and as the entry shown when the day is loaded again.
    const QString rest = pane.cmbRestLocation->currentText();
    pane.chkFitForExtension->setChecked(true);
    pane.chkUrgentOperation->setChecked(true);
    pane.cmbCrewConfiguration->setCurrentIndex(1);
    pane.cmbOffDutyDirection->setCurrentIndex(3);  // West (At Home Base)
    Type(*pane.mskOffDutyHoursDisplacement, QStringLiteral("2.5"));
    ASSERT_TRUE(pane.CheckDutyTimesValid());

    const auto hours = crew->Day(2);
    pane.Store(*hours);
    hours->Save(0);
    // The day is fetched again after the save, so the checks below read stored values and not the
    // object the pane has just written to.
    const auto stored = crew->Day(2);
    EXPECT_EQ(stored->Duty(1)->TimeOn(), 600);
    EXPECT_EQ(stored->Duty(1)->TimeOff(), 1000);
    EXPECT_EQ(stored->Duty(2)->TimeOn(), 1500);
    EXPECT_EQ(stored->Duty(2)->TimeOff(), 2100);
    EXPECT_EQ(stored->DutyRestLocation, kyt::DutyLists::RestLocations().EnumValue(rest));
    // Guards the choice of the last entry: had the list held nothing but the empty entry, the
    // comparison above could pass without any location being stored.
    EXPECT_NE(stored->DutyRestLocation, kytdb::dbDutyRestNoAccomodation);
    EXPECT_TRUE(stored->ConsiderMyselfFitForExtension);
    EXPECT_TRUE(stored->UrgentOperation);
    EXPECT_FALSE(stored->MusteringOperation);
    EXPECT_FALSE(stored->ConductedFlightTraining);
    EXPECT_EQ(stored->CrewConfiguration, kytdb::dbCrewConfigurationMultiPilot);
    EXPECT_FLOAT_EQ(stored->OffDutyDisplacement()->HoursOffset(), 2.5f);
    // One entry of the direction list carries two values: "West (At Home Base)" is stored as the
    // direction west and as the home base flag.
    EXPECT_EQ(stored->OffDutyDisplacement()->Direction(), kytdb::dbDirectionWest);
    EXPECT_TRUE(stored->OffDutyDisplacement()->AtHomeBase());

    // Shown again, the stored day reads as it was typed.
    Show(2);
    EXPECT_EQ(pane.mskDutyOn[1]->text(), "1500");
    EXPECT_EQ(pane.cmbRestLocation->currentText(), rest);
    EXPECT_EQ(pane.mskOffDutyHoursDisplacement->text(), "02.5");
    EXPECT_EQ(pane.cmbOffDutyDirection->currentText(), "West (At Home Base)");
}

// The pane has to remember a value that its list cannot show. It gives that value back on Store
// until the user picks an entry, and from then on the pick wins.
TEST_F(DutyTimesPaneTest, ACrewConfigurationOutsideTheListShowsNoChoiceAndStoresTheDaysOwn) {
    OpenCrew(kytdb::dbGenericRegulation);
    crew->Store({{4, "0800-1200", kytdb::dbDutyRestNoAccomodation, 0, {}, 0.0f, kytdb::dbCrewConfigurationMultiPilot}});
    Show(4);
    // The first day must really show a choice; otherwise a selection wrongly kept from it could
    // not be noticed below.
    ASSERT_EQ(pane.cmbCrewConfiguration->currentText(), "Multi");

    // A day whose crew configuration the list does not hold, shown after one with a choice.
    kytdb::PilotHours odd;
    // The cast makes a value for which the list has no entry, so the combo box falls back to index
    // -1, which is no selection.
    odd.CrewConfiguration = static_cast<kytdb::CrewConfigurationType>(5);
    pane.Display(Regulation(), crew->Pilot(), odd);
    EXPECT_EQ(pane.cmbCrewConfiguration->currentIndex(), -1);
    EXPECT_EQ(pane.cmbCrewConfiguration->currentText(), "");
    EXPECT_FALSE(pane.Edited());

    // The day edited elsewhere keeps its own value, not the previous day's choice.
    Type(*pane.mskDutyOn[0], QStringLiteral("0900"));
    // This object is new and knows nothing of the odd day, so the 5 found in it after Store can
    // come only from what the pane kept at Display.
    kytdb::PilotHours stored;
    pane.Store(stored);
    EXPECT_EQ(stored.CrewConfiguration, 5);

    // A choice the user makes counts.
    pane.cmbCrewConfiguration->setCurrentIndex(0);
    pane.Store(stored);
    EXPECT_EQ(stored.CrewConfiguration, kytdb::dbCrewConfigurationSinglePilot);
}

// An empty box counts as no time: the check accepts it, and Store clears a duty that was set
// before.
TEST_F(DutyTimesPaneTest, EmptyBoxesReadAsNoDutyAndStoreNone) {
    OpenCrew(kytdb::dbGenericRegulation);
    Show(0);
    // Clearing leaves no digits at all, unlike the blank day, whose boxes hold "0000".
    for (auto* box : {pane.mskDutyOn[0], pane.mskDutyOff[0], pane.mskDutyOn[1], pane.mskDutyOff[1]}) box->clear();
    Type(*pane.mskDutyOn[0], QStringLiteral("8"));  // "8___": the prompts end the number
    EXPECT_EQ(pane.mskDutyOn[0]->LeadingWhole(), 8);
    pane.mskDutyOn[0]->clear();
    ASSERT_TRUE(pane.CheckDutyTimesValid());
    kytdb::PilotHours hours;
    // Sign-on 0700 is set beforehand, so the duty can only read as unset if Store overwrites it.
    hours.Duty(1)->setTimeOn(700);
    pane.Store(hours);
    EXPECT_FALSE(hours.Duty(1)->IsSet());
    EXPECT_FALSE(hours.Duty(2)->IsSet());
}

// Runs the check over a table of entries and expects at most one message for each, even where
// several values could be objected to. The title tells a format error from an error in the times.
TEST_F(DutyTimesPaneTest, TheChecksShowTheFirstFailureWithItsTitleAndFocus) {
    OpenCrew(kytdb::dbGenericRegulation);
    Show(0);
    pane.show();
    pane.activateWindow();
    // Focus is reported only for a widget in the active window, so the test stops here if the
    // window does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pane));
    const QString format = QStringLiteral("Invalid Entry");
    const QString times = QStringLiteral("Duty Times");
    const QString following =
        QStringLiteral("Duty 2 is invalid because it is for the following day. Enter duty 2 on the following day.");
    const QString intersects = QStringLiteral("Duty 2 is invalid because it intersects duty 1.");
    const QString offset = QStringLiteral("The offset hours is invalid, it must be between 0 and 12 hours.");
    // One row is four duty boxes in the order on, off, on, off, the displacement, and the expected
    // message with the box that has the focus afterwards. Valid rows have no focus to compare.
    struct Case {
        const char* duties[4];
        const char* displacement;
        QString text;  // empty: valid
        QString title;
        QWidget* focus;
    };
    // In 2400 the hour is out of range, in 1260 the minutes. A duty 2 starting at 1200, when duty
    // 1 ends, already intersects. After 1000-1400, a start at 0600 belongs to the following day.
    // Duty 1 from 2000 to 0200 runs past midnight, so 0300 is the following day while 2100 lies
    // within the duty. A duty 2 from 2200 to 0200 is valid, so either duty may cross midnight. For
    // the displacement, 12.0 is still accepted and 12.5 is not.
    const Case cases[] = {
        {{"2400", "1000", "", ""},
         "00.0",
         QStringLiteral("The 24 hour format for duty 1 on is invalid. If using 2400 set to 0000."),
         format,
         pane.mskDutyOn[0]},
        {{"1260", "1000", "", ""},
         "00.0",
         QStringLiteral("The 24 hour format for duty 1 on is invalid. If using 2400 set to 0000."),
         format,
         pane.mskDutyOn[0]},
        {{"0800", "1200", "0900", "2500"},
         "00.0",
         QStringLiteral("The 24 hour format for duty 2 off is invalid. If using 2400 set to 0000."),
         format,
         pane.mskDutyOff[1]},
        {{"0000", "0000", "0900", "1200"},
         "00.0",
         QStringLiteral("A duty time must be entered for the previous duty time 1."),
         times,
         pane.mskDutyOn[1]},
        {{"0800", "1200", "1200", "1500"}, "00.0", intersects, times, pane.mskDutyOn[1]},
        {{"0800", "1200", "0900", "1000"}, "00.0", intersects, times, pane.mskDutyOn[1]},
        {{"1000", "1400", "0600", "0800"}, "00.0", following, times, pane.mskDutyOn[1]},
        {{"2000", "0200", "0300", "0500"}, "00.0", following, times, pane.mskDutyOn[1]},
        {{"2000", "0200", "2100", "2200"}, "00.0", intersects, times, pane.mskDutyOn[1]},
        {{"2000", "0200", "", ""}, "00.0", QString(), QString(), nullptr},
        {{"0800", "1200", "2200", "0200"}, "00.0", QString(), QString(), nullptr},
        {{"0800", "1200", "", ""}, "12.5", offset, times, pane.mskDutyOff[0]},
        {{"0800", "1200", "", ""}, "-1", offset, times, pane.mskDutyOff[0]},
        {{"0800", "1200", "", ""}, "12.0", QString(), QString(), nullptr},
        {{"0800", "1200", "", ""}, "00.0", QString(), QString(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2 %3-%4 %5")
                         .arg(QLatin1String(c.duties[0]), QLatin1String(c.duties[1]), QLatin1String(c.duties[2]),
                              QLatin1String(c.duties[3]), QLatin1String(c.displacement))
                         .toStdString());
        TypeDuties(QLatin1String(c.duties[0]), QLatin1String(c.duties[1]), QLatin1String(c.duties[2]),
                   QLatin1String(c.duties[3]));
        Type(*pane.mskOffDutyHoursDisplacement, QLatin1String(c.displacement));
        // The offset check leaves the focus where it was: on the last duty box that had it.
        pane.mskDutyOff[0]->setFocus();
        // The records pile up over the rows, so each row compares with the number it started from.
        const size_t before = prompts->Records().size();
        // The answer is queued before the check, because the message is asked for inside the call
        // and needs its reply at once.
        if (!c.text.isEmpty()) prompts->AnswerMessage(kyt::kytOK);
        EXPECT_EQ(pane.CheckDutyTimesValid(), c.text.isEmpty());
        if (c.text.isEmpty()) {
            EXPECT_EQ(prompts->Records().size(), before);
            continue;
        }
        // Exactly one new record shows that the checks stop at the first failure.
        ASSERT_EQ(prompts->Records().size(), before + 1);
        const kyt::PromptRequest& shown = prompts->Records().back();
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.title, c.title);
        EXPECT_EQ(shown.icon, kyt::kytCritical);
        EXPECT_EQ(QApplication::focusWidget(), c.focus);
    }
}

// The height follows from the number of rows shown: 1200 twips without options and 420 more for
// each row. Two rows give 1200 + 2 * 420 = 2040, and all four give 2880.
TEST_F(DutyTimesPaneTest, EachRuleSetShowsItsOptionRowsAndSetsTheHeight) {
    struct Case {
        kytdb::CAOSetupEnum setup;
        int height;
        bool rows[4];  // crew configuration, rest location, off-duty, check boxes
    };
    const Case cases[] = {
        {kytdb::dbCAO481Appendix1, 1620, {false, false, false, true}},
        {kytdb::dbCAO481Appendix4, 2460, {false, true, true, true}},
        {kytdb::dbCAO481Appendix4A, 1200, {false, false, false, false}},
        {kytdb::dbCAO481Appendix4B, 2880, {true, true, true, true}},
        {kytdb::dbCAO481Appendix5, 2460, {false, true, true, true}},
        {kytdb::dbCAO481Appendix5A, 1620, {false, false, false, true}},
        {kytdb::dbCAO481Appendix6, 2040, {false, true, false, true}},
        {kytdb::dbGenericRegulation, 2460, {true, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.setup));
        // Each rule set gets a new pane, so no row position or height carries over from the case
        // before it.
        DutyTimesPane fresh;
        fresh.Initialize();
        Open(c.setup);
        // The layout is run twice because it moves rows: a second run has to start from the same
        // place and must not add to the first.
        for (int round = 0; round < 2; ++round) {
            fresh.UpdateLayout(Regulation());
            EXPECT_EQ(kyt::Twips::Geometry(fresh).height, c.height);
            // The group box stays 75 twips lower than the pane around it, whatever rows are shown.
            EXPECT_EQ(kyt::Twips::Geometry(*fresh.fraDuty).height, c.height - 75);
        }
        EXPECT_EQ(!fresh.cmbCrewConfiguration->isHidden(), c.rows[0]);
        EXPECT_EQ(!fresh.cmbRestLocation->isHidden(), c.rows[1]);
        EXPECT_EQ(!fresh.cmbOffDutyDirection->isHidden(), c.rows[2]);
        // The check boxes share one row, so the row counts as shown as soon as either of these two
        // is not hidden.
        EXPECT_EQ(!fresh.chkFitForExtension->isHidden() || !fresh.chkConductingFlightTraining->isHidden(), c.rows[3]);
    }
}

// Traces the rows under a rule set that hides the rest location. The off-duty row moves up to
// 1620, the place the rest location has under the other rule set below, and the check boxes follow
// at 2040.
TEST_F(DutyTimesPaneTest, TheGenericRuleSetClosesTheRestLocationGap) {
    OpenCrew(kytdb::dbGenericRegulation);
    // OpenCrew has already laid the pane out once, so this repeat also checks that the rows do not
    // move up a second time.
    pane.UpdateLayout(Regulation());
    using kyt::Twips::Geometry;
    EXPECT_EQ(Geometry(*pane.cmbCrewConfiguration).top, 1200);
    // A label sits 60 twips lower than the box it belongs to and has to move together with it.
    EXPECT_EQ(Geometry(*pane.lblCrewConfiguraton).top, 1260);
    EXPECT_EQ(Geometry(*pane.cmbOffDutyDirection).top, 1620);
    EXPECT_EQ(Geometry(*pane.lblOffDuty).top, 1680);
    EXPECT_EQ(Geometry(*pane.mskOffDutyHoursDisplacement).top, 1620);
    EXPECT_EQ(Geometry(*pane.lblOffDutyHours).top, 1680);
    // The visible check boxes are set side by side, each starting 60 twips after the end of the
    // one before. The expected positions use the measured widths because those depend on the text.
    const auto fit = Geometry(*pane.chkFitForExtension);
    const auto training = Geometry(*pane.chkConductingFlightTraining);
    const auto urgent = Geometry(*pane.chkUrgentOperation);
    EXPECT_EQ(fit.top, 2040);
    EXPECT_EQ(fit.left, 1260);
    EXPECT_EQ(training.top, 2040);
    EXPECT_EQ(training.left, fit.left + fit.width + 60);
    EXPECT_EQ(urgent.left, training.left + training.width + 60);
    EXPECT_TRUE(pane.chkMusteringOperation->isHidden());

    // Another rule set starts again from the design top of the first row.
    Open(kytdb::dbCAO481Appendix4B);
    pane.UpdateLayout(Regulation());
    // With the rest location back, the rows below it are 420 twips lower than before: off-duty at
    // 2040 and the check boxes at 2460.
    EXPECT_EQ(Geometry(*pane.cmbRestLocation).top, 1620);
    EXPECT_EQ(Geometry(*pane.cmbOffDutyDirection).top, 2040);
    EXPECT_EQ(Geometry(*pane.chkFitForExtension).top, 2460);
}

// The entries depend on the time between the end of duty 1 and the start of duty 2, and the list
// is rebuilt when a duty box is left.
TEST_F(DutyTimesPaneTest, TheRestLocationsFollowTheGapBetweenTheDuties) {
    OpenCrew(kytdb::dbCAO481Appendix5);
    Show(1);
    struct Case {
        const char* duty2[2];
        QStringList offered;
    };
    const QString sleeping = QStringLiteral("Sleeping Accomodation");
    const QString resting = QStringLiteral("Resting Accomodation");
    // Duty 1 ends at 1000. A start at 1259 leaves 2 hours 59 minutes and offers only the empty
    // entry; 1300 makes 3 hours and adds sleeping; 1400 makes 4 hours and adds resting, which is
    // listed before sleeping.
    const Case cases[] = {
        {{"1259", "1800"}, {QString()}},
        {{"1300", "1800"}, {QString(), sleeping}},
        {{"1400", "1800"}, {QString(), resting, sleeping}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duty2[0]);
        TypeDuties(QStringLiteral("0600"), QStringLiteral("1000"), QLatin1String(c.duty2[0]),
                   QLatin1String(c.duty2[1]));
        Leave(*pane.mskDutyOff[1]);
        EXPECT_EQ(RestLocations(), c.offered);
        // A list with the empty entry alone gives nothing to choose, so the box and its title are
        // disabled.
        EXPECT_EQ(pane.cmbRestLocation->isEnabled(), c.offered.size() > 1);
        EXPECT_EQ(pane.lblRestLocationTitle->isEnabled(), c.offered.size() > 1);
    }

    // The chosen location stays while it is offered and becomes none when it is not.
    pane.cmbRestLocation->setCurrentText(sleeping);
    // A gap of 3 hours 10 minutes still offers sleeping, so the choice has to survive the
    // rebuilding of the list.
    Type(*pane.mskDutyOn[1], QStringLiteral("1310"));
    Leave(*pane.mskDutyOn[1]);
    EXPECT_EQ(pane.cmbRestLocation->currentText(), sleeping);
    // Now the gap is 2 hours, below the 3 that sleeping needs, and the choice falls back to the
    // empty entry.
    Type(*pane.mskDutyOn[1], QStringLiteral("1200"));
    Leave(*pane.mskDutyOn[1]);
    EXPECT_EQ(pane.cmbRestLocation->currentText(), QString());

    // A stored location the times do not offer shows the empty entry.
    crew->Store({{3, "0600-1000 1200-1800", kytdb::dbDutyRestAtSleepingAccomodation}});
    // This day is stored with sleeping although its gap, 1000 to 1200, is too short for it. The
    // display differs from the stored value, yet the pane is not marked as edited.
    Show(3);
    EXPECT_EQ(pane.cmbRestLocation->currentText(), QString());
    EXPECT_FALSE(pane.Edited());
}

// Leaving a box with an impossible time must not stop the user with a message. The pane drops what
// it can no longer work out and still reports the change.
TEST_F(DutyTimesPaneTest, AnUnreadableBoxHidesTheMaximumAndEmptiesTheRestLocations) {
    OpenCrew(kytdb::dbCAO481Appendix5);
    crew->Store({{1, "0600-1000 1400-1800", kytdb::dbDutyRestAtSleepingAccomodation}});
    Show(1);
    // The maximum and the location must be there at first, or their disappearance below would
    // prove nothing.
    ASSERT_FALSE(MaxCaption().isEmpty());
    ASSERT_EQ(pane.cmbRestLocation->currentText(), "Sleeping Accomodation");
    QSignalSpy changed(&pane, &DutyTimesPane::DutyTimesChanged);
    // The minutes run to 59, so 2460 cannot be read as a time although the box accepts the digits.
    Type(*pane.mskDutyOff[1], QStringLiteral("2460"));
    Leave(*pane.mskDutyOff[1]);
    EXPECT_EQ(MaxCaption(), QString());
    EXPECT_EQ(RestLocations(), QStringList{QString()});
    EXPECT_FALSE(pane.cmbRestLocation->isEnabled());
    EXPECT_EQ(changed.count(), 1);
    // The two readers differ in how they fail: this one returns null for an unreadable box, while
    // GetDutyTimes throws an error that names the text.
    EXPECT_EQ(pane.GetDutyTimesOrNothingWhenInvalid(), nullptr);
    kyttest::ExpectKytError([this] { pane.GetDutyTimes(); }, static_cast<int32_t>(0x8004000E),
                            QStringLiteral("Invalid argument Time is invalid 2460"));
    EXPECT_TRUE(prompts->Records().empty());
}

TEST_F(DutyTimesPaneTest, ADayWithoutADateShowsNoMaximum) {
    OpenCrew(kytdb::dbCAO481Appendix4);
    // The day is built directly and not fetched from the crew member, so it has times but no date.
    // Neither linking nor leaving a box may raise an error for it.
    kytdb::PilotHours undated;
    undated.Duty(1)->setTimeOn(800);
    undated.Duty(1)->setTimeOff(1600);
    pane.Display(Regulation(), crew->Pilot(), undated);
    EXPECT_NO_THROW(pane.Link(&sectors));
    EXPECT_EQ(MaxCaption(), QString());
    Leave(*pane.mskDutyOn[0]);
    EXPECT_EQ(MaxCaption(), QString());
    EXPECT_TRUE(prompts->Records().empty());
}

// Uses a scripted rule set to follow the maximum from Link through changes in the sectors pane to
// the explanation behind the label.
TEST_F(DutyTimesPaneTest, TheMaximumFollowsTheSectorsAndOpensItsExplanation) {
    OpenCrew(kytdb::dbGenericRegulation);
    crew->Store({{1, "0800-1500"}});
    // The script is shared with the rule set, so a value changed here later is the answer the pane
    // gets at its next request.
    auto script = std::make_shared<kyttest::RegulationScript>();
    script->maxDutyHours = 12.5f;
    script->reasons = {QStringLiteral("First reason."), QStringLiteral("Second reason.")};
    const auto regulation = std::make_shared<kyttest::ScriptedRegulation>(script);
    pane.Display(regulation, crew->Pilot(), *crew->Day(1));
    // Display alone does not ask for the maximum, because the sectors it depends on may still be
    // those of the previous day.
    EXPECT_EQ(script->maxDutyCalls, 0);
    sectors.Display(*crew->Day(1));
    pane.Link(&sectors);
    EXPECT_EQ(MaxCaption(), "Max 12.5hrs");

    // The sectors pane's change alone shows the maximum anew.
    script->maxDutyHours = 11.0f;
    Type(*sectors.mskSectorsDay, QStringLiteral("09"));
    // A whole number of hours is shown without its decimal, 11 and not 11.0.
    EXPECT_EQ(MaxCaption(), "Max 11hrs");
    EXPECT_FALSE(pane.Edited());

    // The catch is prepared before the click, since the information opens while the click is being
    // handled.
    CatchInformation();
    pane.show();
    QTest::mouseClick(pane.lblDayMaxHours, Qt::LeftButton);
    EXPECT_EQ(informationTitle, kyt::ProgramInfo::ProgramTitle());
    // The sentence uses the maximum now in force, and each reason follows as a paragraph of its
    // own.
    EXPECT_EQ(informationText, "The maximum duty is 11 hours.\n\nFirst reason.\n\nSecond reason.");

    // Without reasons the sentence stands alone.
    script->reasons.clear();
    CatchInformation();
    QTest::mouseClick(pane.lblDayMaxHours, Qt::LeftButton);
    EXPECT_EQ(informationText, "The maximum duty is 11 hours.");

    // A later Link replaces the followed sectors pane.
    kyt::SectorsPane other;
    // A local pane, destroyed at the end of the test and so before the fixture's pane that is
    // linked to it.
    other.Initialize();
    other.Display(*crew->Day(1));
    pane.Link(&other);
    // The count is the measure here: a change in the pane followed earlier must add nothing, and
    // one in the new pane exactly one call.
    const int calls = script->maxDutyCalls;
    Type(*sectors.mskSectorsDay, QStringLiteral("01"));
    EXPECT_EQ(script->maxDutyCalls, calls);
    Type(*other.mskSectorsDay, QStringLiteral("01"));
    EXPECT_EQ(script->maxDutyCalls, calls + 1);

    // A failure of the rule set while the user types is shown and goes no further.
    script->failures = 1;
    prompts->AnswerMessage(kyt::kytOK);
    Type(*other.mskSectorsDay, QStringLiteral("02"));
    ASSERT_EQ(prompts->RecordsOf(kyt::PromptKind::Message).size(), 1u);
    EXPECT_EQ(prompts->RecordsOf(kyt::PromptKind::Message).front().icon, kyt::kytCritical);
}

// Both limits are exclusive: 0 and 24 hours give an empty caption, 23.9 is shown. The figure is
// rounded to one decimal, so 12.04 becomes 12.0 and is written as 12.
TEST_F(DutyTimesPaneTest, TheMaximumIsShownOnlyBetweenZeroAndADay) {
    struct Case {
        float hours;
        const char* caption;
    };
    const Case cases[] = {{0.0f, ""},
                          {-1.0f, ""},
                          {24.0f, ""},
                          {25.0f, ""},
                          {23.9f, "Max 23.9hrs"},
                          {12.04f, "Max 12hrs"},
                          {12.5f, "Max 12.5hrs"}};
    for (const Case& c : cases) EXPECT_EQ(kyt::DutyDayMaximum::Caption(c.hours), c.caption) << c.hours;

    // The generic rule set's maximum is a whole day: the label stays hidden.
    OpenCrew(kytdb::dbGenericRegulation);
    crew->Store({{1, "0600-1400"}});
    Show(1);
    EXPECT_EQ(MaxCaption(), QString());
}

// A click on an option marks the pane as edited. Fitness, mustering and crew configuration each
// have a signal of their own; the urgent box has none among these three.
TEST_F(DutyTimesPaneTest, OptionClicksEditRecomputeAndTellTheFlightPane) {
    OpenCrew(kytdb::dbCAO481Appendix4B);
    crew->Store({{1, "0600-1400"}});
    Show(1);
    QSignalSpy fit(&pane, &DutyTimesPane::ConsiderMyselfFitForAnExtensionChanged);
    QSignalSpy mustering(&pane, &DutyTimesPane::MusteringOperationChanged);
    QSignalSpy crewChanged(&pane, &DutyTimesPane::CrewConfigurationChanged);
    pane.chkFitForExtension->click();
    EXPECT_TRUE(pane.Edited());
    EXPECT_EQ(fit.count(), 1);
    pane.chkMusteringOperation->click();
    EXPECT_EQ(mustering.count(), 1);
    pane.cmbCrewConfiguration->setCurrentIndex(1);
    EXPECT_EQ(crewChanged.count(), 1);

    // Showing the day again clears the edited mark, so the mark found after the next click comes
    // from the urgent box alone.
    Show(1);
    EXPECT_FALSE(pane.Edited());
    pane.chkUrgentOperation->click();
    EXPECT_TRUE(pane.Edited());
    // The sum is still the 1 + 1 + 1 from above, so neither loading the day again nor the urgent
    // box sent one of these signals.
    EXPECT_EQ(fit.count() + mustering.count() + crewChanged.count(), 3);
}

TEST_F(DutyTimesPaneTest, CheckingFlightTrainingShowsTheRuleSetsMessage) {
    OpenCrew(kytdb::dbCAO481Appendix4);
    const auto message = Regulation()->FlightTrainingConductedMessage();
    // A missing message would make the steps below meaningless, so the test ends here if this rule
    // set gives none.
    ASSERT_NE(message, nullptr);
    crew->Store({{1, "0600-1400"}});
    Show(1);
    EXPECT_EQ(pane.chkConductingFlightTraining->toolTip(), message->GetFirst());
    CatchInformation();
    pane.chkConductingFlightTraining->click();
    EXPECT_EQ(informationTitle, kyt::ProgramInfo::ProgramTitle());
    EXPECT_FALSE(informationText.isEmpty());
    EXPECT_TRUE(pane.Edited());
    // Clearing the box opens nothing.
    pane.chkConductingFlightTraining->click();
    // Two clicks and still one modal record: the message belongs to checking the box, not to each
    // change of it.
    EXPECT_EQ(prompts->RecordsOf(kyt::PromptKind::Modal).size(), 1u);
}

// Follows one total from the settings to its three labels, first over the limit and then under it.
TEST_F(DutyTimesPaneTest, TotalsShowTheSettingsTitlesAndARedOverrun) {
    OpenCrew(kytdb::dbGenericRegulation);
    auto settings = crew->Pilot()->Settings();
    settings->DutyTotal(1)->setDays(7);
    settings->DutyTotal(1)->setMaxHours(kytdb::KytCommon::NewTotalItemLimit(20));
    // A total over 0 days is unused, and its labels are hidden.
    settings->DutyTotal(2)->setDays(0);
    // The settings are saved before the titles are updated, because UpdateTitles is given the
    // settings read again from the crew member.
    settings->Save();
    crew->Store({{1, "0600-1800"}, {2, "0600-1800"}, {3, "0600-1000"}});
    pane.UpdateTitles(*crew->Pilot()->Settings());
    EXPECT_EQ(pane.totals->Title(1).text(), "7 Day");
    EXPECT_FALSE(pane.totals->Title(1).isHidden());
    EXPECT_FALSE(pane.totals->Remaining(1).isHidden());
    EXPECT_TRUE(pane.totals->Title(2).isHidden());
    EXPECT_TRUE(pane.totals->Completed(2).isHidden());
    EXPECT_TRUE(pane.totals->Title(3).isHidden());
    EXPECT_TRUE(pane.totals->Remaining(4).isHidden());

    // Days 1 and 2 have 12 hours each, so 24 are completed and 20 - 24 leaves -4. The 4 hours of
    // day 3 come later and do not count.
    const auto over = crew->Pilot()->Days()->Item(CrewDays::Date(2))->Totals();
    pane.DisplayTotals(*over);
    EXPECT_EQ(pane.totals->Completed(1).text(), "24");
    EXPECT_EQ(pane.totals->Remaining(1).text(), "-4");
    EXPECT_EQ(kyt::PaneLook::TextColour(pane.totals->Remaining(1)), kyt::PaneLook::kBelowZeroRed);

    const auto under = crew->Pilot()->Days()->Item(CrewDays::Date(1))->Totals();
    pane.DisplayTotals(*under);
    EXPECT_EQ(pane.totals->Completed(1).text(), "12");
    EXPECT_EQ(pane.totals->Remaining(1).text(), "8");
    // The overrun was displayed just before in the same label, so the red has to be taken back as
    // soon as the figure is no longer below zero.
    EXPECT_EQ(kyt::PaneLook::TextColour(pane.totals->Remaining(1)), QColor(Qt::black));
    // A fixed limit gives no explanation: the figure is no link and a click opens nothing.
    EXPECT_FALSE(pane.totals->Remaining(1).HasLinkLook());
    QTest::mouseClick(&pane.totals->Remaining(1), Qt::LeftButton);
    EXPECT_TRUE(prompts->Records().empty());
}

// Here the remaining figure comes from the rule set and not from a fixed limit, so the label
// carries an explanation and acts as a link.
TEST_F(DutyTimesPaneTest, ARuleBasedRemainingFigureOpensItsExplanation) {
    OpenCrew(kytdb::dbCAO481Appendix4B);
    crew->Store({{0, "0600-1800"}, {1, "0700-1900"}});
    pane.UpdateTitles(*crew->Pilot()->Settings());
    pane.DisplayTotals(*crew->Pilot()->Days()->Item(CrewDays::Date(1))->Totals());
    kyt::LinkLabel& remaining = pane.totals->Remaining(1);
    // The tag is what marks a figure that can be explained. Without one the click would open
    // nothing, so the test stops early.
    ASSERT_FALSE(remaining.Tag().isEmpty());
    EXPECT_TRUE(remaining.HasLinkLook());
    CatchInformation();
    pane.show();
    QTest::mouseClick(&remaining, Qt::LeftButton);
    // This explanation has a title of its own, unlike the one for the duty maximum, which uses the
    // program title.
    EXPECT_EQ(informationTitle, "Information");
    EXPECT_FALSE(informationText.isEmpty());
    EXPECT_EQ(prompts->RecordsOf(kyt::PromptKind::Modal).size(), 1u);
}

TEST_F(DutyTimesPaneTest, SetFocusOnFirstInputSelectsDutyOnesSignOn) {
    OpenCrew(kytdb::dbGenericRegulation);
    crew->Store({{1, "0600-1400"}});
    Show(1);
    pane.show();
    pane.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pane));
    pane.SetFocusOnFirstInput();
    EXPECT_EQ(QApplication::focusWidget(), pane.mskDutyOn[0]);
    EXPECT_EQ(pane.mskDutyOn[0]->selectedText(), "0600");
    // Every duty box selects its whole text, prompts included, when the focus comes to it.
    Type(*pane.mskDutyOff[0], QStringLiteral("14"));
    // The focus goes to another box first, because the selection is made when the focus arrives
    // and not when text is typed.
    pane.mskDutyOn[0]->setFocus(Qt::TabFocusReason);
    pane.mskDutyOff[0]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(pane.mskDutyOff[0]->selectedText(), "14__");
}

TEST_F(DutyTimesPaneTest, TheMusteringBoxTellsTheRuleSetsLimit) {
    OpenCrew(kytdb::dbCAO481Appendix5A);
    Show(1);
    EXPECT_FALSE(pane.chkMusteringOperation->isHidden());
    // Checked separately because the comparison that follows would also pass if both texts were
    // empty.
    EXPECT_FALSE(pane.chkMusteringOperation->toolTip().isEmpty());
    EXPECT_EQ(pane.chkMusteringOperation->toolTip(), Regulation()->MusteringOperationMessage());
}

// Shows the same three days under a rule set with all option rows and under the generic one, and
// takes a picture of both panes each time.
TEST_F(DutyTimesPaneTest, ShowsADayUnderTwoRuleSets) {
    for (const auto& [setup, name] : {std::pair{kytdb::dbCAO481Appendix4B, "DutyTimesPane-4B"},
                                      std::pair{kytdb::dbGenericRegulation, "DutyTimesPane-generic"}}) {
        OpenCrew(setup);
        crew->Store({{0, "0600-1800"},
                     {1, "0700-1900"},
                     {2,
                      "0600-1000 1500-2100",
                      kytdb::dbDutyRestNoAccomodation,
                      kyttest::kFitForExtension,
                      {1.5f, kytdb::dbDirectionWest, true},
                      4.0f,
                      {},
                      3}});
        Show(2);
        // Show does not fill the totals, so both panes are given them here before the pictures are
        // taken.
        pane.DisplayTotals(*crew->Pilot()->Days()->Item(CrewDays::Date(2))->Totals());
        sectors.UpdateTitles(*crew->Pilot()->Settings());
        sectors.DisplayTotals(*crew->Pilot()->Days()->Item(CrewDays::Date(2)));
        Screenshot(pane, QString::fromLatin1(name));
        // The picture of the sectors pane takes its name from the other: "DutyTimesPane-4B"
        // becomes "SectorsPane-4B".
        Screenshot(sectors, QString::fromLatin1(name).replace(QStringLiteral("DutyTimes"), QStringLiteral("Sectors")));
        // Filling in the totals is display as well and must not count as an edit.
        EXPECT_FALSE(pane.Edited());
    }
}

// Loading can be nested: the guard counts, and each Begin needs a Finish of its own. After two
// Begins the first Finish leaves it loading, the second ends it, and a third is refused with an
// error.
TEST(LoadingGuardTest, FinishingMoreOftenThanBegunIsAnError) {
    kyt::LoadingGuard guard;
    guard.Begin();
    guard.Begin();
    guard.Finish();
    EXPECT_TRUE(guard.Loading());
    guard.Finish();
    EXPECT_FALSE(guard.Loading());
    kyttest::ExpectKytError([&] { guard.Finish(); }, static_cast<int32_t>(0x8004000E),
                            QStringLiteral("Invalid argument Finish loading called too many times"));
}

}  // namespace
