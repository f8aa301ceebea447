/*
 * Runs the duty units pane through its whole round: settings name the units, Display fills the
 * boxes from a day's hours, typing edits them, and Store, TotalTime or the validity check reads
 * them back. A unit without a name is hidden but keeps taking part in all of this, so the tests
 * reach into hidden boxes too. The pane must get the settings before any hours are displayed, and
 * each fresh Display puts the boxes back to a known state.
 */
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include "kyt/panes/DutyUnitsPane.h"
#include "kytdb/core/KytTime.h"
#include "kytdb/settings/PilotHours.h"
#include "tests/kyt/panes/PaneTest.h"

using kyt::DutyUnitsPane;

namespace {

// The duty units pane for a crew member who names units 1 to 8 and leaves the rest unnamed.
class DutyUnitsPaneTest : public kyttest::PaneTest {
protected:
    // The names are set and saved before Initialize, because that is the one call that hands the
    // settings to the pane; Display receives hours alone.
    void SetUp() override {
        PaneTest::SetUp();
        Open(kytdb::dbGenericRegulation);
        auto settings = crew->Pilot()->Settings();
        for (int16_t i = 1; i <= 8; ++i) settings->DutyUnitTotal(i)->setName(QStringLiteral("Unit %1").arg(i));
        settings->Save();
        pane.Initialize(crew->Pilot()->Settings());
    }
    // QApplication::focusWidget() gives null unless a window of the program is active, so the
    // focus test has to wait for that first.
    void Activate() {
        pane.show();
        pane.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&pane));
    }
    // Units count from 1 and the array from 0: Box(8) is mskDutyUnit[7].
    kyt::MaskedBox& Box(int unit) { return *pane.mskDutyUnit[unit - 1]; }

    DutyUnitsPane pane;
};

TEST_F(DutyUnitsPaneTest, NamedUnitsShowAndEveryUnitIsDisplayedAndStored) {
    EXPECT_EQ(pane.lblDutyUnits->text(), "Duty Units:");
    EXPECT_EQ(pane.lblDutyUnitsTitle[2]->text(), "Unit 3");
    // isHidden is asked because the pane itself is not shown here, which would make isVisible
    // false for named units as well.
    EXPECT_FALSE(Box(8).isHidden());
    EXPECT_TRUE(Box(9).isHidden());
    EXPECT_TRUE(pane.lblDutyUnitsTitle[15]->isHidden());

    kytdb::PilotHours hours;
    hours.DutyUnit(2)->setTotalHours(1.5f);
    hours.DutyUnit(12)->setTotalHours(3.0f);  // unnamed, so hidden
    pane.Display(hours);
    EXPECT_EQ(Box(1).text(), "00.0");
    EXPECT_EQ(Box(2).text(), "01.5");
    EXPECT_EQ(Box(12).text(), "03.0");
    EXPECT_FALSE(pane.Edited());

    Type(Box(3), QStringLiteral("2.25"));
    EXPECT_TRUE(pane.Edited());
    Box(2).clear();
    // A new object, so the 3.0 hours of hidden unit 12 can come only from its box, and the cleared
    // box of unit 2 has to be stored as 0 instead of its earlier 1.5.
    kytdb::PilotHours stored;
    pane.Store(stored);
    EXPECT_FLOAT_EQ(stored.DutyUnit(2)->TotalHours(), 0.0f);
    EXPECT_FLOAT_EQ(stored.DutyUnit(3)->TotalHours(), 2.25f);
    EXPECT_FLOAT_EQ(stored.DutyUnit(12)->TotalHours(), 3.0f);
}

TEST_F(DutyUnitsPaneTest, TheTotalAddsEveryUnit) {
    pane.Display(kytdb::PilotHours());
    Type(Box(1), QStringLiteral("1.5"));
    Type(Box(2), QStringLiteral("2.25"));
    Type(Box(14), QStringLiteral("0"));  // unnamed units count too
    const auto total = pane.TotalTime();
    // 1.5 + 2.25 + 0 = 3.75 hours, which is 3 hours and 0.75 * 60 = 45 minutes.
    EXPECT_EQ(total->Hours(), 3);
    EXPECT_EQ(total->Minutes(), 45);
}

TEST_F(DutyUnitsPaneTest, EachUnitOutOfRangeGetsItsMessageAndTheLastShownOneTheFocus) {
    Activate();
    struct Case {
        std::vector<std::pair<int, const char*>> units;
        QStringList messages;
        int focus;  // the unit whose box ends with the focus; 0: where it was
    };
    // Both limits are inclusive: 0 and 25 pass, while -1 and 25.1 are told.
    const Case cases[] = {
        {{{1, "25"}, {2, "0"}}, {}, 0},
        {{{1, "25.1"}}, {"Duty unit 'Unit 1' cannot exceed 25 hours."}, 1},
        {{{3, "-1"}, {7, "30"}},
         {"Duty unit 'Unit 3' cannot be negative.", "Duty unit 'Unit 7' cannot exceed 25 hours."},
         7},
        // An unnamed unit is hidden: it is told, and the focus stays where it was.
        {{{12, "26"}}, {"Duty unit '' cannot exceed 25 hours."}, 0},
        {{{5, "-2"}, {12, "26"}},
         {"Duty unit 'Unit 5' cannot be negative.", "Duty unit '' cannot exceed 25 hours."},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.messages.join(u' ').toStdString());
        pane.Display(kytdb::PilotHours());
        for (const auto& [unit, text] : c.units) Type(Box(unit), QLatin1String(text));
        // Unit 8 is named, so it can take the focus, and no case types into it; finding the focus
        // there afterwards means the check did not move it.
        Box(8).setFocus();
        for (qsizetype i = 0; i < c.messages.size(); ++i) prompts->AnswerMessage(kyt::kytOK);
        // Records pile up over the cases, so those from this index on belong to the current one.
        const size_t before = prompts->Records().size();
        EXPECT_EQ(pane.CheckEntiesValidWithMessageBox(QStringLiteral("Units")), c.messages.isEmpty());
        QStringList shown;
        for (size_t i = before; i < prompts->Records().size(); ++i) {
            shown << prompts->Records()[i].text;
            EXPECT_EQ(prompts->Records()[i].title, "Units");
            EXPECT_EQ(prompts->Records()[i].icon, kyt::kytCritical);
        }
        EXPECT_EQ(shown, c.messages);
        EXPECT_EQ(QApplication::focusWidget(), c.focus == 0 ? &Box(8) : &Box(c.focus));
    }
}

}  // namespace
