#pragma once

#include <QObject>
#include <QPointer>

#include "kyt/toolkit/IColumnHeaders.h"

class QHeaderView;

namespace kyt {

// The columns of a Qt header view (of a QTableView or QTreeView) as kept column widths, measured in twips. It lives
// as a child of the header view.
class HeaderViewColumns : public QObject, public IColumnHeaders {
    Q_OBJECT
public:
    // The name is the grid's control name; the header view's own view's object name when empty.
    explicit HeaderViewColumns(QHeaderView* header, const QString& name = QString());

    QString Name() const override;
    int ColumnCount() const override;
    int ColumnWidth(int column) const override;
    void SetColumnWidth(int column, int width) override;
    QMetaObject::Connection ConnectColumnResized(QObject* receiver,
                                                 std::function<void(int column, int width)> handler) override;

private:
    QPointer<QHeaderView> m_header;
    QString m_name;
};

}  // namespace kyt
