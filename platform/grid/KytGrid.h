#pragma once

#include <QColor>
#include <QIcon>
#include <QKeyEvent>
#include <QList>
#include <QStringList>
#include <QWidget>

#include "platform/grid/GridTypes.h"

class QTableView;

namespace kyt::platform {

class GridModel;
class GridView;
struct GridCell;

// The grid of the program's tables: leaf columns under up to three levels of nested captions, rows with a text tag
// and a selected state, cells with text, colours, bold, alignment, an icon, enabled and locked flags and an editor
// (text with a maximum length, text with suggestions, a list, a check box or a button), a current cell, and the
// events a window needs to check and follow in-place edits. It knows nothing of what its rows stand for.
//
// Rows and leaf columns are numbered from 1. Every call with a row or column outside the grid does nothing or
// returns the empty value; "no current cell" is row 0, column 0.
class KytGrid : public QWidget {
    Q_OBJECT

public:
    explicit KytGrid(QWidget* parent = nullptr);
    ~KytGrid() override;

    // Column headers. A header added under another makes that one a group; its leaf columns are the columns of
    // the grid. Widths are in pixels; a group is as wide as its leaf columns together.
    int AddHeader(const QString& caption, int width, GridAlignment alignment = GridAlignment::Left,
                  int parent = kNoHeader);
    // Removes every header and with them every row.
    void ClearHeaders();
    QString HeaderCaption(int header) const;
    void setHeaderCaption(int header, const QString& caption);
    // The children of a header in order; of kNoHeader, the top-level headers.
    QList<int> HeaderChildren(int header) const;
    // The first leaf column under a header (the header's own column when it is a leaf); 0 when none.
    int HeaderColumn(int header) const;
    int ColumnCount() const;
    int ColumnWidth(int column) const;
    void setColumnWidth(int column, int width);
    // Number of caption rows over the cells.
    int HeaderLevels() const;

    // Rows.
    int RowCount() const;
    // Appends an empty row and returns its number.
    int AddRow();
    // Inserts an empty row before the given row (past the end: appends) and returns its number.
    int InsertRow(int before);
    void RemoveRow(int row);
    void ClearRows();
    // Moves a row to another position; its cells, tag and selection go with it.
    void MoveRow(int row, int to);
    QString RowTag(int row) const;
    void setRowTag(int row, const QString& tag);
    bool RowSelected(int row) const;
    void setRowSelected(int row, bool selected);
    void ClearSelection();
    // The current cell's row when it is selected, else the first selected row; 0 when no row is selected.
    int SelectedRow() const;
    QList<int> SelectedRows() const;
    bool RowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    void setDefaultRowHeight(int height);

    // Cells.
    QString CellText(int row, int column) const;
    void setCellText(int row, int column, const QString& text);
    QColor CellBackColor(int row, int column) const;
    // An invalid colour gives the cell the grid's own background back.
    void setCellBackColor(int row, int column, const QColor& color);
    QColor CellForeColor(int row, int column) const;
    void setCellForeColor(int row, int column, const QColor& color);
    bool CellBold(int row, int column) const;
    void setCellBold(int row, int column, bool bold);
    GridAlignment CellAlignment(int row, int column) const;
    void setCellAlignment(int row, int column, GridAlignment alignment);
    bool CellEnabled(int row, int column) const;
    void setCellEnabled(int row, int column, bool enabled);
    bool CellLocked(int row, int column) const;
    void setCellLocked(int row, int column, bool locked);
    QIcon CellIcon(int row, int column) const;
    void setCellIcon(int row, int column, const QIcon& icon);
    GridEditorKind CellEditor(int row, int column) const;
    // The maximum length (0: none) limits what the user can type or paste into a text editor.
    void setCellEditor(int row, int column, GridEditorKind kind, int maxLength = 0);
    int CellMaxLength(int row, int column) const;
    void setCellMaxLength(int row, int column, int maxLength);
    QStringList CellList(int row, int column) const;
    void setCellList(int row, int column, const QStringList& list);
    void AddCellListItem(int row, int column, const QString& item);
    bool CellChecked(int row, int column) const;
    // Sets a check box without raising checkChanged, which tells of the user's ticks only.
    void setCellChecked(int row, int column, bool checked);
    // Whether the user can change the cell now: it has an editor, is enabled and not locked, and so is the grid.
    bool CellEditable(int row, int column) const;

    // The current cell. A column outside the leaf columns, or a grid without rows, leaves no current cell; a row
    // below 1 is taken as 1 and one past the end as the last. The new current row is selected besides any other
    // selected row. Returns whether a cell is now current.
    bool setCurrentCell(int row, int column);
    void ClearCurrentCell();
    // Whether a grid without a current cell keeps none when it takes the focus, for a window that follows the
    // user's moves and must not take a cell the grid chose for one. Off by default: the first cell becomes current,
    // as keyboard users expect of a grid they tab into.
    void setFocusKeepsNoCell(bool keeps);
    int CurrentRow() const;
    int CurrentColumn() const;
    // The cell under a point given in this widget's coordinates; false when there is none.
    bool CellAt(const QPoint& position, int* row, int* column) const;

    // In-place editing. StartEdit makes the cell current and opens its editor as the user would (editStarting
    // is raised); false when the cell cannot be edited or a handler refused.
    bool StartEdit(int row, int column);
    // The same with the editor holding the text in place of the cell's, which keeps its own until the edit commits:
    // an edit that was refused, given back to the user as they typed it.
    bool StartEdit(int row, int column, const QString& text);
    bool IsEditing() const;
    // Takes the open editor's text into its cell through editEnding; false when nothing was open or the edit
    // was cancelled.
    bool CommitEdit();
    // Closes the open editor; the cell keeps its text.
    void CancelEdit();

    // Redraw off suspends painting and gathers cell changes, so that filling many cells costs one repaint when it
    // is switched on again.
    bool Redraw() const;
    void setRedraw(bool redraw);
    void Refresh();

    // A stable sort of every row by a leaf column; tags, selection and the current cell stay with their rows.
    void SortRows(int column, GridSortOrder order, GridSortKind kind = GridSortKind::Text);

    bool GridLines() const;
    void setGridLines(bool shown);

    // The Qt view inside, for what this class does not offer (its rows and columns are numbered from 0).
    QTableView* View() const;

signals:
    // The user is about to edit a cell; a handler may cancel.
    void editStarting(kyt::platform::GridEditStarting* edit);
    // An edit is being committed; a handler may replace the text or cancel, and may move the current cell itself
    // (the grid then does not move it for the key that ended the edit).
    void editEnding(kyt::platform::GridEditEnding* edit);
    // A committed edit changed a cell's text.
    void cellTextChanged(int row, int column);
    void checkChanged(int row, int column);
    void buttonClicked(int row, int column);
    // The user changed a column's width (not raised for widths set through this class).
    void columnResized(int column, int width);
    // A caption was clicked; column is the leaf column under the pointer.
    void headerClicked(int column);
    void currentCellChanged(int row, int column, int previousRow, int previousColumn);
    void selectionChanged();
    void cellDoubleClicked(int row, int column);
    // A mouse button pressed over the cells, position in this widget's coordinates.
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& position);
    // A key reached the grid while no editor was open; a handler that deals with it accepts the event.
    void keyPressed(QKeyEvent* event);
    void focusReceived();

private:
    const GridCell* Cell(int row, int column) const;
    template <typename Change>
    void ChangeCell(int row, int column, Change&& change);
    template <typename T>
    T CellValue(int row, int column, T GridCell::*member) const;
    template <typename T>
    void SetCellValue(int row, int column, T GridCell::*member, const T& value);
    bool OnEditStarting(const QModelIndex& index);
    bool OnEditEnding(const QModelIndex& index, const QString& proposed);
    void OnToggle(const QModelIndex& index);
    void ApplyWidth(int column, int width);
    void Connect();

    GridModel* m_model;
    GridView* m_view;
    bool m_redraw = true;
    bool m_settingWidth = false;
};

}  // namespace kyt::platform
