#pragma once

#include <QString>
#include <cstdint>

// How the setup windows read the numbers typed into their cells and boxes, and how they store them into the
// whole-number settings.
namespace kyt::SetupNumbers {

// Blanks, tabs and line feeds are ignored wherever they stand; then the longest beginning that reads as a decimal
// number (sign, digits, decimal point, exponent) is the value, and a text without one reads as 0. A number too
// large for a double reads as an infinity, so that every range refuses it.
double Read(const QString& text);

// Rounded to a whole number, a half to the even neighbour (7.5 gives 8, 6.5 gives 6).
double Whole(double value);

// The text read and rounded for a 16-bit setting; outside the 16-bit range the library's "Overflow" error.
int16_t WholeSetting(const QString& text);

// The number as the setup grids show an accepted entry: its shortest form ("08" gives "8", "12.50" gives "12.5").
QString Shortest(double value);

}  // namespace kyt::SetupNumbers
