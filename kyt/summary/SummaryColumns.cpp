/*
 * Groups adjacent summary columns under shared headings and words the crew count.
 */
#include "kyt/summary/SummaryColumns.h"

namespace kyt::SummaryColumns {

std::vector<Heading> Headings(const std::vector<Item>& items) {
    std::vector<Heading> headings;
    std::optional<int> previousGroup;
    for (const Item& item : items) {
        // The empty optional equals no group, so the first column opens a heading and back() below
        // has one; groups 1, 1, 2, 1 give three headings.
        if (previousGroup != item.typeGroup) headings.push_back({item.description, {}});
        if (item.title) headings.back().subColumns.append(*item.title);
        previousGroup = item.typeGroup;
    }
    return headings;
}

QString CrewCountText(int count) {
    if (count == 0) return QStringLiteral("No crew members.");
    return QString::number(count) + QStringLiteral(" crew member") + (count > 1 ? QStringLiteral("s") : QString()) +
           u'.';
}

}  // namespace kyt::SummaryColumns
