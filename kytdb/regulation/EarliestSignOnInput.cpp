#include "kytdb/regulation/EarliestSignOnInput.h"

namespace kytdb {

void EarliestSignOnInput::Initialize(const QString& pilotName, double referenceDate) {
    m_pilotName = pilotName;
    m_referenceDate = referenceDate;
}

std::shared_ptr<EarliestSignOnInput> NewEarliestSignOnInput(const QString& pilotName, double referenceDate) {
    auto input = std::make_shared<EarliestSignOnInput>(EarliestSignOnInput::Key());
    input->Initialize(pilotName, referenceDate);
    return input;
}

}  // namespace kytdb
