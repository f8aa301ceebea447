/*
 * Looks a socket error code up in a small fixed table and gives its English text.
 */
#include "kyt/toolkit/SocketErrors.h"

namespace kyt::SocketErrors {

QString SocketErrorText(int32_t code) {
    static constexpr struct {
        int32_t code;
        const char* text;
    } kTexts[] = {
        {10049, "Address not available."}, {10050, "Net down."},
        {10051, "Net unreachable."},       {10060, "Timeout."},
        {10091, "System not ready."},      {10092, "Version not supported."},
        {11001, "Host not found."},        {11002, "Invalid socket."},
        {11003, "Authentication failed."},
    };
    for (const auto& entry : kTexts) {
        if (entry.code == code) return QString::fromLatin1(entry.text);
    }
    // A code outside the table keeps its number in the message: 10061 gives "Error 10061".
    return QStringLiteral("Error ") + QString::number(code);
}

}  // namespace kyt::SocketErrors
