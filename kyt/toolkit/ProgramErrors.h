#pragma once

#include <QString>

// The program catches the library's one exception type; the program's own failures use it too.
#include "kytdb/core/KytError.h"

// The numbered errors that the program's own classes raise.
namespace kyt::ProgramErrors {

using kytdb::KytError;

// A window class used wrongly: error number 1 with a fixed text of its own.
[[noreturn]] void RaiseMisuse(const QString& text);

// The library's invalid-argument error (code 14): "Invalid argument " followed by the detail.
[[noreturn]] void RaiseInvalidArgument(const QString& detail);

// Run-time error 9, "Subscript out of range".
[[noreturn]] void RaiseSubscriptOutOfRange();

// A key that a list already holds (run-time error 457).
[[noreturn]] void RaiseKeyExists();

}  // namespace kyt::ProgramErrors
