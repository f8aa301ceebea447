#include "kytdb/settings/CrewGroupMembers.h"

#include "kytdb/folder/DataFolder.h"
#include "kytdb/settings/CrewGroup.h"
#include "kytdb/settings/CrewViews.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsMapping.h"

namespace kytdb {

void CrewGroupMembers::Init(const CrewGroup& objGroup) {
    auto members = std::make_shared<Collection<Pilot>>();
    const int16_t count = Data::GetPilotCount();
    for (int16_t position = 1; position <= count; ++position) {
        const QString name = Data::GetPilotNameAt(position);
        if (Data::GetPilotSettings(name)->CrewGroup()->MemberOf(&objGroup)) members->Add(CrewViews::Make(name), name);
    }
    m_members = std::move(members);
}

}  // namespace kytdb
