/*
 * Exercises the helpers that windows share: fixed choice lists, display texts, input limits,
 * filling and sizing of controls, and the placing of one window beside another. Text and placement
 * helpers are called with tables of inputs and expected results, while the control helpers get a
 * real widget, menu or grid whose state is read back afterwards. The choice lists feed the menu
 * test as well, so a change to their entries shows up in both places. Grid rows, grid columns,
 * list positions and menu items all count from 1, and widths in twips count 15 to the pixel.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>

#include "kyt/toolkit/ChoiceLists.h"
#include "kyt/toolkit/CodePageValidator.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/MenuItemArray.h"
#include "kyt/toolkit/ProgramInfo.h"
#include "kyt/toolkit/SocketErrors.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/WindowHelpers.h"
#include "kyt/toolkit/WindowLook.h"
#include "kytdb/core/EnumMatrix.h"
#include "kytdb/core/OleDate.h"
#include "platform/grid/KytGrid.h"
#include "tests/kyt/support/KytWidgetTest.h"

using namespace kyt;

namespace {

// Writes each entry as its value and its description, in list order. Item takes a position from 1
// and gives the value there, while Description takes that value and not the position: position 2
// of the all-pilots report list holds value 0, which gives "0 Currency Checks Due".
QStringList Pairs(const kytdb::EnumMatrix& list) {
    QStringList pairs;
    for (int16_t i = 1; i <= list.Count(); ++i) {
        pairs.append(QString::number(list.Item(i)) + u' ' + list.Description(list.Item(i)));
    }
    return pairs;
}

TEST(ChoiceListsTest, TitlesAndFixedListsInTheirOrder) {
    EXPECT_EQ(ProgramInfo::ProgramTitle(), "Kyt");
    EXPECT_EQ(ProgramInfo::PilotListTitle(), "Pilot Summary");
    EXPECT_EQ(ProgramInfo::ShortProgramTitle(), "KYT 10");
    EXPECT_EQ(ProgramInfo::HelpFileName(), "kytlogbook.hlp");
    EXPECT_EQ(Pairs(ChoiceLists::CurrencySortTypes()), QStringList({"1 Pilot", "2 Currency Check", "3 Due Date"}));
    EXPECT_EQ(Pairs(*ChoiceLists::PilotReportTypes()),
              QStringList({"0 Kyt", "1 Logbook", "2 Summary of Experience", "3 Summary of Experience (Date Range)",
                           "4 Currency Checks"}));
    EXPECT_EQ(Pairs(ChoiceLists::AllPilotsReportTypes()),
              QStringList({"1 Pilot Summary", "0 Currency Checks Due", "2 Kyt - Batch", "3 Kyt"}));
    EXPECT_EQ(Pairs(ChoiceLists::EngineTypes()), QStringList({"0 Piston Engine", "1 Turbine Engine"}));
    EXPECT_EQ(Pairs(ChoiceLists::EngineConfigurations()), QStringList({"0 Single Engine", "1 Multi Engine"}));
    // Stops the test here on a wrong size, since first and last must not be called on an empty
    // list.
    ASSERT_EQ(ChoiceLists::MonthNames().size(), 12);
    EXPECT_EQ(ChoiceLists::MonthNames().first(), "January");
    EXPECT_EQ(ChoiceLists::MonthNames().last(), "December");
    // Cached lists are the same object every time; the crew member's report list is new each time.
    EXPECT_EQ(&ChoiceLists::EngineTypes(), &ChoiceLists::EngineTypes());
    // Compares the two pointers and not the contents, which are equal.
    EXPECT_NE(ChoiceLists::PilotReportTypes(), ChoiceLists::PilotReportTypes());
    EXPECT_EQ(DisplayFormat::HoursFormat(1), "0.0");
    EXPECT_EQ(DisplayFormat::HoursFormat(27), "0.0");
}

TEST(DisplayTextsTest, DaysDueAndSocketErrors) {
    // Every negative count reads as "Now", 0 and 1 have words of their own, and from 2 on the
    // number is shown.
    const std::vector<std::pair<int32_t, QString>> days{{-3, "Now"},     {-1, "Now"},   {0, "Today"},
                                                        {1, "Tomorrow"}, {2, "2 days"}, {7, "7 days"}};
    for (const auto& [count, text] : days) EXPECT_EQ(DisplayFormat::DaysDueText(count), text) << count;
    // A code without a text of its own falls back to "Error" and its number, as 10061 and 0 do.
    const std::vector<std::pair<int32_t, QString>> errors{{10049, "Address not available."},
                                                          {10050, "Net down."},
                                                          {10051, "Net unreachable."},
                                                          {10060, "Timeout."},
                                                          {10091, "System not ready."},
                                                          {10092, "Version not supported."},
                                                          {11001, "Host not found."},
                                                          {11002, "Invalid socket."},
                                                          {11003, "Authentication failed."},
                                                          {10061, "Error 10061"},
                                                          {0, "Error 0"}};
    for (const auto& [code, text] : errors) EXPECT_EQ(SocketErrors::SocketErrorText(code), text) << code;
}

TEST(DisplayTextsTest, SummaryValuesByTheirType) {
    const QDate date(2024, 3, 15);
    // Taken from the formatter itself, so the cases below check how date and time are joined
    // without fixing the date pattern.
    const QString shortDate = DisplayFormat::ShortDate(date);
    const double midnight = kytdb::OleDate::FromDate(date);
    // An OLE date counts days, with the time of day as the fraction: 14:30 adds 14.5/24, about
    // 0.604. A fraction of zero shows the date alone, and a value of 0.0 shows nothing.
    const double afternoon = kytdb::OleDate::FromDateTime(date, QTime(14, 30));
    const std::vector<std::pair<DisplayFormat::DisplayValue, QString>> cases{
        {int16_t{7}, "7"},
        {int32_t{-70000}, "-70000"},
        {12.5f, "12.5"},
        {3.0, "3.0"},
        {0.04, "0.0"},
        {QString("NA"), "NA"},
        {DisplayFormat::DisplayDate{afternoon}, shortDate + " 1430"},
        {DisplayFormat::DisplayDate{midnight}, shortDate},
        {DisplayFormat::DisplayDate{0.0}, ""},
        {true, ""},
        {std::monostate{}, ""},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(DisplayFormat::FormatSummaryValue(value), text) << text.toStdString();
    // The crew summary's own cells take the same road.
    EXPECT_EQ(DisplayFormat::FormatSummaryValue(kytdb::SummaryItemValue{int16_t{4}}), "4");
    EXPECT_EQ(DisplayFormat::FormatSummaryValue(kytdb::SummaryItemValue{kytdb::SummaryItemDate{afternoon}}),
              shortDate + " 1430");
}

TEST(WindowHelpersTest, DayBoxesAndTotalsShowHoursAndCountsInTheirFormats) {
    // Hours are rounded to one decimal and padded to two digits before the point. So 8.5 gives
    // 08.5, and 99.95 rounds up to 100.0, where the padding no longer matters.
    const std::pair<double, const char*> hours[] = {{8.5, "08.5"},   {0.0, "00.0"},    {12.04, "12.0"},
                                                    {99.94, "99.9"}, {99.95, "100.0"}, {123.45, "123.5"}};
    for (const auto& [value, text] : hours) EXPECT_EQ(DisplayFormat::TwoDigitHours(value), text) << value;
    EXPECT_EQ(DisplayFormat::TwoDigits(2), "02");
    EXPECT_EQ(DisplayFormat::TwoDigits(24), "24");
    // Totals: numbers and texts that read as numbers take one decimal; other texts show unchanged.
    const std::pair<kytdb::SummaryItemValue, const char*> totals[] = {
        {QString("5"), "5.0"}, {QString("12.5"), "12.5"}, {int16_t{3}, "3.0"},
        {QString("NA"), "NA"}, {QString(), ""},           {QString("Now"), "Now"},
    };
    for (const auto& [value, text] : totals) EXPECT_EQ(DisplayFormat::SummaryOneDecimal(value), text) << text;
}

TEST(WindowHelpersTest, TheCodePageValidatorRefusesWhatTheDataFilesCannotHold) {
    QLineEdit box;
    // A line edit does not own its validator, so the box is also made its parent and deletes it.
    box.setValidator(new CodePageValidator(&box));
    box.insert(QStringLiteral("Caf\u00e9 \u20ac"));
    // The validator judges the text as it would be after the insert; a refused insert is dropped
    // whole, which leaves the earlier text in place.
    box.insert(QStringLiteral("\u6771"));
    // A character outside the basic plane, held by QString as two code units, neither of which may
    // slip through.
    box.insert(QStringLiteral("\U0001F600"));
    EXPECT_EQ(box.text(), QStringLiteral("Caf\u00e9 \u20ac"));
}

TEST(WindowHelpersTest, GridCellRowsAreHeldInRangeAndBadColumnsClearTheCurrentCell) {
    platform::KytGrid grid;
    grid.AddHeader("A", 50);
    grid.AddHeader("B", 50);
    // With no rows there is nothing to hold the row to, so even a valid column gives no cell.
    EXPECT_FALSE(WindowHelpers::GetGridCell(grid, 1, 1));
    for (int i = 0; i < 3; ++i) grid.AddRow();
    const struct {
        int row;
        int column;
        std::optional<std::pair<int, int>> cell;
    } cases[] = {{0, 1, std::pair{1, 1}},
                 {2, 2, std::pair{2, 2}},
                 {99, 1, std::pair{3, 1}},
                 {2, 0, std::nullopt},
                 {2, 3, std::nullopt}};
    for (const auto& c : cases) {
        // Each case starts from a known current cell; otherwise a cell cleared by one case could
        // hide that the next one fails to clear it.
        grid.setCurrentCell(2, 2);
        const auto cell = WindowHelpers::GetGridCell(grid, c.row, c.column);
        ASSERT_EQ(cell.has_value(), c.cell.has_value()) << c.row << "," << c.column;
        if (cell) {
            // The cell returned and the grid's current cell must agree: row 0 is raised to 1 and
            // row 99 lowered to 3, the last row.
            EXPECT_EQ(std::pair(cell->row, cell->column), *c.cell);
            EXPECT_EQ(std::pair(grid.CurrentRow(), grid.CurrentColumn()), *c.cell);
        } else {
            // Rows count from 1, so 0 means that no cell is current. Columns 0 and 3 are refused,
            // not moved into range as rows are.
            EXPECT_EQ(grid.CurrentRow(), 0);
        }
    }
}

TEST(WindowHelpersTest, TextsLongerThanTheControlEndInThreeDots) {
    const QFont font(QStringLiteral("DejaVu Sans"), 10);
    const QFontMetrics metrics(font);
    const int32_t widthTwips = 1500;  // 100 pixels, 98 inside
    EXPECT_EQ(WindowHelpers::FitTextToWidth(font, "Short", widthTwips), "Short");
    const QString longText = "Instrument Flight/Simulator Hours brought forward";
    const QString fitted = WindowHelpers::FitTextToWidth(font, longText, widthTwips);
    ASSERT_TRUE(fitted.endsWith("..."));
    const QString kept = fitted.chopped(3);
    EXPECT_TRUE(longText.startsWith(kept));
    EXPECT_LE(metrics.horizontalAdvance(fitted), 98);
    // Together with the line above, this proves the cut is the longest possible: the kept text
    // with its dots fits in 98 pixels, and one more character would not.
    EXPECT_GT(metrics.horizontalAdvance(longText.left(kept.size() + 1) + "..."), 98);
    // What follows a NUL is not part of the text.
    EXPECT_EQ(WindowHelpers::FitTextToWidth(font, QString("Ab") + QChar(u'\0') + "cd", widthTwips), "Ab");
}

TEST(WindowHelpersTest, ComboBoxesAndMenuItemsAreFilledFromLists) {
    QComboBox combo;
    // Must be gone after the fill, which replaces the entries and makes the first new one current.
    combo.addItem("old");
    WindowHelpers::FillComboBox({"One", "Two"}, combo);
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentText(), "One");

    QMenu menu;
    menu.addAction("Before");
    // Created between "Before" and "After", so the captions read below show whether reloading
    // keeps the items in their place in the menu.
    MenuItemArray items(menu, "designed");
    int clicked = 0;
    QObject::connect(&items, &MenuItemArray::Click, [&clicked](int index) { clicked = index; });
    WindowHelpers::LoadMenuItems(items, ChoiceLists::AllPilotsReportTypes());
    menu.addAction("After");
    ASSERT_EQ(items.UBound(), 4);
    // Loading three entries over four must remove the surplus item, and the new ones must still
    // stand before "After", which was added in between.
    WindowHelpers::LoadMenuItems(items, ChoiceLists::CurrencySortTypes());
    ASSERT_EQ(items.UBound(), 3);
    QStringList captions;
    for (QAction* action : menu.actions()) captions.append(action->text());
    EXPECT_EQ(captions, QStringList({"Before", "Pilot", "Currency Check", "Due Date", "After"}));
    // The signal carries the item's number, counted from 1; clicked starts at 0, which no item
    // reports.
    items.Item(3)->trigger();
    EXPECT_EQ(clicked, 3);
}

TEST(WindowHelpersTest, ExperienceHeadersGiveSixteenColumns) {
    platform::KytGrid grid;
    WindowHelpers::AddExperienceHeaders(grid);
    // Two engine groups, each with four roles, each split into day and night: 2 x 4 x 2 columns,
    // under three header levels.
    ASSERT_EQ(grid.ColumnCount(), 16);
    EXPECT_EQ(grid.HeaderLevels(), 3);
    QStringList tops;
    for (int header : grid.HeaderChildren(platform::kNoHeader)) tops.append(grid.HeaderCaption(header));
    EXPECT_EQ(tops, QStringList({"Single-Engined Aircraft", "Multi-Engined Aircraft"}));
    const int multi = grid.HeaderChildren(platform::kNoHeader)[1];
    QStringList roles;
    for (int header : grid.HeaderChildren(multi)) roles.append(grid.HeaderCaption(header));
    EXPECT_EQ(roles, QStringList({"ICUS", "Dual", "Command", "Co-Pilot"}));
    const int coPilot = grid.HeaderChildren(multi)[3];
    QStringList leaves;
    for (int header : grid.HeaderChildren(coPilot)) leaves.append(grid.HeaderCaption(header));
    EXPECT_EQ(leaves, QStringList({"Day", "Night"}));
    // A group header answers with its first column. Co-Pilot is the last of eight role groups of
    // two columns, so it starts after 7 x 2 and covers 15 and 16.
    EXPECT_EQ(grid.HeaderColumn(coPilot), 15);
    EXPECT_EQ(grid.ColumnWidth(16), 50);
}

TEST(WindowHelpersTest, ACheckBoxFitsItsCaptionAndKeepsItsRightEdge) {
    QWidget window;
    auto* check = new QCheckBox("Display &Expanded", &window);
    check->setGeometry(200, 10, 40, 20);
    // Read before the fit, because widening the box must move its left edge and not this one.
    const int right = check->geometry().right();
    WindowHelpers::FitCheckBoxToCaption(*check);
    // The ampersand only marks the shortcut letter and is not drawn, so the expected width is
    // measured without it.
    const int caption = QFontMetrics(check->font()).horizontalAdvance("Display Expanded");
    EXPECT_EQ(check->width(), Twips::ToPixels(caption * Twips::kPerPixel + 295));
    EXPECT_EQ(check->geometry().right(), right);
    EXPECT_EQ(check->y(), 10);
    EXPECT_EQ(check->height(), 20);
}

TEST(WindowHelpersTest, SelectingAllText) {
    QLineEdit box("12.5");
    WindowHelpers::SelectAllText(box);
    EXPECT_EQ(box.selectedText(), "12.5");
    box.setInputMask("99.9");
    // The mask puts in the point itself, so the box holds 04.5 and the selection must cover the
    // point too.
    box.setText("045");
    WindowHelpers::SelectAllMaskedText(box);
    EXPECT_EQ(box.selectionStart(), 0);
    EXPECT_EQ(box.selectedText(), box.text());
}

}  // namespace

namespace {

// A progress window stands clear of the window it came from wherever there is room on the screen, below it first;
// where there is none, it covers as little of that window as it can.
TEST(WindowLookClearOf, APlaceClearOfTheOwnerBelowAboveRightOrLeftElseTheLeastCovered) {
    // The places keep 8 pixels from the owner and are centred along its side. In the first case
    // the owner ends at y 350, which gives 358; its centre x is 399 in whole pixels, and half the
    // width of 200 less gives 299. Above, 450 - 100 - 8 gives 342; to the left, 300 - 200 - 8
    // gives 92. In the last case the window at y 500 covers only the owner's lowest 50 rows.
    const QRect screen(0, 0, 800, 600);
    const QSize size(200, 100);
    const struct {
        const char* what;
        QRect owner;
        QPoint place;
    } cases[] = {
        {"room below", {250, 200, 300, 150}, {299, 358}},
        {"at the foot of the screen: above", {250, 450, 300, 150}, {299, 342}},
        {"the screen's full height: right", {0, 0, 500, 600}, {508, 249}},
        {"the right edge of the screen: left", {300, 0, 500, 600}, {92, 249}},
        {"no room anywhere: the screen's foot, covering least", {0, 50, 800, 500}, {299, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint place = WindowLook::ClearOf(c.owner, size, screen);
        EXPECT_EQ(place, c.place);
        // Holds for the covering case as well: lack of room never pushes the window off the
        // screen.
        EXPECT_TRUE(screen.contains(QRect(place, size)));
    }
}

}  // namespace
