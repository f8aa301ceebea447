#include "kytdb/records/RunningSums.h"

#include <algorithm>
#include <cassert>

namespace kytdb {

RunningSums::RunningSums(size_t columns, std::span<const int64_t> values) : m_columns(columns) {
    assert(columns > 0 && values.size() % columns == 0);
    const size_t rows = values.size() / columns;
    m_inBlock.reserve(values.size());
    m_beforeBlock.reserve((rows / kBlock + 1) * columns);
    for (size_t row = 0; row < rows; ++row) Append(values.subspan(row * columns, columns));
}

void RunningSums::Add(size_t index, size_t column, int64_t delta) {
    const size_t block = index / kBlock;
    const size_t blockEnd = std::min(Rows(), (block + 1) * kBlock);
    for (size_t row = index; row < blockEnd; ++row) m_inBlock[row * m_columns + column] += delta;
    const size_t blocks = m_beforeBlock.size() / m_columns;
    for (size_t b = block + 1; b < blocks; ++b) m_beforeBlock[b * m_columns + column] += delta;
}

void RunningSums::Append(std::span<const int64_t> row) {
    assert(row.size() == m_columns);
    const size_t index = Rows();
    if (index % kBlock == 0) {
        // A new block: what came before it is the last block's start plus its sums up to its last row.
        for (size_t c = 0; c < m_columns; ++c) {
            m_beforeBlock.push_back(index == 0 ? 0 : Prefix(index, c));
        }
        m_inBlock.insert(m_inBlock.end(), row.begin(), row.end());
    } else {
        for (size_t c = 0; c < m_columns; ++c) m_inBlock.push_back(m_inBlock[(index - 1) * m_columns + c] + row[c]);
    }
}

}  // namespace kytdb
