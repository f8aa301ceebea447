#pragma once

#include <cstdint>

namespace kytdb {

class PilotSettings;

// Raises library error 14 with the value itself as the detail when it is below the least value a total accepts.
void CheckTotalSettingValue(int16_t value, int16_t minimum);

// The look-back window of a total in days, the day itself included. Totals that count over "the last so many
// days" accept 0 (the total is off); recency totals need at least one day. A refused value is not stored.
template <int16_t kMinimumDays>
class PilotSettingsTotalDays {
public:
    int16_t Days() const { return m_days; }
    void setDays(int16_t value) {
        CheckTotalSettingValue(value, kMinimumDays);
        m_days = value;
    }

protected:
    PilotSettingsTotalDays() = default;

private:
    int16_t m_days = 0;
};

}  // namespace kytdb
