#pragma once

#include <QString>
#include <exception>
#include <functional>

// How a window's handler of the user's input meets the library's errors: shown to the user as a message with the
// error icon, and no further, since nothing above a Qt handler could catch them.
namespace kyt::LibraryErrors {

// Runs the handler; false when it raised a library error, which was shown.
bool Run(const std::function<void()>& handler);

// Shows an error with the error icon, told as Text tells it.
void Show(const std::exception& error);

// What an error tells the user: a library error (or the program's own) its description, any other its text. A write
// the library refused because this program only views the data folder tells that reason alone: the write error's
// advice to check the file's permissions would send the user to the wrong place first.
QString Text(const std::exception& error);

}  // namespace kyt::LibraryErrors
