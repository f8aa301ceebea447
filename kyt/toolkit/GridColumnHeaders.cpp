/*
 * Lets column widths be read and set through a grid widget, turning its pixels into twips on the
 * way out and twips into pixels on the way in. Column numbers pass through unchanged. Once the
 * grid is gone, reads give an empty name or 0.
 */
#include "kyt/toolkit/GridColumnHeaders.h"

#include "kyt/toolkit/Twips.h"
#include "platform/grid/KytGrid.h"

namespace kyt {

GridColumnHeaders::GridColumnHeaders(platform::KytGrid* grid) : QObject(grid), m_grid(grid) {}

QString GridColumnHeaders::Name() const {
    return m_grid ? m_grid->objectName() : QString();
}

int GridColumnHeaders::ColumnCount() const {
    return m_grid ? m_grid->ColumnCount() : 0;
}

int GridColumnHeaders::ColumnWidth(int column) const {
    return m_grid ? Twips::FromPixels(m_grid->ColumnWidth(column)) : 0;
}

void GridColumnHeaders::SetColumnWidth(int column, int width) {
    if (m_grid) m_grid->setColumnWidth(column, Twips::ToPixels(width));
}

QMetaObject::Connection GridColumnHeaders::ConnectColumnResized(QObject* receiver,
                                                                std::function<void(int column, int width)> handler) {
    if (!m_grid) return {};
    // The receiver is the connection's context, so Qt drops the handler when the receiver is
    // destroyed.
    return QObject::connect(
        m_grid, &platform::KytGrid::columnResized, receiver,
        [handler = std::move(handler)](int column, int width) { handler(column, Twips::FromPixels(width)); });
}

}  // namespace kyt
