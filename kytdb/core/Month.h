#pragma once

#include <QString>
#include <cstdint>
#include <memory>

namespace kytdb {

// A calendar month of a year, with its neighbours, its first and last dates, its length and its name.
class Month {
public:
    // Raises "Invalid year: " with the value (number 1) for a negative year; a year once set stays known.
    void setYear(int16_t year);
    // -1 while the year is unknown.
    int16_t Year() const { return m_year; }

    // The month before and after; January and December step the year. They are built through the setters, so a
    // month whose year is unknown or whose index was never set raises the setter's error.
    std::shared_ptr<Month> PreviousMonth() const;
    std::shared_ptr<Month> NextMonth() const;

    // Raises "Invalid month: " with the value (number 1) outside 1 to 12.
    void setIndex(int16_t index);
    // 0 until set.
    int16_t Index() const { return m_index; }

    // Whether an OLE date falls in this month.
    bool Contains(double date) const;

    // Month names of the user's locale; the empty text for a month never set.
    QString NameAbbreviated() const;
    QString Name() const;

    // OLE dates of the first and the last day of the month.
    double FirstDate() const;
    double LastDate() const;

    // Months from the other month to this one, in checked 16-bit arithmetic (an unknown year counts as -1).
    int16_t Difference(const Month& other) const;

    int16_t Days() const;

    // The name, a blank and the year ("March 2019"; "March -1" while the year is unknown).
    QString toString() const;

private:
    // The month `step` (1 or -1) away.
    std::shared_ptr<Month> Neighbour(int16_t step) const;
    // Contains, the dates and Days all need a known year and a month.
    void CheckKnown() const;
    double DateOfDay(int day) const;

    int16_t m_index = 0;
    int16_t m_year = -1;
};

}  // namespace kytdb
