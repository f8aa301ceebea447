#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "kytdb/regulation/ITotalItemLimit.h"

namespace kytdb {

// A fixed maximum of a total in whole hours; 0 means the total has no maximum. Final, because the settings tell a
// fixed limit from a rule-based one by asking whether the object is one of these.
class TotalItemLimit final : public ITotalItemLimit {
public:
    void Initialize(int16_t intLimit) { m_limit = intLimit; }

    // The held number whatever the day; adds no text.
    int16_t Value(const std::shared_ptr<PilotHours>& objPilotHours,
                  const std::shared_ptr<InfoAggregator>& objInfoAggregator) const override;
    QString Information() const override { return QString(); }

private:
    int16_t m_limit = 0;
};

}  // namespace kytdb

// Belongs to the module in kytdb/core/KytCommon.h, but is declared here because core cannot see this layer's
// types.
namespace kytdb::KytCommon {

// A new TotalItemLimit holding the number.
std::shared_ptr<ITotalItemLimit> NewTotalItemLimit(int16_t intLimit);

}  // namespace kytdb::KytCommon
