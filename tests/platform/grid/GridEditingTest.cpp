#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>

#include "tests/platform/grid/GridTestSupport.h"

using namespace kyttest;
using kyt::platform::GridEditEnding;
using kyt::platform::GridEditStarting;

namespace {

class Editing : public ::testing::Test {
protected:
    Editing() : shown(4) { shown.FillRows(3); }
    KytGrid& Grid() { return shown.Grid(); }
    // Opens the cell's editor, types a text over what it shows and presses a key to end the edit.
    void TypeInto(int row, int column, const QString& text, Qt::Key end = Qt::Key_Return) {
        ASSERT_TRUE(Grid().StartEdit(row, column));
        shown.Key(Qt::Key_A, Qt::ControlModifier);
        shown.Type(text);
        shown.Key(end);
    }

    ShownGrid shown;
};

TEST_F(Editing, TheEditEndingHandlerMayReplaceTheText) {
    QObject::connect(&Grid(), &KytGrid::editEnding, [](GridEditEnding* edit) {
        EXPECT_EQ(edit->oldText, "2.3");
        EXPECT_EQ(edit->row, 2);
        EXPECT_EQ(edit->column, 3);
        edit->text = edit->text + ".0";
    });
    QSignalSpy changed(&Grid(), &KytGrid::cellTextChanged);
    TypeInto(2, 3, "8");
    EXPECT_EQ(Grid().CellText(2, 3), "8.0");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first(), QVariantList({2, 3}));
    EXPECT_FALSE(Grid().IsEditing());
}

TEST_F(Editing, ACancelledEditKeepsTheOldTextAndTheCursor) {
    int calls = 0;
    QObject::connect(&Grid(), &KytGrid::editEnding, [&](GridEditEnding* edit) {
        ++calls;
        edit->text = "replaced";
        edit->cancel = true;
    });
    QSignalSpy changed(&Grid(), &KytGrid::cellTextChanged);
    TypeInto(2, 3, "25");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Grid().CellText(2, 3), "2.3");
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(Grid().CurrentRow(), 2);
    EXPECT_EQ(Grid().CurrentColumn(), 3);
    EXPECT_FALSE(Grid().IsEditing());
}

TEST_F(Editing, EscapeDropsTheEditWithoutAskingTheHandler) {
    QSignalSpy ending(&Grid(), &KytGrid::editEnding);
    TypeInto(1, 1, "typed", Qt::Key_Escape);
    EXPECT_EQ(ending.count(), 0);
    EXPECT_EQ(Grid().CellText(1, 1), "1.1");
    EXPECT_FALSE(Grid().IsEditing());
}

TEST_F(Editing, TextBeyondTheMaximumLengthNeverEnters) {
    Grid().setCellEditor(1, 1, GridEditorKind::Text, 4);
    TypeInto(1, 1, "123456789");
    EXPECT_EQ(Grid().CellText(1, 1), "1234");

    QApplication::clipboard()->setText("ABCDEFGHIJ");
    ASSERT_EQ(QApplication::clipboard()->text(), "ABCDEFGHIJ") << "the platform has no clipboard";
    Grid().setCellEditor(2, 2, GridEditorKind::TextWithList, 3);
    Grid().setCellList(2, 2, {"A much longer entry"});
    for (const int row : {1, 2}) {
        const int column = row;
        ASSERT_TRUE(Grid().StartEdit(row, column));
        shown.Key(Qt::Key_A, Qt::ControlModifier);
        shown.Key(Qt::Key_V, Qt::ControlModifier);
        shown.Key(Qt::Key_Return);
    }
    EXPECT_EQ(Grid().CellText(1, 1), "ABCD");
    EXPECT_EQ(Grid().CellText(2, 2), "ABC");
}

TEST_F(Editing, AnOldTextLongerThanTheLimitSurvivesAnUntouchedEdit) {
    Grid().setCellText(1, 2, "a text set by the program");
    Grid().setCellEditor(1, 2, GridEditorKind::Text, 6);
    ASSERT_TRUE(Grid().StartEdit(1, 2));
    shown.Key(Qt::Key_Return);
    EXPECT_EQ(Grid().CellText(1, 2), "a text set by the program");
}

TEST_F(Editing, CellsThatMayNotChangeOpenNoEditor) {
    Grid().setCellEnabled(1, 1, false);
    Grid().setCellLocked(1, 2, true);
    Grid().setCellEditor(1, 3, GridEditorKind::None);
    Grid().setCellEditor(1, 4, GridEditorKind::CheckBox);
    QSignalSpy starting(&Grid(), &KytGrid::editStarting);
    for (int column = 1; column <= 4; ++column) {
        if (column < 4) {
            EXPECT_FALSE(Grid().CellEditable(1, column)) << column;
        }
        EXPECT_FALSE(Grid().StartEdit(1, column)) << column;
        Grid().setCurrentCell(1, column);
        shown.Key(Qt::Key_F2);
        shown.Type("x");
        QTest::mouseDClick(shown.Viewport(), Qt::LeftButton, Qt::NoModifier, shown.CellCentre(1, column));
        QCoreApplication::processEvents();
        EXPECT_FALSE(Grid().IsEditing()) << column;
        Grid().CancelEdit();
        EXPECT_EQ(Grid().CellText(1, column), QStringLiteral("1.%1").arg(column)) << column;
    }
    EXPECT_EQ(starting.count(), 0);
    // A disabled grid changes nothing either.
    Grid().setEnabled(false);
    EXPECT_FALSE(Grid().StartEdit(2, 2));
    EXPECT_FALSE(Grid().CellEditable(2, 2));
}

TEST_F(Editing, TheEditStartingHandlerCanKeepTheEditorShut) {
    bool allow = false;
    QObject::connect(&Grid(), &KytGrid::editStarting, [&](GridEditStarting* edit) {
        EXPECT_EQ(edit->row, 3);
        EXPECT_EQ(edit->column, 2);
        edit->cancel = !allow;
    });
    EXPECT_FALSE(Grid().StartEdit(3, 2));
    Grid().setCurrentCell(3, 2);
    shown.Type("z");
    EXPECT_FALSE(Grid().IsEditing());
    EXPECT_EQ(Grid().CellText(3, 2), "3.2");
    allow = true;
    shown.Type("z");
    EXPECT_TRUE(Grid().IsEditing());
    shown.Key(Qt::Key_Return);
    EXPECT_EQ(Grid().CellText(3, 2), "z");  // the key that opened the editor replaced the text
}

TEST_F(Editing, CommitOnDemandTakesTheOpenEditorsText) {
    QSignalSpy ending(&Grid(), &KytGrid::editEnding);
    EXPECT_FALSE(Grid().CommitEdit());
    EXPECT_EQ(ending.count(), 0);
    ASSERT_TRUE(Grid().StartEdit(2, 1));
    shown.Type("pending");
    EXPECT_TRUE(Grid().IsEditing());
    EXPECT_TRUE(Grid().CommitEdit());
    EXPECT_EQ(ending.count(), 1);
    EXPECT_FALSE(Grid().IsEditing());
    EXPECT_EQ(Grid().CellText(2, 1), "pending");
    EXPECT_EQ(Grid().CurrentRow(), 2);  // a commit by command moves nothing
    EXPECT_EQ(Grid().CurrentColumn(), 1);
}

TEST_F(Editing, AHandlerThatTakesTheFocusIsAskedOnce) {
    // A handler that shows a message takes the focus from the editor, which would commit a second time.
    QLineEdit elsewhere(&shown.Window());
    elsewhere.show();
    int calls = 0;
    QObject::connect(&Grid(), &KytGrid::editEnding, [&](GridEditEnding* edit) {
        ++calls;
        elsewhere.setFocus();
        QCoreApplication::processEvents();
        edit->text = "checked";
    });
    TypeInto(1, 2, "typed");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Grid().CellText(1, 2), "checked");
    EXPECT_FALSE(Grid().IsEditing());
}

TEST_F(Editing, AHandlerMayRemoveRowsWhileTheEditEnds) {
    QObject::connect(&Grid(), &KytGrid::editEnding, [&](GridEditEnding*) { Grid().ClearRows(); });
    TypeInto(2, 2, "gone");
    EXPECT_EQ(Grid().RowCount(), 0);
    EXPECT_FALSE(Grid().IsEditing());
}

TEST_F(Editing, AListEditorTakesOnlyItsEntries) {
    Grid().setCellEditor(1, 4, GridEditorKind::List);
    Grid().setCellList(1, 4, {"Piston Engine", "Turbine Engine"});
    Grid().setCellText(1, 4, "Piston Engine");
    ASSERT_TRUE(Grid().StartEdit(1, 4));
    auto* combo = qobject_cast<QComboBox*>(ShownGrid::Focus());
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    shown.Key(Qt::Key_Down);  // the next entry of the list
    shown.Key(Qt::Key_Return);
    EXPECT_EQ(Grid().CellText(1, 4), "Turbine Engine");
}

// Where the cursor stands after each key that ends an edit of cell (2, 2) of a 3 by 4 grid.
struct MoveCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int row, column;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class KeysEndingAnEdit : public Editing, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(KeysEndingAnEdit, CommitAndMoveTheCursor) {
    const MoveCase c = GetParam();
    ASSERT_TRUE(Grid().StartEdit(2, 2));
    shown.Type("new");
    shown.Key(c.key, c.modifiers);
    EXPECT_EQ(Grid().CellText(2, 2), "new");
    EXPECT_FALSE(Grid().IsEditing());
    EXPECT_EQ(Grid().CurrentRow(), c.row);
    EXPECT_EQ(Grid().CurrentColumn(), c.column);
    EXPECT_EQ(Grid().SelectedRows(), QList<int>({c.row}));
}

INSTANTIATE_TEST_SUITE_P(Grid, KeysEndingAnEdit,
                         ::testing::Values(MoveCase{"Return", Qt::Key_Return, Qt::NoModifier, 3, 2},
                                           MoveCase{"Enter", Qt::Key_Enter, Qt::KeypadModifier, 3, 2},
                                           MoveCase{"ShiftReturn", Qt::Key_Return, Qt::ShiftModifier, 1, 2},
                                           MoveCase{"Tab", Qt::Key_Tab, Qt::NoModifier, 2, 3},
                                           MoveCase{"Backtab", Qt::Key_Backtab, Qt::ShiftModifier, 2, 1},
                                           MoveCase{"Down", Qt::Key_Down, Qt::NoModifier, 3, 2},
                                           MoveCase{"Up", Qt::Key_Up, Qt::NoModifier, 1, 2}),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(Editing, AHandlerThatMovesTheCursorHasTheLastWord) {
    QObject::connect(&Grid(), &KytGrid::editEnding, [&](GridEditEnding* edit) { Grid().setCurrentCell(edit->row, 4); });
    TypeInto(1, 2, "x");
    EXPECT_EQ(Grid().CurrentRow(), 1);
    EXPECT_EQ(Grid().CurrentColumn(), 4);
    EXPECT_EQ(Grid().CellText(1, 2), "x");
}

TEST_F(Editing, KeysMoveTheCursorAsInASpreadsheet) {
    Grid().setCurrentCell(1, 1);
    shown.Key(Qt::Key_Right);
    shown.Key(Qt::Key_Down);
    EXPECT_EQ(Grid().CurrentRow(), 2);
    EXPECT_EQ(Grid().CurrentColumn(), 2);
    shown.Key(Qt::Key_Return);
    EXPECT_EQ(Grid().CurrentRow(), 3);
    shown.Key(Qt::Key_Return);  // the last row: the cursor stays
    EXPECT_EQ(Grid().CurrentRow(), 3);
    Grid().setCurrentCell(1, 4);
    shown.Key(Qt::Key_Tab);  // past the last column: the next row's first cell
    EXPECT_EQ(Grid().CurrentRow(), 2);
    EXPECT_EQ(Grid().CurrentColumn(), 1);
    shown.Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Grid().CurrentRow(), 1);
    EXPECT_EQ(Grid().CurrentColumn(), 4);
    EXPECT_FALSE(Grid().IsEditing());
}

// A keyboard user who tabs into a grid lands on its first cell; a grid whose current cell means something to its
// window (a date) may keep none instead.
TEST_F(Editing, TakingTheFocusMakesTheFirstCellCurrentUnlessTheGridKeepsNone) {
    QLineEdit before(&shown.Window());
    before.show();
    for (const bool keeps : {false, true}) {
        SCOPED_TRACE(keeps);
        Grid().ClearCurrentCell();
        Grid().setFocusKeepsNoCell(keeps);
        before.setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        Grid().View()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(ShownGrid::Focus(), Grid().View());
        EXPECT_EQ(Grid().CurrentRow(), keeps ? kyt::platform::kNoCell : 1);
    }
}

TEST_F(Editing, TabOnTheLastCellLeavesTheGrid) {
    QLineEdit next(&shown.Window());
    next.show();
    Grid().setCurrentCell(3, 4);
    shown.Key(Qt::Key_Tab);
    EXPECT_EQ(ShownGrid::Focus(), &next);
    EXPECT_EQ(Grid().CurrentRow(), 3);
    EXPECT_EQ(Grid().CurrentColumn(), 4);
}

TEST_F(Editing, KeysGoFirstToTheWindowsHandler) {
    QObject::connect(&Grid(), &KytGrid::keyPressed, [](QKeyEvent* event) {
        if (event->key() == Qt::Key_Return) event->accept();
    });
    Grid().setCurrentCell(1, 1);
    shown.Key(Qt::Key_Return);
    EXPECT_EQ(Grid().CurrentRow(), 1);
    shown.Key(Qt::Key_Down);
    EXPECT_EQ(Grid().CurrentRow(), 2);
}

}  // namespace
