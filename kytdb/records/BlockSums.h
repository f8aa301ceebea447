#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kytdb {

// Sums of columns of whole numbers over runs of rows, kept without a copy of the rows: every block of kBlock rows
// holds the sum of each of its columns, made the first time a run covers the whole block, and the rest of a run is
// read from the rows themselves, from whichever end of its block is nearer. A sum costs at most kBlock row reads
// (and kBlock more the first time it makes a block's sum) and one addition per block it covers, whatever the
// number of rows; the sums take 8 bytes a column for each block of rows, and only the blocks that a run covered are
// ever made. The rows are the caller's: `value(row)` gives the column's value of a row, and the caller tells of
// every change.
class BlockSums {
public:
    static constexpr size_t kBlock = 64;

    explicit BlockSums(size_t columns = 0) : m_columns(columns) {}

    size_t Rows() const { return m_rows; }

    // The column's sum over the rows from `first` to before `last`.
    template <class Value>
    int64_t Between(size_t first, size_t last, size_t column, const Value& value) {
        assert(last <= m_rows && column < m_columns);
        if (last <= first) return 0;
        const size_t firstBlock = first / kBlock;
        const size_t lastBlock = (last - 1) / kBlock;
        if (firstBlock == lastBlock) return PartOfBlock(firstBlock, first, last, column, value);
        int64_t sum = PartOfBlock(firstBlock, first, BlockEnd(firstBlock), column, value) +
                      PartOfBlock(lastBlock, lastBlock * kBlock, last, column, value);
        for (size_t block = firstBlock + 1; block < lastBlock; ++block) sum += BlockSum(block, column, value);
        return sum;
    }

    // `rows` rows, none of whose block sums is made yet.
    void Reset(size_t rows);
    // A row added after the last.
    void Appended();
    // A row's value in a column changed by `delta`.
    void Changed(size_t row, size_t column, int64_t delta);

private:
    size_t BlockEnd(size_t block) const { return block * kBlock + kBlock < m_rows ? block * kBlock + kBlock : m_rows; }
    bool IsMade(size_t block, size_t column) const { return (m_made[block] >> column & 1U) != 0; }

    template <class Value>
    static int64_t Add(size_t from, size_t to, const Value& value) {
        int64_t sum = 0;
        for (size_t row = from; row < to; ++row) sum += value(row);
        return sum;
    }

    template <class Value>
    int64_t BlockSum(size_t block, size_t column, const Value& value) {
        int64_t& sum = m_sums[block * m_columns + column];
        if (!IsMade(block, column)) {
            sum = Add(block * kBlock, BlockEnd(block), value);
            m_made[block] |= uint64_t{1} << column;
        }
        return sum;
    }

    // The sum of the rows from `from` to before `to` of one block: read from those rows, or from the others of the
    // block when they are fewer.
    template <class Value>
    int64_t PartOfBlock(size_t block, size_t from, size_t to, size_t column, const Value& value) {
        const size_t start = block * kBlock;
        const size_t end = BlockEnd(block);
        const size_t inside = to - from;
        if (inside * 2 <= end - start) return Add(from, to, value);
        return BlockSum(block, column, value) - Add(start, from, value) - Add(to, end, value);
    }

    size_t m_columns;
    size_t m_rows = 0;
    // m_sums[block * columns + column], valid where the block's bit for the column is set in m_made[block].
    std::vector<int64_t> m_sums;
    std::vector<uint64_t> m_made;
};

}  // namespace kytdb
