#pragma once

// The system clock in UTC, for the time stamps of saved records.
namespace kytdb::DateTimeExtensions {

// The current UTC date and time as an OLE date, to the whole second (milliseconds are dropped).
double NowUtc();

}  // namespace kytdb::DateTimeExtensions
