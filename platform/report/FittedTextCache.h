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
    void Insert(const Key& key, const FittedText& fitted);

private:
    QMutex m_mutex;
    QCache<Key, FittedText> m_texts;
};

size_t qHash(const FittedTextCache::Key& key, size_t seed = 0) noexcept;

}  // namespace kyt::platform
