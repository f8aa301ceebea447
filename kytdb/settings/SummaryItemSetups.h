#pragma once

#include <memory>

#include "kytdb/core/Collection.h"
#include "kytdb/settings/SummaryItemSetup.h"

namespace kytdb {

// Every column setup of the crew summary (each catalogue type with each of its indexes), in display order.
class SummaryItemSetups {
public:
    SummaryItemSetups() = default;

    // A new collection read from the column table: ordered by VisibleIndex from 1 to 50, equal positions in
    // catalogue order; a setup whose position lies outside 1 to 50 is left out.
    std::shared_ptr<Collection<SummaryItemSetup>> All() const;

    // The enumeration is read once per object and then kept, so later saves do not change it.
    const std::shared_ptr<Collection<SummaryItemSetup>>& Enumerator();
    Collection<SummaryItemSetup>::const_iterator begin() { return Enumerator()->begin(); }
    Collection<SummaryItemSetup>::const_iterator end() { return Enumerator()->end(); }

private:
    std::shared_ptr<Collection<SummaryItemSetup>> m_enumerated;
};

}  // namespace kytdb
