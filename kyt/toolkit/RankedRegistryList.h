#pragma once

#include <QString>
#include <cstdint>

#include "kyt/toolkit/RegistryList.h"

namespace kyt {

// A recent-entry list in which every text carries a use count: the most used come first, and the list is cut to
// a maximum length. Kept below "Lists" in the settings store, each entry as a five-digit count, "_" and the text.
class RankedRegistryList {
public:
    // The sub-section's levels are joined by "\"; a maximum of -1 keeps every entry. Blank names give error 1.
    void Initialize(const QString& strRegistryAppName, const QString& strSubSection, int16_t intMaxItems);

    // Counts one use of the text; it is kept as the caller spelt it this time.
    void RankItem(const QString& strItem);
    // The text at a position (1 to Count), without its count.
    QString Item(int32_t intIndex) const;
    int16_t Count() const;
    void Clear();

    // The stored form of an entry, and its two parts read back.
    static QString Encode(int16_t count, const QString& text);
    static int16_t CountOf(const QString& stored);
    static QString TextOf(const QString& stored);

private:
    // Position (from 1) of the text, letter case ignored; 0 when absent.
    int32_t Find(const QString& text) const;
    void Trim();

    int16_t m_maxItems = -1;
    RegistryList m_list;
};

}  // namespace kyt
