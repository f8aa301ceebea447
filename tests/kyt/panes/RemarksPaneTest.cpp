/*
 * Checks the one-line remarks box from a stored day to the screen and back. Display loads a day's
 * text, typing or pasting changes it within the limits of length and character set, and Save
 * writes it trimmed to the day it is given. The tests fetch the day again after saving, so they
 * look at what the crew member's days hold.
 */
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "kyt/panes/RemarksPane.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "tests/kyt/panes/PaneTest.h"

using kyt::RemarksPane;
using kyttest::CrewDays;

namespace {

class RemarksPaneTest : public kyttest::PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        pane.Initialize();
        Open(kytdb::dbGenericRegulation);
    }
    std::shared_ptr<kytdb::PilotDay> Day(int day) const { return crew->Pilot()->Days()->Item(CrewDays::Date(day)); }
    // Types each character as a key with its text, as a keyboard with that character gives it.
    void TypeText(const QString& text) {
        // The key code is unknown on purpose, so the box has only the event's text to go by.
        // Sending the event straight to the box needs no active window or focus.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(pane.txtRemarks, &press);
        }
    }
    void Activate() {
        // Only the test of SetFocus needs this, as a focus widget is reported only for an active
        // window.
        pane.show();
        pane.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&pane));
    }

    RemarksPane pane;
};

TEST_F(RemarksPaneTest, DisplayShowsTheDaysRemarksAndTypingEditsThem) {
    Day(1)->setRemarks(QStringLiteral("Line check"));
    pane.Display(*Day(1));
    EXPECT_EQ(pane.txtRemarks->text(), "Line check");
    EXPECT_FALSE(pane.Edited());
    pane.Display(*Day(2));
    EXPECT_EQ(pane.txtRemarks->text(), "");
    EXPECT_FALSE(pane.Edited());

    QTest::keyClicks(pane.txtRemarks, QStringLiteral("X"));
    EXPECT_TRUE(pane.Edited());
    auto day = Day(2);
    pane.Save(*day);
    EXPECT_EQ(Day(2)->Remarks(), "X");
    // Saving leaves the edit to the next Display.
    EXPECT_TRUE(pane.Edited());
}

TEST_F(RemarksPaneTest, SavingDropsTheOuterBlanks) {
    struct Case {
        const char* typed;
        const char* saved;
    };
    // Only the outer blanks go: the two blanks inside "a  b" stay, and a text of blanks alone is
    // saved as empty.
    const Case cases[] = {{"  ILS at YSSY  ", "ILS at YSSY"}, {"    ", ""}, {"a  b", "a  b"}};
    for (const Case& c : cases) {
        pane.txtRemarks->setText(QString::fromLatin1(c.typed));
        auto day = Day(3);
        pane.Save(*day);
        EXPECT_EQ(Day(3)->Remarks(), c.saved) << c.typed;
    }
}

TEST_F(RemarksPaneTest, TheBoxTakesEightyCharactersOfTheFilesCodePageWhetherTypedOrPasted) {
    pane.Display(*Day(1));
    const QString eighty(80, u'r');
    // The 81st character, the "s", is refused, while the longer paste below is cut to its first
    // 80.
    QTest::keyClicks(pane.txtRemarks, eighty + QStringLiteral("s"));
    EXPECT_EQ(pane.txtRemarks->text(), eighty);

    pane.txtRemarks->clear();
    QApplication::clipboard()->setText(eighty + QStringLiteral("tail"));
    pane.txtRemarks->paste();
    EXPECT_EQ(pane.txtRemarks->text(), eighty);

    // Characters the remarks file cannot hold never enter; those it can (é, €) do.
    pane.txtRemarks->clear();
    TypeText(QStringLiteral("Caf\u00e9 \u20ac5"));
    EXPECT_EQ(pane.txtRemarks->text(), QStringLiteral("Caf\u00e9 \u20ac5"));
    pane.txtRemarks->clear();
    QApplication::clipboard()->setText(QStringLiteral("Tokyo \u6771\u4eac"));
    // The box stays wholly empty, so one unfit character refuses the entire paste, "Tokyo"
    // included.
    pane.txtRemarks->paste();
    TypeText(QStringLiteral("\u0394"));
    EXPECT_EQ(pane.txtRemarks->text(), "");
    // The clipboard is shared by the whole application, so the text is not left for a later test.
    QApplication::clipboard()->clear();
}

TEST_F(RemarksPaneTest, SetFocusPutsTheFocusInTheBoxWithItsTextSelected) {
    Day(1)->setRemarks(QStringLiteral("Sim ride"));
    pane.Display(*Day(1));
    Activate();
    pane.SetFocus();
    EXPECT_EQ(QApplication::focusWidget(), pane.txtRemarks);
    EXPECT_EQ(pane.txtRemarks->selectedText(), "Sim ride");
    // The label's access key leads to the box too.
    EXPECT_EQ(pane.lblRemarks->buddy(), pane.txtRemarks);
}

}  // namespace
