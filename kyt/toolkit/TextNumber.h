#pragma once

#include <QString>
#include <cstdint>

// How the program reads a number out of a text typed by the user or kept in the settings store: the longest
// beginning that reads as a decimal number counts, and a text without one reads as 0.
namespace kyt::TextNumber {

double Leading(const QString& text);

// The leading number rounded to a whole number, a half to the even neighbour, held within 32 bits.
int32_t Whole(const QString& text);

// The same held within 16 bits, as whole-number settings are.
int16_t Whole16(const QString& text);

// True when the whole text, less surrounding blanks, is one decimal number.
bool IsNumber(const QString& text);

}  // namespace kyt::TextNumber
