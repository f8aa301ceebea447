#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// How the crew summary lays out its headings over the summary columns, and how it counts its rows.
namespace kyt::SummaryColumns {

// One summary column as the headings see it.
struct Item {
    int typeGroup = 0;             // the type group of its setup
    QString description;           // the catalogue name of its type
    std::optional<QString> title;  // its heading for the crew shown; none for the columns without one
};

// One top-level heading: the columns of a run of one type group. Its titled columns stand under it as
// sub-columns; a heading without sub-columns holds its one untitled column itself.
struct Heading {
    QString caption;
    QStringList subColumns;
    friend bool operator==(const Heading&, const Heading&) = default;
};

// One heading per run of adjacent columns of one type group, in column order: columns of one group that are not
// next to each other get headings of their own.
std::vector<Heading> Headings(const std::vector<Item>& items);

// "0 crew member.", "1 crew member.", "2 crew members.".
QString CrewCountText(int count);

}  // namespace kyt::SummaryColumns
