#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "kytdb/settings/CrewGroup.h"

namespace kytdb {

// The four crew groups in their fixed order: Everyone, Pilots, Crew, Engineers. Each object has its own groups.
class CrewGroups {
public:
    CrewGroups();

    // By name without regard to case, or by type; a group that does not exist raises "Subscript out of range".
    const std::shared_ptr<CrewGroup>& Item(const QString& strName) const;
    const std::shared_ptr<CrewGroup>& Item(int32_t eType) const;
    // A value that is neither a name nor a whole number (a fraction, a truth value) names no group: library
    // error 4, rather than being cut to a whole number that might name one.
    template <class T>
    requires std::is_floating_point_v<T> || std::is_same_v<T, bool>
    const std::shared_ptr<CrewGroup>& Item(T) const { RefuseDataType(); }
    bool Exists(const QString& strName) const;
    int16_t Count() const { return static_cast<int16_t>(m_groups.size()); }
    // The Everyone group.
    const std::shared_ptr<CrewGroup>& Default() const { return m_groups.front(); }
    auto begin() const { return m_groups.cbegin(); }
    auto end() const { return m_groups.cend(); }

    // Library-internal: the position (1 to 4) of the group of a type, 0 when no group has it.
    int16_t IndexOfType(int32_t eType) const;

private:
    [[noreturn]] static void RefuseDataType();
    int16_t IndexOfName(const QString& strName) const;
    const std::shared_ptr<CrewGroup>& At(int16_t position) const;

    std::array<std::shared_ptr<CrewGroup>, 4> m_groups;
};

}  // namespace kytdb
