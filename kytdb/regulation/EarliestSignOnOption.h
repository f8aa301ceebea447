#pragma once

#include <QString>

#include "kytdb/regulation/EarliestSignOnOptions.h"

namespace kytdb {

// One menu entry of the earliest sign-on pane: a caption that ends with its clause, and the choice it sets.
class EarliestSignOnOption {
public:
    QString Text;
    EarliestSignOnOptions TheOption = static_cast<EarliestSignOnOptions>(0);
};

}  // namespace kytdb
