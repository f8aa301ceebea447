#include "kytdb/core/FixedText.h"

#include "kytdb/core/Windows1252.h"

namespace kytdb {

QString FixedText::Text() const {
    qsizetype end = m_raw.size();
    while (end > 0 && (m_raw[end - 1] == ' ' || m_raw[end - 1] == '\0')) --end;
    return Windows1252::Decode(m_raw.left(end));
}

QString FixedText::Untrimmed() const {
    return Windows1252::Decode(m_raw);
}

void FixedText::SetText(const QString& text) {
    QByteArray bytes = Windows1252::Encode(text.left(Width()));
    bytes.append(QByteArray(Width() - bytes.size(), ' '));
    m_raw = bytes;
}

}  // namespace kytdb
