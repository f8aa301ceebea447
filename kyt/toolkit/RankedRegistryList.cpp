/*
 * Keeps texts roughly in order of use on top of a RegistryList, which does the loading and saving;
 * count and text travel together as one stored string. RankItem finds the text, takes its entry
 * out, raises the count and puts it back further up, then Trim cuts the end.
 */
#include "kyt/toolkit/RankedRegistryList.h"

#include <limits>

#include "kyt/toolkit/TextNumber.h"

namespace kyt {
namespace {

constexpr int kCountDigits = 5;

}  // namespace

void RankedRegistryList::Initialize(const QString& strRegistryAppName, const QString& strSubSection,
                                    int16_t intMaxItems) {
    m_maxItems = intMaxItems;
    m_list.Initialize(strRegistryAppName, QStringLiteral("Lists\\") + strSubSection);
}

// Count 7 and text "abc" give "00007_abc". The text is joined on after arg, so a "%1" inside it is
// left alone.
QString RankedRegistryList::Encode(int16_t count, const QString& text) {
    return QStringLiteral("%1_").arg(count, kCountDigits, 10, QChar(u'0')) + text;
}

int16_t RankedRegistryList::CountOf(const QString& stored) {
    return TextNumber::Whole16(stored.left(kCountDigits));
}

QString RankedRegistryList::TextOf(const QString& stored) {
    // Skips the five digits and the "_"; later underscores belong to the text.
    return stored.mid(kCountDigits + 1);
}

int32_t RankedRegistryList::Find(const QString& text) const {
    for (int32_t i = 1; i <= m_list.Count(); ++i) {
        if (TextOf(m_list.Item(i)).compare(text, Qt::CaseInsensitive) == 0) return i;
    }
    return 0;
}

void RankedRegistryList::RankItem(const QString& strItem) {
    const int32_t found = Find(strItem);
    if (found == 0) {
        // A new text goes in ahead of the current last entry (or alone into an empty list).
        m_list.Add(Encode(0, strItem), m_list.Count());
        // With 3 entries and a maximum of 3, the newcomer takes position 3 and the old last entry,
        // now fourth, is cut. Appended at the end, the newcomer itself would go.
        Trim();
        return;
    }
    const int16_t oldCount = CountOf(m_list.Item(found));
    // The count stays within 16 bits; past that it keeps its place at the top.
    const int16_t count = oldCount == std::numeric_limits<int16_t>::max() ? oldCount : oldCount + 1;
    // Taken out first: at the highest count the new entry equals the old one, and Add would refuse
    // it with error 457.
    m_list.Delete(found);
    const QString entry = Encode(count, strItem);
    if (m_list.Count() == 0) {
        m_list.Add(entry, 0);
        return;
    }
    const int32_t n = m_list.Count();
    // Equal counts are passed, so among 5, 3 and 1 a new 3 lands at position 3, behind the older
    // 3.
    int32_t position = 1;
    while (position < n && count <= CountOf(m_list.Item(position))) ++position;
    m_list.Add(entry, position);
    Trim();
}

void RankedRegistryList::Trim() {
    // A negative maximum means no limit; 0 empties the list.
    if (m_maxItems < 0) return;
    while (m_list.Count() > m_maxItems) m_list.Delete(m_list.Count());
}

QString RankedRegistryList::Item(int32_t intIndex) const {
    return TextOf(m_list.Item(intIndex));
}

int16_t RankedRegistryList::Count() const {
    return m_list.Count();
}

void RankedRegistryList::Clear() {
    m_list.Clear();
}

}  // namespace kyt
