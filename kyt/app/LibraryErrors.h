#pragma once

#include <exception>
#include <functional>

// How a window's handler of the user's input meets the library's errors: shown to the user as a message with the
// error icon, and no further, since nothing above a Qt handler could catch them.
namespace kyt::LibraryErrors {

// Runs the handler; false when it raised a library error, which was shown.
bool Run(const std::function<void()>& handler);

// Shows an error with the error icon: a library error (or the program's own) by its description, any other by its
// text.
void Show(const std::exception& error);

}  // namespace kyt::LibraryErrors
