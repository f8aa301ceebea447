#include "kytdb/settings/PilotDetails.h"

namespace kytdb {

PilotDetails::PilotDetails(Key) : m_baseLocation(new PilotBaseLocation()) {}

std::shared_ptr<PilotDetails> NewPilotDetails() {
    return std::make_shared<PilotDetails>(PilotDetails::Key{});
}

}  // namespace kytdb
