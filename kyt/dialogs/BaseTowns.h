#pragma once

#include <QString>
#include <array>

// The towns that the base location control offers, each with the coordinates of its centre, so that a crew member
// based there need not look them up.
namespace kyt::BaseTowns {

// One town: latitude and longitude in decimal degrees, south and west negative.
struct TownRecord {
    QString Name;
    double Latitude = 0.0;
    double Longitude = 0.0;
};

constexpr int kCount = 92;

// In the order the list shows them; the list is never sorted.
const std::array<TownRecord, kCount>& Towns();

}  // namespace kyt::BaseTowns
