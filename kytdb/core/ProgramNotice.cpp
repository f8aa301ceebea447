/*
 * Passes notices to the one installed hook and remembers, under the same mutex, which keys were
 * said.
 */
#include "kytdb/core/ProgramNotice.h"

#include <utility>

namespace kytdb {

void ProgramNotice::Install(Hook hook) {
    std::lock_guard lock(m_mutex);
    m_hook = std::move(hook);
    m_said.clear();
}

void ProgramNotice::Say(const QString& text) const {
    Hook hook;
    {
        std::lock_guard lock(m_mutex);
        hook = m_hook;
    }
    if (hook) hook(text);
}

void ProgramNotice::SayOnce(const QString& key, const std::function<QString()>& text) {
    Hook hook;
    {
        std::lock_guard lock(m_mutex);
        if (!m_hook || m_said.contains(key)) return;
        // Marked under the same lock as the check, so two threads with one key cannot both say it.
        m_said.insert(key);
        hook = m_hook;
    }
    hook(text());
}

}  // namespace kytdb
