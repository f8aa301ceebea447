/*
 * Lets column widths be read and set through a Qt header view, where column 1 is section 0 and
 * twips become pixels. Both are turned back when a resize is reported.
 */
#include "kyt/toolkit/HeaderViewColumns.h"

#include <QHeaderView>

#include "kyt/toolkit/Twips.h"

namespace kyt {

HeaderViewColumns::HeaderViewColumns(QHeaderView* header, const QString& name) : QObject(header), m_header(header) {
    m_name = name;
    if (m_name.isEmpty() && header && header->parentWidget()) m_name = header->parentWidget()->objectName();
}

QString HeaderViewColumns::Name() const {
    return m_name;
}

int HeaderViewColumns::ColumnCount() const {
    return m_header ? m_header->count() : 0;
}

int HeaderViewColumns::ColumnWidth(int column) const {
    // Sections are addressed by logical index, so a column keeps its number when the user drags it
    // elsewhere.
    return m_header ? Twips::FromPixels(m_header->sectionSize(column - 1)) : 0;
}

void HeaderViewColumns::SetColumnWidth(int column, int width) {
    if (m_header) m_header->resizeSection(column - 1, Twips::ToPixels(width));
}

QMetaObject::Connection HeaderViewColumns::ConnectColumnResized(QObject* receiver,
                                                                std::function<void(int column, int width)> handler) {
    if (!m_header) return {};
    // Qt emits this signal for resizes made by code too, so HeadersRestore has to ignore what
    // arrives while it restores.
    return QObject::connect(m_header, &QHeaderView::sectionResized, receiver,
                            [handler = std::move(handler)](int logicalIndex, int, int newSize) {
                                handler(logicalIndex + 1, Twips::FromPixels(newSize));
                            });
}

}  // namespace kyt
