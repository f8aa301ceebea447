#pragma once

// The library's lower layers reach the higher ones only through what is installed here: the rule-set factory,
// the day store behind PilotHours.Save, and the maker of crew views and the reader of their names.
namespace kytdb::LibraryServices {

// Installs the built-in services where none is installed: one already installed (a test's stand-in) is kept.
void Install();

}  // namespace kytdb::LibraryServices
