/*
 * Keeps a list of column rules beside the grid's columns and moves values between cells and
 * settings. Derived grids add a column and its rule in one call, fill their rows through the cell
 * setters and write them back through StoreRow, which Store calls for one row after another. Edits
 * that end pass through CheckEdit, connected in the constructor, so a text that its column's rule
 * refuses has its edit cancelled. Rows and columns count from 1.
 */
#include "kyt/setup/RegulationGrid.h"

#include <QSet>

#include "kyt/setup/SetupNumbers.h"
#include "kyt/toolkit/MsgBoxStyle.h"
#include "kyt/toolkit/PromptService.h"
#include "kytdb/regulation/TotalItemLimit.h"

namespace kyt {

using platform::GridAlignment;
using platform::GridEditorKind;

namespace {

constexpr int kNameColumn = 1;

// A missing limit counts as fixed, so a total without a maximum can still be given one as a
// number.
bool IsFixed(const std::shared_ptr<kytdb::ITotalItemLimit>& limit) {
    return !limit || dynamic_cast<const kytdb::TotalItemLimit*>(limit.get()) != nullptr;
}

}  // namespace

RegulationGrid::RegulationGrid(QWidget* parent) : KytGrid(parent) {
    connect(this, &KytGrid::editEnding, this, &RegulationGrid::CheckEdit);
}

// The header and its rule go in together because CheckEdit finds the rule of column n at index n -
// 1; a header added without a rule would shift the two apart. The new column's number is returned.
int RegulationGrid::AddColumn(const QString& caption, int width, GridAlignment alignment, const ColumnRule& rule) {
    AddHeader(caption, width, alignment);
    m_rules.push_back(rule);
    return ColumnCount();
}

int RegulationGrid::AddNamedRow(const QString& name) {
    const int row = AddRow();
    setCellText(row, kNameColumn, name);
    return row;
}

void RegulationGrid::SetNumberCell(int row, int column, int value, bool enabled, int maxLength) {
    SetTextCell(row, column, QString::number(value), maxLength);
    setCellAlignment(row, column, GridAlignment::Right);
    setCellEnabled(row, column, enabled);
}

void RegulationGrid::SetTextCell(int row, int column, const QString& text, int maxLength) {
    setCellText(row, column, text);
    setCellEditor(row, column, GridEditorKind::Text, maxLength);
}

void RegulationGrid::SetCheckCell(int row, int column, bool checked, bool enabled, GridAlignment alignment) {
    setCellEditor(row, column, GridEditorKind::CheckBox);
    setCellChecked(row, column, checked);
    setCellEnabled(row, column, enabled);
    setCellAlignment(row, column, alignment);
}

int16_t RegulationGrid::WholeCell(int row, int column) const {
    return SetupNumbers::WholeSetting(CellText(row, column));
}

void RegulationGrid::SetLimitCell(int row, int column, const std::shared_ptr<kytdb::ITotalItemLimit>& limit,
                                  bool enabled) {
    if (IsFixed(limit)) {
        SetNumberCell(row, column, limit ? limit->Value(nullptr, nullptr) : 0, enabled);
        return;
    }
    // No editor is set here; LimitToStore takes a cell without one as an explanation, not a
    // number.
    setCellText(row, column, limit->Information());
    setCellAlignment(row, column, GridAlignment::Right);
    setCellEnabled(row, column, enabled);
}

std::shared_ptr<kytdb::ITotalItemLimit> RegulationGrid::LimitToStore(
    int row, int column, const std::shared_ptr<kytdb::ITotalItemLimit>& targetLimit) const {
    const bool shownAsNumber = CellEditor(row, column) != GridEditorKind::None;
    if (!shownAsNumber || !IsFixed(targetLimit)) return nullptr;
    return kytdb::KytCommon::NewTotalItemLimit(WholeCell(row, column));
}

QString RegulationGrid::TotalName(int row) const {
    return CellText(row, kNameColumn);
}

void RegulationGrid::Store(kytdb::PilotSettings& target, QString& writing) const {
    for (int row = 1; row <= RowCount(); ++row) {
        writing = TotalName(row);
        StoreRow(target, row);
    }
}

std::optional<double> RegulationGrid::FindDuplicateDays(int column) const {
    QSet<double> met;
    for (int row = 1; row <= RowCount(); ++row) {
        // Values are compared after rounding: cells of 7, 0 and 7.4 count as 7, 0 and 7, so the
        // third row returns 7.
        const double days = SetupNumbers::Whole(SetupNumbers::Read(CellText(row, column)));
        if (days == 0.0) continue;
        if (met.contains(days)) return days;
        met.insert(days);
    }
    return std::nullopt;
}

void RegulationGrid::CheckEdit(platform::GridEditEnding* edit) {
    // An edit outside the columns that have a rule is left unchecked.
    if (edit->column < 1 || edit->column > static_cast<int>(m_rules.size())) return;
    const ColumnRule& rule = m_rules[static_cast<size_t>(edit->column - 1)];
    if (!rule.Accepts(edit->text)) {
        Prompts().MsgBox(rule.Message(), kytOKOnly | kytExclamation);
        edit->cancel = true;
        return;
    }
    if (m_showShortest) edit->text = SetupNumbers::Shortest(SetupNumbers::Read(edit->text));
}

}  // namespace kyt
