/*
 * Helpers that act directly on the controls they are given and keep no state between calls. Text
 * measuring goes through QFontMetrics: FitTextToWidth cuts a string by a binary search over its
 * length, and FitCheckBoxToCaption measures the caption without its access key marks. Widths in
 * twips are converted to pixels before they are compared with measured text or given to a control.
 * The grid and menu helpers count from 1.
 */
#include "kyt/toolkit/WindowHelpers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "kyt/toolkit/MenuItemArray.h"
#include "kyt/toolkit/Twips.h"
#include "kytdb/core/EnumMatrix.h"
#include "platform/grid/KytGrid.h"

namespace kyt::WindowHelpers {
namespace {

const QString kEllipsis = QStringLiteral("...");

// The caption as the check box shows it: "&&" is a "&", a lone "&" marks the access key and takes no room.
QString VisibleCaption(const QString& caption) {
    QString visible;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skipping the first "&" and then adding whatever follows handles both cases: "R&&D &List"
        // gives "R&D List". A "&" at the very end has nothing after it and is kept.
        if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
        visible += caption[i];
    }
    return visible;
}

// The longest beginning of the text that fits with "..." after it; never splits a surrogate pair.
QString ElidedAtEnd(const QFontMetrics& metrics, const QString& text, int width) {
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        // Rounded up so that the search always advances: with low 0 and high 1, rounding down
        // would give 0 again and never end.
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(middle) + kEllipsis) <= width) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    // The search counts UTF-16 units, so the cut may fall inside a pair; one unit less is still a
    // fit. If not even one character fits, the result is "..." alone, whatever the width.
    if (low > 0 && text[low - 1].isHighSurrogate()) --low;
    return text.left(low) + kEllipsis;
}

}  // namespace

std::optional<GridCellPosition> GetGridCell(platform::KytGrid& grid, int row, int column) {
    // The test for no rows must come before the clamp below, whose upper bound would otherwise be
    // 0, under its lower bound of 1.
    if (column > grid.ColumnCount() || column < 1 || grid.RowCount() == 0) {
        grid.ClearCurrentCell();
        return std::nullopt;
    }
    grid.setCurrentCell(std::clamp(row, 1, grid.RowCount()), column);
    // The position is read back from the grid, so the caller gets the cell that became current,
    // not the one asked for.
    if (grid.CurrentRow() == platform::kNoCell) return std::nullopt;
    return GridCellPosition{grid.CurrentRow(), grid.CurrentColumn()};
}

QString FitTextToWidth(const QFont& font, const QString& text, int32_t controlWidthTwips) {
    // The control's inner width in pixels, as the report draws into it.
    const int width = static_cast<int>(std::nearbyint(static_cast<double>(controlWidthTwips) / Twips::kPerPixel - 2));
    // Only the part before the first null character is measured and returned.
    const QString line = text.left(text.indexOf(QChar(u'\0')) < 0 ? text.size() : text.indexOf(QChar(u'\0')));
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(line) <= width) return line;
    return ElidedAtEnd(metrics, line, width);
}

void FillComboBox(const QStringList& texts, QComboBox& combo) {
    combo.clear();
    combo.addItems(texts);
    // With no texts the combo box has no entry 0, and its index stays -1.
    combo.setCurrentIndex(0);
}

void LoadMenuItems(MenuItemArray& items, const kytdb::EnumMatrix& list) {
    // Element 1 is never unloaded: it takes the first entry, and the loop below loads the others
    // anew.
    for (int index = items.UBound(); index >= 2; --index) items.Unload(index);
    for (int16_t position = 1; position <= list.Count(); ++position) {
        QAction* item = position > 1 ? items.Load(position) : items.Item(position);
        item->setText(list.Description(list.Item(position)));
        item->setVisible(true);
    }
}

void AddExperienceHeaders(platform::KytGrid& grid) {
    using platform::GridAlignment;
    for (const char* engines : {"Single-Engined Aircraft", "Multi-Engined Aircraft"}) {
        const int group = grid.AddHeader(QString::fromLatin1(engines), 100, GridAlignment::Center);
        for (const char* role : {"ICUS", "Dual", "Command", "Co-Pilot"}) {
            const int sub = grid.AddHeader(QString::fromLatin1(role), 100, GridAlignment::Center, group);
            grid.AddHeader(QStringLiteral("Day"), 50, GridAlignment::Center, sub);
            grid.AddHeader(QStringLiteral("Night"), 50, GridAlignment::Center, sub);
        }
    }
}

void SelectAllText(QLineEdit& box) {
    box.setSelection(0, static_cast<int>(box.text().size()));
}

void SelectAllMaskedText(QLineEdit& box) {
    SelectAllText(box);
}

void FitCheckBoxToCaption(QCheckBox& check) {
    const int captionPixels = QFontMetrics(check.font()).horizontalAdvance(VisibleCaption(check.text()));
    const auto widthTwips = static_cast<int32_t>(std::nearbyint(captionPixels * double{Twips::kPerPixel} + 295));
    const int width = Twips::ToPixels(widthTwips);
    const QRect place = check.geometry();
    // The left edge moves by the difference in width: a box at x 100, 80 wide, that needs 60 goes
    // to x 120, and its right edge stays at 180.
    check.setGeometry(place.x() + (place.width() - width), place.y(), width, place.height());
}

}  // namespace kyt::WindowHelpers
