#pragma once

#include <cstdint>

#include "kytdb/settings/PilotSettingsTotalDays.h"

namespace kytdb {

// A recency total: Required events are needed within Days days to stay current.
class PilotSettingsRequiredTotal : public PilotSettingsTotalDays<1> {
public:
    int16_t Required() const { return m_required; }
    // Below 1: library error 14 with the value as detail; the old value stays.
    void setRequired(int16_t value) {
        CheckTotalSettingValue(value, 1);
        m_required = value;
    }

protected:
    PilotSettingsRequiredTotal() = default;

private:
    int16_t m_required = 0;
};

}  // namespace kytdb
