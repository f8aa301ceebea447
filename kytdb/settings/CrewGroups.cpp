#include "kytdb/settings/CrewGroups.h"

#include "kytdb/core/ErrorDescriptions.h"

namespace kytdb {
namespace {

struct GroupDefinition {
    CrewGroupType type;
    const char* name;
};

constexpr std::array<GroupDefinition, 4> kGroups{{
    {dbCrewGroupAll, "Everyone"},
    {dbCrewGroupPilots, "Pilots"},
    {dbCrewGroupCrew, "Crew"},
    {dbCrewGroupEngineers, "Engineers"},
}};

}  // namespace

CrewGroups::CrewGroups() {
    for (size_t i = 0; i < kGroups.size(); ++i) {
        m_groups[i] = std::make_shared<CrewGroup>();
        m_groups[i]->Init(kGroups[i].type, QString::fromLatin1(kGroups[i].name));
    }
}

const std::shared_ptr<CrewGroup>& CrewGroups::Item(const QString& strName) const {
    return At(IndexOfName(strName));
}

const std::shared_ptr<CrewGroup>& CrewGroups::Item(int32_t eType) const {
    return At(IndexOfType(eType));
}

void CrewGroups::RefuseDataType() {
    ErrorDescriptions::RaiseError(KytErrorCode::InvalidDataType);
}

bool CrewGroups::Exists(const QString& strName) const {
    return IndexOfName(strName) != 0;
}

int16_t CrewGroups::IndexOfType(int32_t eType) const {
    for (size_t i = 0; i < m_groups.size(); ++i) {
        if (m_groups[i]->TheType() == eType) return static_cast<int16_t>(i + 1);
    }
    return 0;
}

int16_t CrewGroups::IndexOfName(const QString& strName) const {
    for (size_t i = 0; i < m_groups.size(); ++i) {
        if (m_groups[i]->Name().compare(strName, Qt::CaseInsensitive) == 0) return static_cast<int16_t>(i + 1);
    }
    return 0;
}

const std::shared_ptr<CrewGroup>& CrewGroups::At(int16_t position) const {
    if (position < 1 || position > Count()) ErrorDescriptions::RaiseSubscriptOutOfRange();
    return m_groups[static_cast<size_t>(position - 1)];
}

}  // namespace kytdb
