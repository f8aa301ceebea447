#include "platform/grid/KytGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/grid/GridHeaderView.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"

namespace kyt::platform {

KytGrid::KytGrid(QWidget* parent) : QWidget(parent), m_model(new GridModel(this)), m_view(new GridView(m_model, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);
    m_view->editStarting = [this](const QModelIndex& index) { return OnEditStarting(index); };
    m_view->editEnding = [this](const QModelIndex& index, const QString& text) { return OnEditEnding(index, text); };
    Connect();
}

KytGrid::~KytGrid() {
    // The view calls back into this object; it goes first, while this object is still whole.
    m_view->editStarting = nullptr;
    m_view->editEnding = nullptr;
    delete m_view;
}

void KytGrid::Connect() {
    connect(m_view->Delegate(), &GridDelegate::checkToggled, this, &KytGrid::OnToggle);
    connect(m_view->Delegate(), &GridDelegate::buttonClicked, this, &KytGrid::OnToggle);
    connect(m_view->Header(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (!m_settingWidth) emit columnResized(column + 1, width);
    });
    connect(m_view->Header(), &GridHeaderView::leafClicked, this,
            [this](int column) { emit headerClicked(column + 1); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                emit currentCellChanged(current.isValid() ? current.row() + 1 : kNoCell,
                                        current.isValid() ? current.column() + 1 : kNoCell,
                                        previous.isValid() ? previous.row() + 1 : kNoCell,
                                        previous.isValid() ? previous.column() + 1 : kNoCell);
            });
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &KytGrid::selectionChanged);
    connect(m_view, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit cellDoubleClicked(index.row() + 1, index.column() + 1); });
    connect(m_view, &GridView::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& position) {
                emit mousePressed(button, modifiers, m_view->viewport()->mapTo(this, position));
            });
    connect(m_view, &GridView::keyPressed, this, &KytGrid::keyPressed);
    connect(m_view, &GridView::focusReceived, this, &KytGrid::focusReceived);
}

// ---- headers

int KytGrid::AddHeader(const QString& caption, int width, GridAlignment alignment, int parent) {
    const int levels = m_model->Levels();
    const int header = m_model->AddHeader(caption, width, alignment, parent);
    if (header == kNoHeader) return kNoHeader;
    ApplyWidth(m_model->FirstLeafColumn(header), width);
    if (m_model->Levels() != levels) m_view->RefreshHeaderHeight();
    return header;
}

void KytGrid::ClearHeaders() {
    m_view->CancelEdit();
    m_model->ClearHeaders();
    m_view->RefreshHeaderHeight();
}

QString KytGrid::HeaderCaption(int header) const {
    const GridHeaderNode* node = m_model->Header(header);
    return node ? node->caption : QString();
}

void KytGrid::setHeaderCaption(int header, const QString& caption) {
    m_model->SetHeaderCaption(header, caption);
    m_view->Header()->viewport()->update();
}

QList<int> KytGrid::HeaderChildren(int header) const {
    if (header == kNoHeader) return QList<int>(m_model->TopLevelHeaders().begin(), m_model->TopLevelHeaders().end());
    const GridHeaderNode* node = m_model->Header(header);
    return node ? QList<int>(node->children.begin(), node->children.end()) : QList<int>();
}

int KytGrid::HeaderColumn(int header) const {
    return m_model->FirstLeafColumn(header) + 1;
}

int KytGrid::ColumnCount() const {
    return m_model->columnCount();
}

int KytGrid::ColumnWidth(int column) const {
    if (column < 1 || column > ColumnCount()) return 0;
    return m_view->Header()->sectionSize(column - 1);
}

void KytGrid::setColumnWidth(int column, int width) {
    ApplyWidth(column - 1, width);
}

void KytGrid::ApplyWidth(int column, int width) {
    if (column < 0 || column >= ColumnCount()) return;
    m_settingWidth = true;
    m_view->Header()->resizeSection(column, std::max(0, width));
    m_settingWidth = false;
}

int KytGrid::HeaderLevels() const {
    return m_model->Levels();
}

// ---- rows

int KytGrid::RowCount() const {
    return m_model->rowCount();
}

int KytGrid::AddRow() {
    return m_model->InsertRow(m_model->rowCount()) + 1;
}

int KytGrid::InsertRow(int before) {
    return m_model->InsertRow(std::max(before, 1) - 1) + 1;
}

void KytGrid::RemoveRow(int row) {
    if (IsEditing() && m_view->Delegate()->OpenEditorIndex().row() == row - 1) m_view->CancelEdit();
    m_model->RemoveRow(row - 1);
}

void KytGrid::ClearRows() {
    m_view->CancelEdit();
    m_model->ClearRows();
}

void KytGrid::MoveRow(int row, int to) {
    m_model->MoveRow(row - 1, to - 1);
}

QString KytGrid::RowTag(int row) const {
    return m_model->RowTag(row - 1);
}

void KytGrid::setRowTag(int row, const QString& tag) {
    m_model->SetRowTag(row - 1, tag);
}

bool KytGrid::RowSelected(int row) const {
    if (row < 1 || row > RowCount() || ColumnCount() == 0) return false;
    return m_view->selectionModel()->isRowSelected(row - 1, QModelIndex());
}

void KytGrid::setRowSelected(int row, bool selected) {
    if (row < 1 || row > RowCount() || ColumnCount() == 0) return;
    m_view->selectionModel()->select(
        m_model->index(row - 1, 0),
        (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

void KytGrid::ClearSelection() {
    m_view->selectionModel()->clearSelection();
}

int KytGrid::SelectedRow() const {
    const int current = CurrentRow();
    if (current != kNoCell && RowSelected(current)) return current;
    const QList<int> rows = SelectedRows();
    return rows.isEmpty() ? kNoCell : rows.front();
}

QList<int> KytGrid::SelectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : m_view->selectionModel()->selectedRows()) rows.push_back(index.row() + 1);
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool KytGrid::RowHidden(int row) const {
    return row >= 1 && row <= RowCount() && m_view->isRowHidden(row - 1);
}

void KytGrid::setRowHidden(int row, bool hidden) {
    if (row >= 1 && row <= RowCount()) m_view->setRowHidden(row - 1, hidden);
}

void KytGrid::setDefaultRowHeight(int height) {
    m_view->verticalHeader()->setMinimumSectionSize(std::min(height, m_view->verticalHeader()->minimumSectionSize()));
    m_view->verticalHeader()->setDefaultSectionSize(height);
}

// ---- cells

const GridCell* KytGrid::Cell(int row, int column) const {
    return m_model->Cell(row - 1, column - 1);
}

template <typename Change>
void KytGrid::ChangeCell(int row, int column, Change&& change) {
    m_model->ChangeCell(row - 1, column - 1, std::forward<Change>(change));
}

template <typename T>
T KytGrid::CellValue(int row, int column, T GridCell::*member) const {
    const GridCell* cell = Cell(row, column);
    return cell ? cell->*member : T();
}

template <typename T>
void KytGrid::SetCellValue(int row, int column, T GridCell::*member, const T& value) {
    ChangeCell(row, column, [&](GridCell& cell) { cell.*member = value; });
}

QString KytGrid::CellText(int row, int column) const {
    return CellValue(row, column, &GridCell::text);
}

void KytGrid::setCellText(int row, int column, const QString& text) {
    SetCellValue(row, column, &GridCell::text, text);
}

QColor KytGrid::CellBackColor(int row, int column) const {
    return CellValue(row, column, &GridCell::backColor);
}

void KytGrid::setCellBackColor(int row, int column, const QColor& color) {
    SetCellValue(row, column, &GridCell::backColor, color);
}

QColor KytGrid::CellForeColor(int row, int column) const {
    return CellValue(row, column, &GridCell::foreColor);
}

void KytGrid::setCellForeColor(int row, int column, const QColor& color) {
    SetCellValue(row, column, &GridCell::foreColor, color);
}

bool KytGrid::CellBold(int row, int column) const {
    return CellValue(row, column, &GridCell::bold);
}

void KytGrid::setCellBold(int row, int column, bool bold) {
    SetCellValue(row, column, &GridCell::bold, bold);
}

GridAlignment KytGrid::CellAlignment(int row, int column) const {
    return CellValue(row, column, &GridCell::alignment);
}

void KytGrid::setCellAlignment(int row, int column, GridAlignment alignment) {
    SetCellValue(row, column, &GridCell::alignment, alignment);
}

bool KytGrid::CellEnabled(int row, int column) const {
    return CellValue(row, column, &GridCell::enabled);
}

void KytGrid::setCellEnabled(int row, int column, bool enabled) {
    SetCellValue(row, column, &GridCell::enabled, enabled);
}

bool KytGrid::CellLocked(int row, int column) const {
    return CellValue(row, column, &GridCell::locked);
}

void KytGrid::setCellLocked(int row, int column, bool locked) {
    SetCellValue(row, column, &GridCell::locked, locked);
}

QIcon KytGrid::CellIcon(int row, int column) const {
    return CellValue(row, column, &GridCell::icon);
}

void KytGrid::setCellIcon(int row, int column, const QIcon& icon) {
    SetCellValue(row, column, &GridCell::icon, icon);
}

GridEditorKind KytGrid::CellEditor(int row, int column) const {
    return CellValue(row, column, &GridCell::editor);
}

void KytGrid::setCellEditor(int row, int column, GridEditorKind kind, int maxLength) {
    ChangeCell(row, column, [&](GridCell& cell) {
        cell.editor = kind;
        cell.maxLength = std::max(0, maxLength);
    });
}

int KytGrid::CellMaxLength(int row, int column) const {
    return CellValue(row, column, &GridCell::maxLength);
}

void KytGrid::setCellMaxLength(int row, int column, int maxLength) {
    SetCellValue(row, column, &GridCell::maxLength, std::max(0, maxLength));
}

QStringList KytGrid::CellList(int row, int column) const {
    return CellValue(row, column, &GridCell::list);
}

void KytGrid::setCellList(int row, int column, const QStringList& list) {
    SetCellValue(row, column, &GridCell::list, list);
}

void KytGrid::AddCellListItem(int row, int column, const QString& item) {
    ChangeCell(row, column, [&](GridCell& cell) { cell.list.push_back(item); });
}

bool KytGrid::CellChecked(int row, int column) const {
    return CellValue(row, column, &GridCell::checked);
}

void KytGrid::setCellChecked(int row, int column, bool checked) {
    SetCellValue(row, column, &GridCell::checked, checked);
}

bool KytGrid::CellEditable(int row, int column) const {
    const GridCell* cell = Cell(row, column);
    return cell && cell->IsChangeable() && isEnabled();
}

// ---- current cell and editing

bool KytGrid::setCurrentCell(int row, int column) {
    if (column < 1 || column > ColumnCount() || RowCount() == 0) {
        ClearCurrentCell();
        return false;
    }
    const QModelIndex index = m_model->index(std::clamp(row, 1, RowCount()) - 1, column - 1);
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_view->scrollTo(index);
    return true;
}

void KytGrid::ClearCurrentCell() {
    m_view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

int KytGrid::CurrentRow() const {
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() + 1 : kNoCell;
}

int KytGrid::CurrentColumn() const {
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.column() + 1 : kNoCell;
}

bool KytGrid::CellAt(const QPoint& position, int* row, int* column) const {
    const QModelIndex index = m_view->indexAt(m_view->viewport()->mapFrom(this, position));
    if (row) *row = index.isValid() ? index.row() + 1 : kNoCell;
    if (column) *column = index.isValid() ? index.column() + 1 : kNoCell;
    return index.isValid();
}

bool KytGrid::StartEdit(int row, int column) {
    if (!CellEditable(row, column) || !Cell(row, column)->HasTextEditor() || !setCurrentCell(row, column)) return false;
    m_view->setFocus();
    m_view->OpenEditor(m_view->currentIndex());
    return m_view->IsEditing();
}

bool KytGrid::StartEdit(int row, int column, const QString& text) {
    if (!StartEdit(row, column)) return false;
    QWidget* editor = m_view->Delegate()->OpenEditor();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor); combo != nullptr && combo->isEditable()) {
        combo->setEditText(text);
    }
    return true;
}

bool KytGrid::IsEditing() const {
    return m_view->IsEditing();
}

bool KytGrid::CommitEdit() {
    return m_view->CommitEdit();
}

void KytGrid::CancelEdit() {
    m_view->CancelEdit();
}

bool KytGrid::OnEditStarting(const QModelIndex& index) {
    GridEditStarting edit{index.row() + 1, index.column() + 1, false};
    emit editStarting(&edit);
    return !edit.cancel;
}

bool KytGrid::OnEditEnding(const QModelIndex& index, const QString& proposed) {
    const QPersistentModelIndex cell(index);
    GridEditEnding edit;
    edit.row = index.row() + 1;
    edit.column = index.column() + 1;
    edit.oldText = index.data(Qt::EditRole).toString();
    edit.text = proposed;
    emit editEnding(&edit);
    // The handler may have removed the row, or every row.
    if (edit.cancel || !cell.isValid()) return false;
    if (edit.text != cell.data(Qt::EditRole).toString()) {
        const int row = cell.row();
        const int column = cell.column();
        m_model->ChangeCell(row, column, [&](GridCell& changed) { changed.text = edit.text; });
        emit cellTextChanged(row + 1, column + 1);
    }
    return true;
}

void KytGrid::OnToggle(const QModelIndex& index) {
    if (!isEnabled()) return;
    const GridCell* cell = m_model->Cell(index.row(), index.column());
    if (!cell || !cell->IsChangeable()) return;
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    if (cell->editor == GridEditorKind::CheckBox) {
        setCellChecked(row, column, !cell->checked);
        emit checkChanged(row, column);
    } else if (cell->editor == GridEditorKind::Button) {
        emit buttonClicked(row, column);
    }
}

// ---- drawing and order

bool KytGrid::Redraw() const {
    return m_redraw;
}

void KytGrid::setRedraw(bool redraw) {
    if (redraw == m_redraw) return;
    m_redraw = redraw;
    m_model->SetDeferred(!redraw);
    m_view->setUpdatesEnabled(redraw);
}

void KytGrid::Refresh() {
    m_view->viewport()->update();
}

void KytGrid::SortRows(int column, GridSortOrder order, GridSortKind kind) {
    m_view->CommitEdit();
    m_model->SortRows(column - 1, order, kind);
}

bool KytGrid::GridLines() const {
    return m_view->showGrid();
}

void KytGrid::setGridLines(bool shown) {
    m_view->setShowGrid(shown);
}

void KytGrid::setFocusKeepsNoCell(bool keeps) {
    m_view->setFocusKeepsNoCell(keeps);
}

QTableView* KytGrid::View() const {
    return m_view;
}

}  // namespace kyt::platform
