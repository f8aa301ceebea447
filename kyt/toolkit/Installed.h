#pragma once

#include <memory>
#include <utility>

namespace kyt {

// The one object of a kind that the program puts in force and that tests (or a later part of the program)
// replace: the installed one, else a default made on first use.
template <typename T>
class Installed {
public:
    template <typename Default>
    T& Get() {
        if (!m_object) m_object = std::make_shared<Default>();
        return *m_object;
    }
    // nullptr goes back to the default, made afresh when next asked for.
    void Set(std::shared_ptr<T> object) { m_object = std::move(object); }

private:
    std::shared_ptr<T> m_object;
};

}  // namespace kyt
