#include "kytdb/records/BlockSums.h"

#include <cassert>

namespace kytdb {

void BlockSums::Reset(size_t rows) {
    assert(m_columns <= 64);
    m_rows = rows;
    const size_t blocks = (rows + kBlock - 1) / kBlock;
    // Assigned afresh rather than cleared, so that a store that shrank gives its memory back.
    m_sums = std::vector<int64_t>(blocks * m_columns);
    m_made = std::vector<uint64_t>(blocks);
}

void BlockSums::Appended() {
    const size_t block = m_rows / kBlock;
    ++m_rows;
    if (block < m_made.size()) {
        // The block's sums leave the new row out: made again when next needed.
        m_made[block] = 0;
        return;
    }
    m_sums.resize(m_sums.size() + m_columns);
    m_made.push_back(0);
}

void BlockSums::Changed(size_t row, size_t column, int64_t delta) {
    const size_t block = row / kBlock;
    if (IsMade(block, column)) m_sums[block * m_columns + column] += delta;
}

}  // namespace kytdb
