#pragma once

#include <QString>

namespace kyt {

// What an edit of one column of the regulation grids must hold, and the message that refuses one that does not.
class ColumnRule {
public:
    // Any text is taken.
    ColumnRule() = default;

    // A number from minimum (or above it, when the minimum itself is refused) up to maximum. The number must be
    // in range both as typed and as the whole number it will be stored as: "0.4" days is above 0 but is stored
    // as 0, which would switch the total off.
    static ColumnRule Range(double minimum, bool minimumAccepted, double maximum, const QString& message);
    // Above 0, at most 365: the look-back window of a total that must count at least one day.
    static ColumnRule Days(const QString& message);
    // 0 (the total is off) up to 365.
    static ColumnRule DaysOrNone(const QString& message);
    // Any text but the empty one; blanks count as text.
    static ColumnRule NotEmpty(const QString& message);

    bool Accepts(const QString& text) const;
    const QString& Message() const { return m_message; }

private:
    enum class Kind { Any, Number, NotEmpty };

    bool InRange(double value) const;

    Kind m_kind = Kind::Any;
    double m_minimum = 0.0;
    bool m_minimumAccepted = true;
    double m_maximum = 0.0;
    QString m_message;
};

}  // namespace kyt
