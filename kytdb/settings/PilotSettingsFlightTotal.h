#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "kytdb/core/LongToBitTransformer.h"
#include "kytdb/settings/PilotSettingsTotalDays.h"

namespace kytdb {

class ITotalItemLimit;

// The flight time of the last Days days with its maximum, a window that a run of days of rest may start afresh,
// and which of its settings the setup window lets the user change. Flight totals only ever hold plain maximums.
class PilotSettingsFlightTotal : public PilotSettingsTotalDays<0> {
public:
    // Null until first set.
    const std::shared_ptr<ITotalItemLimit>& MaxHours() const { return m_maxHours; }
    // Null: library error 9; the old limit stays. The object itself is kept, not a copy.
    void setMaxHours(std::shared_ptr<ITotalItemLimit> limit);
    QString Information() const { return m_information; }
    void setInformation(const QString& value) { m_information = value; }
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool value) { m_enabled = value; }
    bool CompletedVisible() const { return Days() > 0 && m_enabled; }
    bool RemainingVisible() const;
    // 0 keeps a plain rolling window; n > 0 starts the window afresh after n consecutive days without duty.
    int16_t DaysResetOnConsecutiveDaysRest() const { return m_daysReset; }
    void setDaysResetOnConsecutiveDaysRest(int16_t value) { m_daysReset = value; }
    // Sets all four user-editable flags.
    void setIsUserEditable(bool value);
    bool EnabledIsUserEditable() const { return m_flags.Bit(kEnabledFlag); }
    void setEnabledIsUserEditable(bool value) { m_flags.setBit(kEnabledFlag, value); }
    bool DaysIsUserEditable() const { return m_flags.Bit(kDaysFlag); }
    // Days 0, a plain maximum of 0, no reset, not enabled.
    void Disable();
    bool MaxHoursIsUserEditable() const { return m_flags.Bit(kMaxHoursFlag); }
    bool DaysResetOnConsecutiveDaysRestIsUserEditable() const { return m_flags.Bit(kDaysResetFlag); }

    // Library-internal: the flags packed as the settings file keeps them; bits beyond the four are kept as loaded.
    int32_t UserEditableFlags() const { return m_flags.LongValue(); }
    void setUserEditableFlags(int32_t value) { m_flags.setLongValue(value); }
    void setDaysIsUserEditable(bool value) { m_flags.setBit(kDaysFlag, value); }
    void setMaxHoursIsUserEditable(bool value) { m_flags.setBit(kMaxHoursFlag, value); }
    void setDaysResetOnConsecutiveDaysRestIsUserEditable(bool value) { m_flags.setBit(kDaysResetFlag, value); }

private:
    friend class PilotSettings;
    PilotSettingsFlightTotal() = default;

    // Bit numbers of the packed flags (values 1, 2, 4 and 8).
    static constexpr int16_t kEnabledFlag = 1;
    static constexpr int16_t kDaysFlag = 2;
    static constexpr int16_t kMaxHoursFlag = 3;
    static constexpr int16_t kDaysResetFlag = 4;

    std::shared_ptr<ITotalItemLimit> m_maxHours;
    QString m_information;
    bool m_enabled = false;
    int16_t m_daysReset = 0;
    LongToBitTransformer m_flags;
};

}  // namespace kytdb
