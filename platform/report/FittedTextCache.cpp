#include "platform/report/FittedTextCache.h"

#include <QHashFunctions>
#include <QMutexLocker>

namespace kyt::platform {
namespace {

// What one text set costs besides its characters: the key and the lines, their shared data and the cache's links.
constexpr qsizetype kBytesPerText = 256;
// Enough for the distinct texts of a report of some hundreds of pages, small beside the pages it lays out.
constexpr qsizetype kSharedBytes = qsizetype{8} << 20;

qsizetype Bytes(const FittedTextCache::Key& key, const FittedText& fitted) {
    qsizetype characters = key.text.size();
    for (const QString& line : fitted.lines) characters += line.size();
    return kBytesPerText + characters * static_cast<qsizetype>(sizeof(QChar));
}

}  // namespace

FittedTextCache& FittedTextCache::Shared() {
    static FittedTextCache cache(kSharedBytes);
    return cache;
}

FittedTextCache::FittedTextCache(qsizetype maxBytes) : m_texts(maxBytes) {}

std::optional<FittedText> FittedTextCache::Find(const Key& key) {
    const QMutexLocker lock(&m_mutex);
    const FittedText* fitted = m_texts.object(key);
    if (!fitted) return std::nullopt;
    return *fitted;
}

void FittedTextCache::Insert(const Key& key, const FittedText& fitted) {
    const QMutexLocker lock(&m_mutex);
    m_texts.insert(key, new FittedText(fitted), Bytes(key, fitted));
}

size_t qHash(const FittedTextCache::Key& key, size_t seed) noexcept {
    return qHashMulti(seed, key.text, key.font, key.width, key.height, key.grows);
}

}  // namespace kyt::platform
