#include "platform/grid/GridView.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "platform/grid/GridHeaderView.h"
#include "platform/grid/GridModel.h"

namespace kyt::platform {

GridView::GridView(GridModel* model, QWidget* parent)
    : QTableView(parent), m_model(model), m_delegate(new GridDelegate(this)), m_header(new GridHeaderView(this)) {
    setHorizontalHeader(m_header);
    setModel(model);
    m_header->SetGridModel(model);
    setItemDelegate(m_delegate);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

bool GridView::WouldOpenEditor(const QModelIndex& index, EditTrigger trigger) const {
    if (state() == EditingState || !index.isValid() || !(m_model->flags(index) & Qt::ItemIsEditable)) return false;
    return trigger == AllEditTriggers || (trigger & editTriggers());
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (WouldOpenEditor(index, trigger)) {
        if (editStarting && !editStarting(index)) return false;
        m_commitAccepted = false;
        m_closedEditor = nullptr;
        m_delegate->TakeEndMove();
    }
    return QTableView::edit(index, trigger, event);
}

void GridView::commitData(QWidget* editor) {
    // A handler that shows a message takes the focus from the editor, which commits again: that one is dropped.
    if (m_inCommit || !editor || editor != m_delegate->OpenEditor()) return;
    const QPersistentModelIndex index = m_delegate->OpenEditorIndex();
    if (!index.isValid()) return;
    const QString oldText = index.data(Qt::EditRole).toString();
    const QString proposed = GridDelegate::ProposedText(editor, oldText, index.data(GridModel::MaxLengthRole).toInt());
    m_inCommit = true;
    m_commitAccepted = editEnding ? editEnding(index, proposed) : false;
    m_inCommit = false;
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint) {
    if (editor && editor == m_delegate->OpenEditor()) {
        m_editIndex = m_delegate->OpenEditorIndex();
        m_delegate->ForgetEditor();
        m_closedEditor = editor;
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    } else if (!editor || editor != m_closedEditor) {
        return;
    }
    // Closed while its commit still runs: the end of that commit decides where the cursor goes.
    if (m_inCommit) return;
    m_closedEditor = nullptr;
    const GridMove move = m_delegate->TakeEndMove();
    const bool accepted = std::exchange(m_commitAccepted, false);
    // A handler that placed the cursor itself has the last word.
    if (accepted && move != GridMove::None && currentIndex() == QModelIndex(m_editIndex)) Move(move);
}

bool GridView::CommitEdit() {
    QWidget* editor = m_delegate->OpenEditor();
    if (!editor || m_inCommit) return false;
    commitData(editor);
    const bool accepted = m_commitAccepted;
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return accepted;
}

void GridView::CancelEdit() {
    if (QWidget* editor = m_delegate->OpenEditor()) closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

QModelIndex GridView::Neighbour(const QModelIndex& index, GridMove move) const {
    const int rows = m_model->rowCount();
    const int columns = m_model->columnCount();
    int row = index.row();
    int column = index.column();
    auto nextShownRow = [&](int from, int step) {
        for (int r = from + step; r >= 0 && r < rows; r += step)
            if (!isRowHidden(r)) return r;
        return -1;
    };
    switch (move) {
        case GridMove::Up:
        case GridMove::Down:
            row = nextShownRow(row, move == GridMove::Down ? 1 : -1);
            break;
        case GridMove::Right:
            if (++column >= columns) {
                row = nextShownRow(row, 1);
                column = 0;
            }
            break;
        case GridMove::Left:
            if (--column < 0) {
                row = nextShownRow(row, -1);
                column = columns - 1;
            }
            break;
        case GridMove::None:
            break;
    }
    return row < 0 ? QModelIndex() : m_model->index(row, column);
}

void GridView::MoveTo(const QModelIndex& index) {
    if (!index.isValid()) return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void GridView::Move(GridMove move) {
    const QModelIndex next = Neighbour(currentIndex(), move);
    if (next.isValid()) MoveTo(next);
}

void GridView::RefreshHeaderHeight() {
    m_header->updateGeometry();
    updateGeometries();
    viewport()->update();
}

void GridView::keyPressEvent(QKeyEvent* event) {
    event->ignore();
    emit keyPressed(event);
    if (event->isAccepted()) return;
    event->accept();
    const QModelIndex current = currentIndex();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    switch (event->key()) {
        case Qt::Key_Enter:
        case Qt::Key_Return:
            if (!current.isValid()) break;
            Move(event->modifiers() & Qt::ShiftModifier ? GridMove::Up : GridMove::Down);
            return;
        case Qt::Key_Delete:
            // Left to the window (it may delete the row); it neither clears nor opens the cell.
            event->ignore();
            return;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            if (!plain) break;
            const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
            // The first and the last cell hand the focus on to the window's other controls.
            const QModelIndex next =
                current.isValid() ? Neighbour(current, back ? GridMove::Left : GridMove::Right) : QModelIndex();
            if (!next.isValid()) {
                event->ignore();
                return;
            }
            MoveTo(next);
            return;
        }
        default:
            break;
    }
    QTableView::keyPressEvent(event);
}

void GridView::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event->button(), event->modifiers(), event->position().toPoint());
    QTableView::mousePressEvent(event);
}

// Where asked, a grid without a current cell keeps none when it takes the focus: Qt's item views would make the
// first cell current, and a program that follows the user's moves would take that for one.
void GridView::focusInEvent(QFocusEvent* event) {
    if (!m_focusKeepsNoCell || currentIndex().isValid()) {
        QTableView::focusInEvent(event);
    } else {
        QAbstractScrollArea::focusInEvent(event);
        setAttribute(Qt::WA_InputMethodEnabled, false);
        viewport()->update();
    }
    emit focusReceived();
}

}  // namespace kyt::platform
