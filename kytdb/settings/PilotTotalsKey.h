#pragma once

namespace kytdb {

class TotalsBuilder;

// Only the totals builder makes a day's totals and their results: the programs read them, but can neither make
// nor change them.
class PilotTotalsKey {
    PilotTotalsKey() = default;
    friend class TotalsBuilder;
};

}  // namespace kytdb
