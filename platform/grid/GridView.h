#pragma once

#include <QKeyEvent>
#include <QPointer>
#include <QTableView>
#include <functional>

#include "platform/grid/GridDelegate.h"

namespace kyt::platform {

class GridHeaderView;
class GridModel;

// The table view inside KytGrid: spreadsheet keys, in-place edits that the window checks before they are taken,
// and one commit path whatever ends an edit (a key, a click elsewhere, the focus leaving, a command).
class GridView : public QTableView {
    Q_OBJECT

public:
    explicit GridView(GridModel* model, QWidget* parent = nullptr);

    GridModel* Model() const { return m_model; }
    GridDelegate* Delegate() const { return m_delegate; }
    GridHeaderView* Header() const { return m_header; }

    // Asked before an editor opens; false keeps it shut.
    std::function<bool(const QModelIndex& index)> editStarting;
    // Asked with the text an editor proposes; true when the cell took it.
    std::function<bool(const QModelIndex& index, const QString& proposed)> editEnding;

    bool IsEditing() const { return m_delegate->OpenEditor() && m_delegate->OpenEditorIndex().isValid(); }
    // Opens the editor of a cell as a command does (editStarting is asked as for the user).
    bool OpenEditor(const QModelIndex& index) { return edit(index, AllEditTriggers, nullptr); }
    // Runs the commit of the open editor and closes it; false when there was none or the commit was rejected.
    bool CommitEdit();
    void CancelEdit();
    // Makes an index current the way the user does: its row becomes the only selected one.
    void MoveTo(const QModelIndex& index);
    // Applies a new number of caption rows to the header's height.
    void RefreshHeaderHeight();
    void setFocusKeepsNoCell(bool keeps) { m_focusKeepsNoCell = keeps; }

signals:
    // Before the grid handles a key; a handler that takes the key accepts the event.
    void keyPressed(QKeyEvent* event);
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& viewportPosition);
    void focusReceived();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString&) override {}
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool WouldOpenEditor(const QModelIndex& index, EditTrigger trigger) const;
    QModelIndex Neighbour(const QModelIndex& index, GridMove move) const;
    void Move(GridMove move);

    GridModel* m_model;
    GridDelegate* m_delegate;
    GridHeaderView* m_header;
    bool m_inCommit = false;
    bool m_commitAccepted = false;
    bool m_focusKeepsNoCell = false;
    QWidget* m_closedEditor = nullptr;  // compared only: the editor whose close waits for its commit to end
    QPersistentModelIndex m_editIndex;
};

}  // namespace kyt::platform
