/*
 * Checks the window that sets which summary items are shown and in what order. The window lists
 * the stored setups as grid rows, each with its key as the row tag and a tick for display. Tests
 * change the grid by ticking, moving or sorting rows, then save or cancel, and compare the store
 * with the rows. StoredSetups reads the database side and RowKeys the grid side, with the same
 * keys linking the two.
 */
#include <QPushButton>

#include "kyt/setup/frmSummaryItemSetup.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/settings/SummaryItemSetup.h"
#include "kytdb/settings/SummaryItemSetups.h"
#include "platform/grid/KytGrid.h"
#include "tests/kyt/support/KytWidgetTest.h"

using namespace kyt;

namespace {

// A setup as the store holds it.
struct Stored {
    // Built by the window's own SetupKey, so it can be compared directly with a row's tag.
    QString key;
    bool visible;
    int16_t visibleIndex;
    // Compares all three fields, so that whole vectors of setups can be checked with one
    // EXPECT_EQ.
    friend bool operator==(const Stored&, const Stored&) = default;
};

class frmSummaryItemSetupTest : public kyttest::KytWidgetTest {
protected:
    void SetUp() override {
        KytWidgetTest::SetUp();
        window = std::make_unique<frmSummaryItemSetup>();
        // Called before the window is shown, so each test starts with the rows already filled from
        // the store.
        window->Form_Load();
        window->show();
    }
    platform::KytGrid& Grid() { return *window->grdSummaryItemsSetup; }
    std::vector<Stored> StoredSetups() {
        std::vector<Stored> setups;
        // Kept in a local so that what the call returns outlives the loop over it.
        const auto all = Database().SummaryItemSetups();
        for (const auto& setup : *all)
            setups.push_back({frmSummaryItemSetup::SetupKey(*setup), setup->Visible(), setup->VisibleIndex()});
        return setups;
    }
    QStringList RowKeys() {
        QStringList keys;
        for (int row = 1; row <= Grid().RowCount(); ++row) keys << Grid().RowTag(row);
        return keys;
    }
    // Clears the old selection first, so that exactly the wanted row is the one MoveSelectedRow
    // acts on.
    void Select(int row) {
        Grid().ClearSelection();
        Grid().setCurrentCell(row, 1);
    }
    // After OK, every row's setup is stored at its row's place with its tick.
    void ExpectStoredAsRows(const QStringList& keys, const QList<bool>& ticks) {
        const auto stored = StoredSetups();
        // Stops here on a different count, since the loop below indexes the stored setups by row.
        // Row 1 is compared with stored[0], whose visible index must be 1.
        ASSERT_EQ(int(stored.size()), keys.size());
        for (int row = 1; row <= keys.size(); ++row) {
            EXPECT_EQ(stored[row - 1], (Stored{keys[row - 1], ticks[row - 1], int16_t(row)})) << row;
        }
    }
    std::unique_ptr<frmSummaryItemSetup> window;
};

TEST_F(frmSummaryItemSetupTest, RowsListEverySetupInOrderWithItsTick) {
    const auto stored = StoredSetups();
    ASSERT_EQ(Grid().RowCount(), int(stored.size()));
    for (int row = 1; row <= Grid().RowCount(); ++row) {
        EXPECT_EQ(Grid().RowTag(row), stored[row - 1].key);
        EXPECT_EQ(Grid().CellChecked(row, frmSummaryItemSetup::kDisplay), stored[row - 1].visible);
    }
    EXPECT_EQ(window->windowTitle(), "Summary Items Setup");
    kyttest::KytWidgetTest::Screenshot(*window, "frmSummaryItemSetup");
}

TEST_F(frmSummaryItemSetupTest, AMovedRowKeepsItsTickAndOkStoresTheRowsOrder) {
    const int last = Grid().RowCount();
    Select(1);
    window->MoveSelectedRow(-1);
    Select(last);
    window->MoveSelectedRow(1);
    Grid().ClearSelection();
    Grid().ClearCurrentCell();
    window->MoveSelectedRow(1);
    const QStringList unmoved = RowKeys();

    // The tick is flipped before the move, so the row has to carry a changed value with it and not
    // one reread from the store.
    const bool tick = !Grid().CellChecked(2, frmSummaryItemSetup::kDisplay);
    Grid().setCellChecked(2, frmSummaryItemSetup::kDisplay, tick);
    Select(2);
    window->MoveSelectedRow(-1);
    EXPECT_EQ(Grid().RowTag(1), unmoved[1]);
    EXPECT_EQ(Grid().CellChecked(1, frmSummaryItemSetup::kDisplay), tick);
    // The selection follows the moved row, so repeated moves keep acting on the same item.
    EXPECT_EQ(Grid().SelectedRow(), 1);
    QList<bool> ticks;
    for (int row = 1; row <= Grid().RowCount(); ++row) ticks << Grid().CellChecked(row, frmSummaryItemSetup::kDisplay);
    // Keys and ticks are noted before OK, as the state of the grid that the store must match.
    const QStringList keys = RowKeys();
    window->cmdOK->click();
    ExpectStoredAsRows(keys, ticks);
}

TEST_F(frmSummaryItemSetupTest, EveryHeaderClickSortsTheOtherWayAndOkStoresThatOrder) {
    window->SortByColumn(frmSummaryItemSetup::kName);
    QStringList names;
    for (int row = 1; row <= Grid().RowCount(); ++row) names << Grid().CellText(row, 1);
    QStringList sorted = names;
    // Names are expected in order without regard to case.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names, sorted);
    // The second click reverses the order, so the last name comes first. The click on the display
    // column below is the third and ascending, which makes the fourth, on the name again,
    // descending.
    window->SortByColumn(frmSummaryItemSetup::kName);
    EXPECT_EQ(Grid().CellText(1, 1), sorted.back());
    // The order flips on every click, whichever column: the next click on the name column sorts descending again.
    window->SortByColumn(frmSummaryItemSetup::kDisplay);
    window->SortByColumn(frmSummaryItemSetup::kName);
    EXPECT_EQ(Grid().CellText(1, 1), sorted.back());
    QList<bool> ticks;
    for (int row = 1; row <= Grid().RowCount(); ++row) ticks << Grid().CellChecked(row, frmSummaryItemSetup::kDisplay);
    const QStringList keys = RowKeys();
    // Saves through the method itself, without a click on OK.
    window->SaveSetups();
    ExpectStoredAsRows(keys, ticks);
}

TEST_F(frmSummaryItemSetupTest, CancelStoresNothing) {
    const auto before = StoredSetups();
    // A changed tick, a moved row and a new sort order are all pending when Cancel is pressed, and
    // the comparison covers key, tick and position of each setup.
    Grid().setCellChecked(1, frmSummaryItemSetup::kDisplay, !Grid().CellChecked(1, frmSummaryItemSetup::kDisplay));
    Select(1);
    window->MoveSelectedRow(1);
    window->SortByColumn(frmSummaryItemSetup::kName);
    window->cmdCancel->click();
    EXPECT_EQ(StoredSetups(), before);
}

}  // namespace
