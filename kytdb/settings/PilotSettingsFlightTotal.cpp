#include "kytdb/settings/PilotSettingsFlightTotal.h"

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/regulation/TotalItemLimit.h"

namespace kytdb {

void PilotSettingsFlightTotal::setMaxHours(std::shared_ptr<ITotalItemLimit> limit) {
    if (!limit) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing);
    m_maxHours = std::move(limit);
}

// The limit is asked with no day only once the total shows at all, so a hidden total never asks its limit.
bool PilotSettingsFlightTotal::RemainingVisible() const {
    if (!m_maxHours || !CompletedVisible()) return false;
    return m_maxHours->Value(nullptr, nullptr) > 0;
}

void PilotSettingsFlightTotal::setIsUserEditable(bool value) {
    setEnabledIsUserEditable(value);
    setDaysIsUserEditable(value);
    setMaxHoursIsUserEditable(value);
    setDaysResetOnConsecutiveDaysRestIsUserEditable(value);
}

void PilotSettingsFlightTotal::Disable() {
    setDays(0);
    m_maxHours = KytCommon::NewTotalItemLimit(0);
    m_daysReset = 0;
    m_enabled = false;
}

}  // namespace kytdb
