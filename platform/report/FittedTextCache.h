#pragma once

#include <QCache>
#include <QFont>
#include <QMutex>
#include <QString>
#include <optional>

#include "platform/report/FittedText.h"

namespace kyt::platform {

// The texts set lately, each with its font and box: a report sets the same texts again when a page is laid out a
// second time, and many of its figures (times, dates, headings) recur from line to line. Bounded in memory: the
// texts set longest ago are forgotten first. Safe to use from several threads.
class FittedTextCache {
public:
    struct Key {
        QString text;
        QFont font;
        double width = 0.0;
        double height = 0.0;
        bool grows = false;

        bool operator==(const Key& other) const = default;
    };

    // The one the report layout uses.
    static FittedTextCache& Shared();

    explicit FittedTextCache(qsizetype maxBytes);

    std::optional<FittedText> Find(const Key& key);
    // Keeps the text with the one copy of its font the cache holds: the many texts set at one smaller font share
    // it, rather than each holding a font of its own that every later use of the text reads from afar.
    void Insert(const Key& key, FittedText& fitted);

private:
    QFont SharedFont(const QFont& font);

    QMutex m_mutex;
    QCache<Key, FittedText> m_texts;
    // The fonts of the texts kept, each once; a few per box that shrinks texts.
    QList<QFont> m_fonts;
};

size_t qHash(const FittedTextCache::Key& key, size_t seed = 0) noexcept;

}  // namespace kyt::platform
