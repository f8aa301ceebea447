#include "kytdb/regulation/TotalItemLimit.h"

namespace kytdb {

int16_t TotalItemLimit::Value(const std::shared_ptr<PilotHours>& /*objPilotHours*/,
                              const std::shared_ptr<InfoAggregator>& /*objInfoAggregator*/) const {
    return m_limit;
}

}  // namespace kytdb

namespace kytdb::KytCommon {

std::shared_ptr<ITotalItemLimit> NewTotalItemLimit(int16_t intLimit) {
    auto limit = std::make_shared<TotalItemLimit>();
    limit->Initialize(intLimit);
    return limit;
}

}  // namespace kytdb::KytCommon
