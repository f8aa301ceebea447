#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QFont;
class QLineEdit;

namespace kytdb {
class EnumMatrix;
}

namespace kyt::platform {
class KytGrid;
}

namespace kyt {

class MenuItemArray;

// Small helpers that many windows share for their controls: grid cells, texts cut to fit, lists, menus filled
// from a list of choices, selection and sizes.
namespace WindowHelpers {

// A grid cell by its row and leaf column, both from 1.
struct GridCellPosition {
    int row = 0;
    int column = 0;
};
// Makes the cell the grid's current cell and returns it: a row below 1 is taken as 1 and one past the end as the
// last row. A column outside the leaf columns, or a grid without rows, clears the current cell and returns none.
std::optional<GridCellPosition> GetGridCell(platform::KytGrid& grid, int row, int column);

// The text cut to fit one line of a control of that width (in twips), ending in "..." when it had to be cut.
QString FitTextToWidth(const QFont& font, const QString& text, int32_t controlWidthTwips);

// Clears the combo box, adds the texts in order and selects the first.
void FillComboBox(const QStringList& texts, QComboBox& combo);
// Rebuilds the menu items from the list: one element per entry, captioned with the entry's description. The
// click handler maps an element's index back to the value through the same list.
void LoadMenuItems(MenuItemArray& items, const kytdb::EnumMatrix& list);

// Appends the experience columns: single- and multi-engined, each ICUS, Dual, Command and Co-Pilot, each Day and
// Night (16 leaf columns).
void AddExperienceHeaders(platform::KytGrid& grid);

void SelectAllText(QLineEdit& box);
void SelectAllMaskedText(QLineEdit& box);
// Makes the check box as wide as its caption needs, keeping its right edge where it was.
void FitCheckBoxToCaption(QCheckBox& check);

}  // namespace WindowHelpers
}  // namespace kyt
