#include "kytdb/core/Encrypt.h"

#include <QByteArray>

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/Windows1252.h"

namespace kytdb {

QString Encrypt::EncryptText(const QString& text) const {
    if (m_encrypting) {
        ErrorDescriptions::RaiseError(KytErrorCode::Deprecated, QStringLiteral("Encrypting is no longer unsupported"));
    }
    if (text.isEmpty()) return QString();
    if (m_key.isEmpty()) ErrorDescriptions::RaiseInvalidCall();

    // The shift works on the code page's byte values, the key repeating from its start.
    const QByteArray key = Windows1252::Encode(m_key);
    QByteArray bytes = Windows1252::Encode(text);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto code = static_cast<uint8_t>(bytes[i]);
        const auto shift = static_cast<uint8_t>(key[i % key.size()]);
        bytes[i] = static_cast<char>(static_cast<uint8_t>(code - shift));
    }
    return Windows1252::Decode(bytes);
}

}  // namespace kytdb
