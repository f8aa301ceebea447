#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kytdb {

// Prefix sums over rows of whole numbers, one sum per column, answered with two reads whatever the length: the
// rows are cut into blocks of kBlock, each row holds the sums of its block up to and including itself, and each
// block the sums of every block before it. A changed value costs at most the rest of its block and one addition
// per later block (a few hundred at most for a crew member's days); a row added at the end costs O(1). A row's
// columns lie side by side, so that sums of several columns up to one row share its cache lines.
class RunningSums {
public:
    static constexpr size_t kBlock = 64;

    RunningSums() = default;
    // `values` holds the rows one after the other, `columns` values each.
    RunningSums(size_t columns, std::span<const int64_t> values);

    size_t Rows() const { return m_columns == 0 ? 0 : m_inBlock.size() / m_columns; }

    // The column's sum over the first `count` rows.
    int64_t Prefix(size_t count, size_t column) const {
        if (count == 0) return 0;
        const size_t last = count - 1;
        return m_beforeBlock[last / kBlock * m_columns + column] + m_inBlock[last * m_columns + column];
    }
    // The column's value in the row at `index`, from 0.
    int64_t Value(size_t index, size_t column) const {
        const size_t at = index * m_columns + column;
        if (index % kBlock == 0) return m_inBlock[at];
        return m_inBlock[at] - m_inBlock[at - m_columns];
    }

    void Add(size_t index, size_t column, int64_t delta);
    // A row of `columns` values after the last.
    void Append(std::span<const int64_t> row);

private:
    size_t m_columns = 0;
    std::vector<int64_t> m_inBlock;
    std::vector<int64_t> m_beforeBlock;
};

}  // namespace kytdb
