/*
 * Builds the rules through named factories and tests a cell's text against them. Days and
 * DaysOrNone are both Range with the same maximum and differ only in whether 0 passes.
 */
#include "kyt/setup/ColumnRule.h"

#include "kyt/setup/SetupNumbers.h"

namespace kyt {
namespace {

constexpr double kMaximumDays = 365.0;

}  // namespace

// The limits are taken as given: a minimum above the maximum makes a rule that refuses every
// number.
ColumnRule ColumnRule::Range(double minimum, bool minimumAccepted, double maximum, const QString& message) {
    ColumnRule rule;
    rule.m_kind = Kind::Number;
    rule.m_minimum = minimum;
    rule.m_minimumAccepted = minimumAccepted;
    rule.m_maximum = maximum;
    rule.m_message = message;
    return rule;
}

ColumnRule ColumnRule::Days(const QString& message) {
    return Range(0.0, false, kMaximumDays, message);
}

ColumnRule ColumnRule::DaysOrNone(const QString& message) {
    return Range(0.0, true, kMaximumDays, message);
}

ColumnRule ColumnRule::NotEmpty(const QString& message) {
    ColumnRule rule;
    rule.m_kind = Kind::NotEmpty;
    rule.m_message = message;
    return rule;
}

bool ColumnRule::Accepts(const QString& text) const {
    switch (m_kind) {
        case Kind::Any:
            return true;
        case Kind::NotEmpty:
            return !text.isEmpty();
        case Kind::Number: {
            const double value = SetupNumbers::Read(text);
            return InRange(value) && InRange(SetupNumbers::Whole(value));
        }
    }
    return true;
}

// The maximum itself is always in range, the minimum only when accepted: 365 passes both day
// rules, while 0 passes DaysOrNone and fails Days.
bool ColumnRule::InRange(double value) const {
    const bool aboveMinimum = m_minimumAccepted ? value >= m_minimum : value > m_minimum;
    return aboveMinimum && value <= m_maximum;
}

}  // namespace kyt
