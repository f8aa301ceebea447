#pragma once

#include <QString>
#include <memory>

#include "kytdb/settings/CrewGroupType.h"

namespace kytdb {

class CrewGroupMembers;

// One of the fixed crew groups, as a crew member's settings name it and notifications address it.
class CrewGroup {
public:
    QString Name() const { return m_name; }
    // The name for one member ("Pilot" for "Pilots").
    QString NameSingular() const;
    // "All Pilots"; the Everyone group is just "Everyone".
    QString CollectiveDescription() const;
    CrewGroupType TheType() const { return m_type; }
    // A new snapshot of the crew members in this group, read from their settings now.
    std::shared_ptr<CrewGroupMembers> Members() const;
    // True when the other group has this group's type or is Everyone; false for null.
    bool MemberOf(const CrewGroup* objOther) const;
    bool MemberOf(const std::shared_ptr<CrewGroup>& objOther) const { return MemberOf(objOther.get()); }

    // Library-internal.
    void Init(CrewGroupType eType, const QString& strName);

private:
    CrewGroupType m_type = dbCrewGroupPilots;
    QString m_name;
};

}  // namespace kytdb
