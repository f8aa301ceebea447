#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace kytdb {

// The positions of a file's records by date: one sorted list of (date, position), by date and then position,
// rather than a tree with a node per date. Dates are compared exactly, as whole doubles; a NaN date equals no
// date, itself included, so it is left out and never found.
template <class Position>
class DateIndex {
public:
    struct Entry {
        double date;
        Position position;

        bool operator<(const Entry& other) const {
            return date < other.date || (date == other.date && position < other.position);
        }
    };

    // From the dates of positions 1 to count; `dateOf(position)` gives each.
    template <class DateOf>
    void Build(Position count, DateOf&& dateOf) {
        m_entries.clear();
        m_entries.reserve(static_cast<size_t>(count));
        for (Position position = 1; position <= count; ++position) {
            const double date = dateOf(position);
            if (!std::isnan(date)) m_entries.push_back({date, position});
        }
        // Records are mostly written day after day, so the file's order is often already the order by date.
        if (!std::is_sorted(m_entries.begin(), m_entries.end())) std::sort(m_entries.begin(), m_entries.end());
    }

    void Add(double date, Position position) {
        if (std::isnan(date)) return;
        const Entry entry{date, position};
        m_entries.insert(std::upper_bound(m_entries.begin(), m_entries.end(), entry), entry);
    }

    void Remove(double date, Position position) {
        if (std::isnan(date)) return;
        const Entry entry{date, position};
        const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), entry);
        if (found != m_entries.end() && found->position == position && found->date == date) m_entries.erase(found);
    }

    // The entries dated from `from` to `to`, both included, by date and then position; none when either is NaN
    // or `from` is after `to`.
    std::span<const Entry> Between(double from, double to) const {
        if (std::isnan(from) || std::isnan(to) || from > to) return {};
        const auto first =
            std::lower_bound(m_entries.begin(), m_entries.end(), Entry{from, std::numeric_limits<Position>::min()});
        const auto last = std::upper_bound(first, m_entries.end(), Entry{to, std::numeric_limits<Position>::max()});
        return {first, last};
    }
    std::span<const Entry> On(double date) const { return Between(date, date); }

private:
    std::vector<Entry> m_entries;
};

}  // namespace kytdb
