#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "kyt/toolkit/SettingsStore.h"

namespace kyt {

// An ordered list of distinct texts kept in one section of the settings store: loaded when it is set up and
// written back whole, as keys "1" to "n", when it is released. Each text is also its own key (letter case ignored).
class RegistryList {
public:
    RegistryList() = default;
    RegistryList(const RegistryList&) = delete;
    RegistryList& operator=(const RegistryList&) = delete;
    // Writes the list back.
    ~RegistryList();

    // Keeps both names and loads the section. Either name blank: error 1 "Invalid registry keys".
    void Initialize(const QString& strRegistryAppName, const QString& strSection);

    // Inserts before the entry at that position (1 to Count); 0 or beyond the last entry appends. A text the list
    // already holds raises error 457.
    void Add(const QString& strData, int32_t intInsertIndex = 0);
    // By position (error 9 outside 1 to Count) or by text (error 9 when absent).
    QString Item(int32_t index) const;
    QString Item(const QString& key) const;
    void Delete(int32_t index);
    void Delete(const QString& key);
    int16_t Count() const;
    void Clear();
    // An entry with that text as its key.
    bool Exists(const QString& strValue) const;
    // An entry equal to the text, letter case ignored.
    bool DataExists(const QString& strData) const;

private:
    bool NamesSet() const;
    qsizetype PositionOf(const QString& key) const;
    void Load();
    void WriteBack() noexcept;
    // The stored section holds the list as it is, "1" to "n".
    bool IsStored(const QList<SettingsStore::KeyValue>& stored) const;

    QString m_appName;
    QString m_section;
    QStringList m_items;
};

}  // namespace kyt
