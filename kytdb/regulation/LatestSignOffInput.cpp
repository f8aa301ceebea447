#include "kytdb/regulation/LatestSignOffInput.h"

namespace kytdb {

void LatestSignOffInput::Initialize(const QString& pilotName, double referenceDate) {
    m_pilotName = pilotName;
    m_referenceDate = referenceDate;
}

std::shared_ptr<LatestSignOffInput> NewLatestSignOffInput(const QString& pilotName, double referenceDate) {
    auto input = std::make_shared<LatestSignOffInput>(LatestSignOffInput::Key());
    input->Initialize(pilotName, referenceDate);
    return input;
}

}  // namespace kytdb
