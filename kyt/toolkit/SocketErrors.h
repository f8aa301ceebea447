#pragma once

#include <QString>
#include <cstdint>

// The texts of a mail connection's socket error codes.
namespace kyt::SocketErrors {

// The code's text; "Error " and the number for a code without one.
QString SocketErrorText(int32_t code);

}  // namespace kyt::SocketErrors
