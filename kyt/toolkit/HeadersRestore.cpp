/*
 * Moves column widths between a grid and the settings store, one number per column under a section
 * built from the grid's name and the id. After Initialize, each reported change is written at
 * once, except those that restoring itself causes.
 */
#include "kyt/toolkit/HeadersRestore.h"

#include <algorithm>
#include <cstdint>

#include "kyt/toolkit/IColumnHeaders.h"
#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/toolkit/SettingsStore.h"

namespace kyt {

void HeadersRestore::Initialize(IColumnHeaders* objCelmar, const QString& strRegAppName, const QString& strUniqueID) {
    // Without this, a grid bound earlier would go on writing its widths under the new grid's
    // section.
    QObject::disconnect(m_connection);
    m_grid = objCelmar;
    m_appName = strRegAppName;
    setUniqueID(strUniqueID);
    if (!m_grid) return;
    m_connection = m_grid->ConnectColumnResized(this, [this](int column, int width) { SaveWidth(column, width); });
    Restore();
}

void HeadersRestore::setUniqueID(const QString& strUniqueID) {
    QString id = strUniqueID;
    // Dots go before the trimming, so a space that stood before a final dot goes too: "Ben ."
    // becomes "Ben".
    id.remove(u'.');
    qsizetype start = 0;
    qsizetype end = id.size();
    while (start < end && id[start] == u' ') ++start;
    while (end > start && id[end - 1] == u' ') --end;
    m_uniqueId = id.mid(start, end - start);
}

QString HeadersRestore::Section() const {
    return SettingsKeys::HeaderSection(m_grid ? m_grid->Name() : QString(), m_uniqueId);
}

void HeadersRestore::Restore() {
    if (!m_grid) return;
    // Putting the stored widths back is not a change by the user: nothing is written meanwhile.
    m_restoring = true;
    const QString section = Section();
    for (int column = 1; column <= m_grid->ColumnCount(); ++column) {
        // -1 means nothing is stored, so a stored 0 is still applied; 40000 is cut to 32767.
        const int32_t width = SettingsStore::GetNumber(m_appName, section, QString::number(column), -1);
        if (width > -1) m_grid->SetColumnWidth(column, std::min<int32_t>(width, INT16_MAX));
    }
    m_restoring = false;
}

void HeadersRestore::SaveWidth(int column, int width) {
    if (m_restoring) return;
    SettingsStore::SaveSetting(m_appName, Section(), QString::number(column), QString::number(width));
}

}  // namespace kyt
