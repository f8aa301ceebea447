/*
 * Checks how anchored controls follow the size of their parent, first as bare arithmetic on
 * rectangles, then on real widgets. The margins measured when a control is added are what a later
 * resize keeps, so the widget tests place and anchor a control before they resize. Measures are in
 * twips, 15 to the pixel here, and the sizes given to widgets are multiples of 15, so no rounding
 * blurs the expected values.
 */
#include "kyt/toolkit/ControlAnchor.h"

#include <QPushButton>
#include <QWidget>

#include "kyt/toolkit/Twips.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/TestSupport.h"

using namespace kyt;

namespace {

// The arithmetic alone: a control anchored in a parent of 9315 by 6255 twips, the parent then resized.
TEST(AnchoredControlTest, MarginsAndRepositioningFollowTheFlags) {
    struct Case {
        const char* what;
        // The flags add up: 1 left, 2 top, 4 right, 8 bottom, so 13 is left, right and bottom.
        int32_t anchor;
        Twips::Rect control;
        int32_t newWidth;
        int32_t newHeight;
        int32_t rightMargin;
        int32_t bottomMargin;
        Twips::Rect expected;
    };
    // A margin is the parent's size less the control's far edge: 9315 - (900 + 8235) = 180. Held
    // on both sides, a control stretches: 10315 - 900 - 180 = 9235. Held on the right alone, it
    // moves: 10315 - 0 - 1395 = 8920. In the last row 1000 - 900 - 180 = -80, so the old width
    // stays.
    const std::vector<Case> cases{
        {"stretch sideways", 15, {900, 300, 8235, 5055}, 10315, 6255, 180, 900, {900, 300, 9235, 5055}},
        {"stretch both ways", 15, {900, 300, 8235, 5055}, 10315, 7255, 180, 900, {900, 300, 9235, 6055}},
        {"right only", 4, {7920, 240, 1395, 375}, 10315, 6255, 0, 5640, {8920, 240, 1395, 375}},
        {"bottom only", 8, {120, 5520, 1000, 300}, 9315, 7255, 8195, 435, {120, 6520, 1000, 300}},
        {"bottom-right corner", 12, {7920, 5520, 1395, 375}, 8315, 5255, 0, 360, {6920, 4520, 1395, 375}},
        {"sideways and bottom", 13, {-120, 5520, 9435, 735}, 10315, 7255, 0, 0, {-120, 6520, 10435, 735}},
        {"left and top stay", 3, {900, 300, 8235, 5055}, 20000, 20000, 180, 900, {900, 300, 8235, 5055}},
        {"a negative width is refused", 5, {900, 300, 8235, 5055}, 1000, 6255, 180, 900, {900, 300, 8235, 5055}},
    };
    for (const Case& c : cases) {
        const AnchoredControl anchored(c.anchor, c.control, 9315, 6255);
        EXPECT_EQ(anchored.RightMargin(), c.rightMargin) << c.what;
        EXPECT_EQ(anchored.BottomMargin(), c.bottomMargin) << c.what;
        EXPECT_EQ(anchored.Reposition(c.control, c.newWidth, c.newHeight), c.expected) << c.what;
    }
}

// A window with a list and a button that are not anchored yet; each test sets up the anchor
// itself. The window deletes the two children, and the anchor, declared last, is destroyed before
// the window.
class ControlAnchorTest : public kyttest::KytWidgetTest {
protected:
    ControlAnchorTest() {
        window.setObjectName("frmTest");
        Twips::SetWindowSize(window, 9315, 6255);
        list = Child("lstItems", {900, 300, 8235, 5055});
        button = Child("cmdOk", {7920, 5640, 1395, 375});
    }

    // A push button stands in for any control, since only its rectangle matters; the error texts
    // checked below carry its name.
    QWidget* Child(const QString& name, const Twips::Rect& place) {
        auto* child = new QPushButton(name, &window);
        child->setObjectName(name);
        Twips::SetGeometry(*child, place);
        return child;
    }

    QWidget window;
    QWidget* list;
    QWidget* button;
    ControlAnchor anchor;
};

TEST_F(ControlAnchorTest, ResizingTheWindowMovesAndStretchesItsControls) {
    anchor.Initialize(&window);
    anchor.AddControl(list, kytAnchorLeft | kytAnchorTop | kytAnchorRight | kytAnchorBottom);
    anchor.AddControl(button, kytAnchorRight | kytAnchorBottom);
    // Qt holds back the resize events of a hidden widget until it is shown, so the window is shown
    // before it is resized.
    window.show();
    // Widened and heightened by 67 pixels.
    Twips::SetWindowSize(window, 10320, 7260);
    // 67 pixels are 1005 twips: the list grows from 8235 to 9240 and from 5055 to 6060, while the
    // button keeps its size and moves from 7920 to 8925.
    EXPECT_EQ(Twips::Geometry(*list), (Twips::Rect{900, 300, 9240, 6060}));
    EXPECT_EQ(Twips::Geometry(*button), (Twips::Rect{8925, 6645, 1395, 375}));
    // Too small for the list: it keeps its width, and the button still moves.
    Twips::SetWindowSize(window, 900, 7260);
    // For the list 900 - 900 - 180 = -180 is refused. The button goes to 900 - 1395 = -495: a
    // negative position is accepted, a negative width is not.
    EXPECT_EQ(Twips::Geometry(*list).width, 9240);
    EXPECT_EQ(Twips::Geometry(*button).left, -495);
}

TEST_F(ControlAnchorTest, NothingMovesWhileMinimisedNorWhenComingBack) {
    anchor.Initialize(&window);
    anchor.AddControl(button, kytAnchorRight);
    window.show();
    window.setWindowState(Qt::WindowMinimized);
    window.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(Twips::Geometry(*button).left, 7920);
    // A real resize still moves the button, which shows that the anchor was listening all along
    // and the check above did not pass by default.
    Twips::SetWindowSize(window, 10320, 6255);
    EXPECT_EQ(Twips::Geometry(*button).left, 8925);
}

TEST_F(ControlAnchorTest, ReAnchorMeasuresAgainAndCanChangeTheFlags) {
    anchor.Initialize(&window);
    anchor.AddControl(button, kytAnchorRight);
    window.show();
    Twips::SetGeometry(*button, {6000, 5640, 1395, 375});
    // With only the bottom flag left, the button keeps its new left of 6000 through the widening.
    // Its bottom margin is 6255 - 5640 - 375 = 240, which gives the top 7260 - 240 - 375 = 6645.
    anchor.ReAnchor(button, kytAnchorBottom);
    Twips::SetWindowSize(window, 10320, 7260);
    EXPECT_EQ(Twips::Geometry(*button), (Twips::Rect{6000, 6645, 1395, 375}));
}

TEST_F(ControlAnchorTest, UnknownControlsGiveTheirTexts) {
    anchor.Initialize(&window);
    anchor.AddControl(list, kytAnchorLeft);
    kyttest::ExpectKytError([&] { anchor.ReAnchor(button); }, 1, "Control cmdOk has not been anchored");
    kyttest::ExpectKytError([&] { anchor.RemoveControl(button); }, 1, "Could not remove control cmdOk");
    anchor.RemoveControl(list);
    EXPECT_EQ(anchor.Count(), 0);
    kyttest::ExpectKytError([&] { anchor.RemoveControl(list); }, 1, "Could not remove control lstItems");
    anchor.AddControl(button, kytAnchorRight);
    EXPECT_EQ(anchor.Count(), 1);
}

TEST_F(ControlAnchorTest, ACompositeControlMovesOnlyWhenItsOwnerSaysSo) {
    QWidget picker;
    Twips::SetWindowSize(picker, 4800, 3600);
    auto* field = new QWidget(&picker);
    Twips::SetGeometry(*field, {120, 120, 4560, 315});
    // Only a size is handed over here, no widget, so the resize of the picker goes unnoticed until
    // RepositionControls is called. The right margin is 4800 - 120 - 4560 = 120, hence the width
    // 6000 - 120 - 120 = 5760.
    anchor.InitializeForControl(4800, 3600);
    anchor.AddControl(field, kytAnchorLeft | kytAnchorRight);
    Twips::SetWindowSize(picker, 6000, 3600);
    EXPECT_EQ(Twips::Geometry(*field).width, 4560);
    anchor.RepositionControls(6000, 3600);
    EXPECT_EQ(Twips::Geometry(*field).width, 5760);
}

}  // namespace
