/*
 * Checks a pane of six approaches, each a tick box with a figure beneath it. Settings reach the
 * pane through UpdateTitles and a day's ticks through Display, and the two together decide what is
 * visible: an approach shows if it is kept or if the shown day has it ticked. Store carries the
 * ticks back into a record, and DisplayTotals fills the figures from the saved days. The fixture
 * saves the settings and passes them to the pane before a test starts.
 */
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>

#include "kyt/panes/InstrumentChecksPane.h"
#include "kyt/panes/PaneLook.h"
#include "kyt/toolkit/Twips.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/settings/PilotHours.h"
#include "tests/kyt/panes/PaneTest.h"

using kyt::InstrumentChecksPane;
using kyt::Twips::Geometry;
using kyttest::CrewDays;

namespace {

// The pane for a crew member who keeps approaches 1, 2, 5 and 6, named in the settings, and not 3 and 4.
class InstrumentChecksPaneTest : public kyttest::PaneTest {
protected:
    // The order matters: the pane is initialised before it takes titles, and the crew member is
    // opened before the settings are read. The settings are saved before they are fetched again
    // for the pane.
    void SetUp() override {
        PaneTest::SetUp();
        pane.Initialize();
        Open(kytdb::dbGenericRegulation);
        auto settings = crew->Pilot()->Settings();
        const char* names[] = {"ILS", "VOR", "NDB", "DGA", "GPS 1", "RNAV"};
        // Approaches are numbered from 1 and the arrays from 0, hence the i - 1 here and in the
        // tests.
        for (int16_t i = 1; i <= 6; ++i) {
            settings->InstrumentApproach(i)->setName(QString::fromLatin1(names[i - 1]));
            settings->InstrumentApproach(i)->setEnabled(i != 3 && i != 4);
            settings->InstrumentApproach(i)->setDays(90);
        }
        settings->Save();
        pane.UpdateTitles(*crew->Pilot()->Settings());
    }
    // Starts from a blank record, so an approach that is not listed is shown unticked.
    void ShowApproaches(std::initializer_list<int16_t> ticked) {
        kytdb::PilotHours hours;
        for (int16_t i : ticked) hours.setInstrumentApproach(i, true);
        pane.Display(hours);
    }
    // Asks isHidden and not isVisible, because the pane itself is never shown and isVisible would
    // be false for all its children. Both the box and its figure must be there, so a false result
    // may mean that just one is hidden.
    bool Shown(int approach) const {
        return !pane.chkInstrumentApproach[approach - 1]->isHidden() &&
               !pane.lblInstrumentApproachTotal[approach - 1]->isHidden();
    }

    InstrumentChecksPane pane;
};

TEST_F(InstrumentChecksPaneTest, DisabledApproachesLeaveAGapAndTheOthersKeepTheirRightEdges) {
    ShowApproaches({});
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(Shown(i), i != 3 && i != 4) << i;
    EXPECT_TRUE(pane.lblInstrumentApproachTotal[2]->isHidden());
    for (int i = 1; i <= 6; ++i) {
        QCheckBox& box = *pane.chkInstrumentApproach[i - 1];
        // Columns are 1200 twips apart and a box is designed 1215 wide from 900. For approach 5
        // the right edge is 900 + 4800 + 1215 = 6915, and its figure starts at 1440 + 4800 = 6240.
        const int designRight = 900 + 1200 * (i - 1) + 1215;
        // Right edges in whole pixels: within a pixel of the design.
        EXPECT_NEAR(Geometry(box).left + Geometry(box).width, designRight, kyt::Twips::kPerPixel) << i;
        EXPECT_EQ(Geometry(*pane.lblInstrumentApproachTotal[i - 1]).left, 1440 + 1200 * (i - 1)) << i;
    }
    QCheckBox& gps = *pane.chkInstrumentApproach[4];
    EXPECT_EQ(gps.text(), "GPS 1");
    // The text's width in pixels is turned into twips, plus a fixed 295. The box is narrower than
    // its design width, so with the right edge held it is the left edge that moves.
    const int fitted =
        QFontMetrics(gps.font()).horizontalAdvance(QStringLiteral("GPS 1")) * kyt::Twips::kPerPixel + 295;
    EXPECT_NEAR(Geometry(gps).width, fitted, kyt::Twips::kPerPixel);
    EXPECT_LT(Geometry(gps).width, 1215);
    // The tick box lies at the right end, above the approach's figure.
    EXPECT_EQ(gps.layoutDirection(), Qt::RightToLeft);
}

TEST_F(InstrumentChecksPaneTest, DisplayTicksQuietlyAndOnlyAClickIsAnEdit) {
    ShowApproaches({});
    EXPECT_FALSE(pane.HasInstrumentEntry());
    ShowApproaches({1, 6});
    EXPECT_TRUE(pane.chkInstrumentApproach[0]->isChecked());
    EXPECT_TRUE(pane.chkInstrumentApproach[5]->isChecked());
    EXPECT_TRUE(pane.HasInstrumentEntry());
    EXPECT_FALSE(pane.Edited());
    pane.chkInstrumentApproach[1]->click();
    EXPECT_TRUE(pane.Edited());
    kytdb::PilotHours hours;
    pane.Store(hours);
    // Approaches 1 and 6 came from Display and 2 from the click; Store writes both kinds alike.
    for (int16_t i = 1; i <= 6; ++i) EXPECT_EQ(hours.InstrumentApproach(i), i == 1 || i == 2 || i == 6) << i;
}

TEST_F(InstrumentChecksPaneTest, AnApproachNoLongerKeptButTickedOnTheDayStaysWithinReach) {
    ShowApproaches({3});
    // Shown, so that the user can clear it: the day check refuses an approach without flight time.
    EXPECT_TRUE(Shown(3));
    EXPECT_TRUE(pane.chkInstrumentApproach[2]->isChecked());
    EXPECT_FALSE(Shown(4));
    EXPECT_TRUE(pane.HasInstrumentEntry());
    EXPECT_FALSE(pane.Edited());
    kytdb::PilotHours hours;
    pane.Store(hours);
    EXPECT_TRUE(hours.InstrumentApproach(3));

    pane.chkInstrumentApproach[2]->click();
    EXPECT_TRUE(pane.Edited());
    // Clearing the tick does not hide the approach at once, so the user can still tick it again.
    // It goes with the next Display.
    EXPECT_TRUE(Shown(3));
    EXPECT_FALSE(pane.HasInstrumentEntry());
    // The record still has approach 3 set from the first Store, so Store must write the cleared
    // tick too and not only the set ones.
    pane.Store(hours);
    EXPECT_FALSE(hours.InstrumentApproach(3));

    // A day without it hides it again; the crew member's titles do not bring it back.
    ShowApproaches({});
    EXPECT_FALSE(Shown(3));
    pane.UpdateTitles(*crew->Pilot()->Settings());
    EXPECT_FALSE(Shown(3));
}

TEST_F(InstrumentChecksPaneTest, TotalsShowEachApproachsDaysAndTheRequirement) {
    // Three approaches are required within 90 days and only one is flown below, so the requirement
    // stays unmet. That gives "NA" as the due figure and 3 - 1 = 2 still required.
    auto settings = crew->Pilot()->Settings();
    settings->setInstrumentApproachesCurrentMinRequired(3);
    settings->setInstrumentApproachesCurrentMinRequiredInDays(90);
    settings->Save();
    auto hours = crew->Day(0);
    hours->setFlightTime(2.0f);
    hours->setInstrumentApproach(1, true);
    hours->Save(0);
    const auto day = crew->Pilot()->Days()->Item(CrewDays::Date(10));
    pane.DisplayTotals(*day);
    // Flown 10 days ago, current for 90 days from then.
    EXPECT_EQ(pane.lblInstrumentApproachTotal[0]->text(), "80");
    // Kept but not flown, so it is due at once, whereas approach 3 is not kept and its figure
    // stays empty.
    EXPECT_EQ(pane.lblInstrumentApproachTotal[1]->text(), "Now");
    EXPECT_EQ(pane.lblInstrumentApproachTotal[2]->text(), "");  // not kept
    for (QLabel* figure : pane.lblInstrumentApproachTotal)
        EXPECT_EQ(kyt::PaneLook::TextColour(*figure), QColor(Qt::black)) << figure->objectName().toStdString();
    EXPECT_EQ(pane.lblDue->text(), "NA");
    EXPECT_EQ(pane.lblRequired->text(), "2");
}

}  // namespace
