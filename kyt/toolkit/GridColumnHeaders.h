#pragma once

#include <QObject>
#include <QPointer>

#include "kyt/toolkit/IColumnHeaders.h"

namespace kyt::platform {
class KytGrid;
}

namespace kyt {

// The leaf columns of a grid widget as kept column widths, measured in twips. Only widths the user drags count as
// changes; widths the window sets while it builds its columns do not.
class GridColumnHeaders : public QObject, public IColumnHeaders {
    Q_OBJECT
public:
    explicit GridColumnHeaders(platform::KytGrid* grid);

    QString Name() const override;
    int ColumnCount() const override;
    int ColumnWidth(int column) const override;
    void SetColumnWidth(int column, int width) override;
    QMetaObject::Connection ConnectColumnResized(QObject* receiver,
                                                 std::function<void(int column, int width)> handler) override;

private:
    QPointer<platform::KytGrid> m_grid;
};

}  // namespace kyt
