#pragma once

#include <QObject>
#include <QString>

namespace kyt {

class IColumnHeaders;

// Keeps a grid's column widths in the settings store: each width is written as soon as it changes, and the
// stored widths are put back when the grid is set up.
class HeadersRestore : public QObject {
    Q_OBJECT
public:
    HeadersRestore() = default;

    // Binds the grid, which must outlive this object (both belong to one window), sets the id and applies the
    // stored widths at once.
    void Initialize(IColumnHeaders* objCelmar, const QString& strRegAppName, const QString& strUniqueID);
    // The id without any "." and without surrounding spaces.
    void setUniqueID(const QString& strUniqueID);
    // Applies the stored widths again, after the grid's columns were rebuilt.
    void Restore();

    QString Section() const;

private:
    void SaveWidth(int column, int width);

    IColumnHeaders* m_grid = nullptr;
    QString m_appName;
    QString m_uniqueId;
    QMetaObject::Connection m_connection;
    bool m_restoring = false;
};

}  // namespace kyt
