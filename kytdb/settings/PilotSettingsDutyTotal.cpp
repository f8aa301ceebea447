#include "kytdb/settings/PilotSettingsDutyTotal.h"

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/regulation/TotalItemLimit.h"

namespace kytdb {

PilotSettingsDutyTotal::PilotSettingsDutyTotal() : m_maxHours(KytCommon::NewTotalItemLimit(0)) {}

void PilotSettingsDutyTotal::setMaxHours(std::shared_ptr<ITotalItemLimit> limit) {
    if (!limit) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing);
    m_maxHours = std::move(limit);
}

bool PilotSettingsDutyTotal::RemainingVisible() const {
    if (Days() <= 0) return false;
    const auto* fixed = dynamic_cast<const TotalItemLimit*>(m_maxHours.get());
    return !fixed || fixed->Value(nullptr, nullptr) > 0;
}

void PilotSettingsDutyTotal::Disable() {
    setDays(0);
    m_maxHours = KytCommon::NewTotalItemLimit(0);
}

}  // namespace kytdb
