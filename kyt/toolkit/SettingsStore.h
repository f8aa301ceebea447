#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The per-user settings store: application, section, key, text value. A section may name nested levels joined by
// "\" (or "/"). Kept in QSettings under the organisation "Kyt" and the application's name, one group per level.
// The store of each application is read once and kept open: a value written is what the next read gives at once, and
// the file is rewritten only for a value that changed, once for all the changes made before the event loop next
// turns (a window's opening writes its placements and column widths in one rewrite, not one a value), and at the
// latest when the application object ends.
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

// Writes what changed now; the open stores stay open.
void Flush();
// Writes what changed and lets the open stores go: the next access reads the file as it then stands (a test that
// points the store at another folder).
void Close();

// The section's levels as a QSettings group: "A\B\C" gives "A/B/C".
QString GroupOf(const QString& section);

}  // namespace kyt::SettingsStore
