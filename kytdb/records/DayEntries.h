#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "kytdb/records/DayRecord.h"

namespace kytdb {

// A run of a day index's entries by date, each the date and record number of one record, handed out by value:
// where the records already lie in date order, as a day file written day after day does, the index keeps no list of
// its own and an entry is read from its record. Valid until the records or the index change.
class DayEntries {
public:
    struct Entry {
        int32_t day;
        int32_t position;  // record number, from 1

        auto operator<=>(const Entry&) const = default;
    };

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Entry;

        Iterator() = default;
        Iterator(const DayRecords* records, const int16_t* order, size_t at)
            : m_records(records), m_order(order), m_at(at) {}
        Entry operator*() const { return At(m_records, m_order, m_at); }
        Iterator& operator++() {
            ++m_at;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++m_at;
            return before;
        }
        bool operator==(const Iterator& other) const { return m_at == other.m_at; }

    private:
        const DayRecords* m_records = nullptr;
        const int16_t* m_order = nullptr;
        size_t m_at = 0;
    };

    DayEntries() = default;
    // The entries from `offset` on, `count` of them, of records whose order by date is `order` (record numbers), or
    // the records' own order when `order` is null.
    DayEntries(const DayRecords* records, const int16_t* order, size_t offset, size_t count)
        : m_records(records), m_order(order), m_offset(offset), m_count(count) {}

    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    Entry operator[](size_t index) const { return At(m_records, m_order, m_offset + index); }
    Entry front() const { return (*this)[0]; }
    Entry back() const { return (*this)[m_count - 1]; }
    Iterator begin() const { return {m_records, m_order, m_offset}; }
    Iterator end() const { return {m_records, m_order, m_offset + m_count}; }

    // Where the run begins among all the index's entries.
    size_t Offset() const { return m_offset; }
    DayEntries subspan(size_t offset, size_t count) const {
        return DayEntries(m_records, m_order, m_offset + offset, count);
    }

private:
    static Entry At(const DayRecords* records, const int16_t* order, size_t at) {
        const int32_t position = order ? order[at] : static_cast<int32_t>(at + 1);
        return {(*records)[static_cast<size_t>(position - 1)].DayNumber, position};
    }

    const DayRecords* m_records = nullptr;
    const int16_t* m_order = nullptr;
    size_t m_offset = 0;
    size_t m_count = 0;
};

}  // namespace kytdb
