#include "kytdb/settings/CrewGroup.h"

#include "kytdb/settings/CrewGroupMembers.h"
#include "kytdb/settings/PilotSettingsMapping.h"

namespace kytdb {

QString CrewGroup::NameSingular() const {
    return Data::GetSingular(m_name);
}

QString CrewGroup::CollectiveDescription() const {
    return m_type == dbCrewGroupAll ? m_name : QStringLiteral("All ") + m_name;
}

std::shared_ptr<CrewGroupMembers> CrewGroup::Members() const {
    auto members = std::make_shared<CrewGroupMembers>();
    members->Init(*this);
    return members;
}

bool CrewGroup::MemberOf(const CrewGroup* objOther) const {
    return objOther && (objOther->m_type == m_type || objOther->m_type == dbCrewGroupAll);
}

void CrewGroup::Init(CrewGroupType eType, const QString& strName) {
    m_type = eType;
    m_name = strName;
}

}  // namespace kytdb
