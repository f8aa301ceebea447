#include "kytdb/regulation/EarliestSignOnResult.h"

namespace kytdb {

std::shared_ptr<EarliestSignOnResult> NewEarliestSignOnResult() {
    return std::make_shared<EarliestSignOnResult>(EarliestSignOnResult::Key());
}

}  // namespace kytdb
