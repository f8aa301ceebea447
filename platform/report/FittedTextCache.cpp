#include "platform/report/FittedTextCache.h"

#include <QHashFunctions>
#include <QMutexLocker>
#include <utility>

#include "platform/report/TwipsFonts.h"

namespace kyt::platform {
namespace {

// What one text set costs besides its characters: the key and the lines, their shared data and the cache's links.
constexpr qsizetype kBytesPerText = 256;
// Enough for the distinct texts of a report of some hundreds of pages, small beside the pages it lays out.
constexpr qsizetype kSharedBytes = qsizetype{8} << 20;
// Fonts are few (a report's controls' fonts, at the sizes their texts shrink to): a list looked through is enough.
constexpr qsizetype kFontsKept = 64;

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

void FittedTextCache::Insert(const Key& key, FittedText& fitted) {
    const QMutexLocker lock(&m_mutex);
    fitted.font = SharedFont(fitted.font);
    m_texts.insert(key, new FittedText(fitted), Bytes(key, fitted));
}

QFont FittedTextCache::SharedFont(const QFont& font) {
    for (const QFont& kept : std::as_const(m_fonts)) {
        if (TwipsFonts::Alike(kept, font)) return kept;
    }
    if (m_fonts.size() >= kFontsKept) m_fonts.clear();
    m_fonts.append(font);
    return font;
}

size_t qHash(const FittedTextCache::Key& key, size_t seed) noexcept {
    return qHashMulti(seed, key.text, key.font, key.width, key.height, key.grows);
}

}  // namespace kyt::platform
