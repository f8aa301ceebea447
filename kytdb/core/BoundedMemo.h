#pragma once

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace kytdb {

// Answers worked out once and kept, for questions that every save or write asks again: safe from several threads,
// and let go whole when it holds `maxKept` (the keys of fresh working folders and the like would otherwise grow it).
// An answer is made outside the lock; two threads making the same one at once both keep what they made.
template <class Key, class Value>
class BoundedMemo {
public:
    explicit BoundedMemo(qsizetype maxKept) : m_maxKept(maxKept) {}

    template <class Make>
    Value Get(const Key& key, Make make) {
        {
            const QMutexLocker locker(&m_mutex);
            if (const auto found = m_kept.constFind(key); found != m_kept.constEnd()) return *found;
        }
        Value value = make();
        const QMutexLocker locker(&m_mutex);
        if (m_kept.size() >= m_maxKept) m_kept.clear();
        m_kept.insert(key, value);
        return value;
    }

private:
    const qsizetype m_maxKept;
    QMutex m_mutex;
    QHash<Key, Value> m_kept;
};

}  // namespace kytdb
