#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The per-user settings store: application, section, key, text value. A section may name nested levels joined by
// "\" (or "/"). Kept in QSettings under the organisation "Kyt" and the application's name, one group per level.
namespace kyt::SettingsStore {

using KeyValue = QPair<QString, QString>;

// The stored text, or the default when the section or the key does not exist.
QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());

// The stored text read as a whole number (its leading decimal number, rounded; 0 for a text without one), or the
// default when nothing is stored.
int32_t GetNumber(const QString& appName, const QString& section, const QString& key, int32_t defaultValue);

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);

// Every key of the section with its value, in the order the keys were written; empty when there are none.
QList<KeyValue> GetAllSettings(const QString& appName, const QString& section);

// Removes the section with all its keys.
void DeleteSetting(const QString& appName, const QString& section);

// The section's levels as a QSettings group: "A\B\C" gives "A/B/C".
QString GroupOf(const QString& section);

}  // namespace kyt::SettingsStore
