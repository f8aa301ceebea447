#pragma once

#include <memory>

#include "kytdb/settings/PilotSettingsTotalDays.h"

namespace kytdb {

class ITotalItemLimit;

// The duty hours of the last Days days and their maximum. The maximum is never null: a plain number, or a rule
// that works the maximum out for each day (and then cannot be asked without one).
class PilotSettingsDutyTotal : public PilotSettingsTotalDays<0> {
public:
    const std::shared_ptr<ITotalItemLimit>& MaxHours() const { return m_maxHours; }
    // Null: library error 9; the old limit stays. The object itself is kept, not a copy.
    void setMaxHours(std::shared_ptr<ITotalItemLimit> limit);
    bool CompletedVisible() const { return Days() > 0; }
    // A rule-based maximum always shows, without being asked for a value; a plain one only when above 0.
    bool RemainingVisible() const;
    // Days 0 and a plain maximum of 0.
    void Disable();

private:
    friend class PilotSettings;
    PilotSettingsDutyTotal();

    std::shared_ptr<ITotalItemLimit> m_maxHours;
};

}  // namespace kytdb
