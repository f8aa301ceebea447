#pragma once

#include <QMetaObject>
#include <QString>
#include <functional>

class QObject;

namespace kyt {

// What the column widths of a grid are kept through: a grid widget, or an adapter over a Qt header view.
// Columns count from 1.
class IColumnHeaders {
public:
    virtual ~IColumnHeaders() = default;

    // The grid control's name, the level of its section in the settings store.
    virtual QString Name() const = 0;
    virtual int ColumnCount() const = 0;
    virtual int ColumnWidth(int column) const = 0;
    virtual void SetColumnWidth(int column, int width) = 0;
    // Calls the handler with the column and its new width whenever a column's width changes; the connection ends
    // with the receiver.
    virtual QMetaObject::Connection ConnectColumnResized(QObject* receiver,
                                                         std::function<void(int column, int width)> handler) = 0;
};

}  // namespace kyt
