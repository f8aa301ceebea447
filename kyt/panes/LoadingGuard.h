#pragma once

#include <cstdint>

namespace kyt {

// The loading depth of a pane: while it is above 0 the pane is filling its own inputs, and their change handlers
// neither mark the pane edited nor recompute anything. Begin and Finish nest.
class LoadingGuard {
public:
    void Begin() { ++m_depth; }
    // One Finish more than Begin raises the invalid-argument error "Finish loading called too many times".
    void Finish();
    bool Loading() const { return m_depth > 0; }

    // Loading for the life of the scope.
    class Scope {
    public:
        explicit Scope(LoadingGuard& guard) : m_guard(guard) { m_guard.Begin(); }
        ~Scope() { m_guard.Finish(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadingGuard& m_guard;
    };

private:
    int16_t m_depth = 0;
};

}  // namespace kyt
