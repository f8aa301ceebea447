#pragma once

#include <QByteArray>

#include "kytdb/core/InlineText.h"

namespace kytdb {

// One record of a crew member's remarks file: a day and its free-text remark, 168 bytes.
struct DayRemarksRecord {
    static constexpr int kLength = 168;
    static constexpr int kTextWidth = 80;

    double TheDate = 0.0;  // the day as it was given, compared exactly
    InlineText<kTextWidth> Remarks;
    // Never filled by this library; records it writes hold zero bytes here.
    InlineText<kTextWidth> SecondText;

    static DayRemarksRecord FromBytes(const QByteArray& bytes);
    QByteArray ToBytes() const;

    bool operator==(const DayRemarksRecord& other) const = default;
};

template <class Io>
void WalkFields(Io& io, DayRemarksRecord& r) {
    io.Double(0, r.TheDate);
    io.Text(8, DayRemarksRecord::kTextWidth, r.Remarks);
    io.Text(88, DayRemarksRecord::kTextWidth, r.SecondText);
}

}  // namespace kytdb
