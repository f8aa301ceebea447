#pragma once

#include <QString>

namespace kytdb {

// One rule's latest permitted sign-off with the explanation of the rule that sets it.
class LatestSignOffResult {
public:
    // Date and time as an OLE date; 0 when the rule imposes nothing.
    double TheDate = 0.0;
    QString Description;
};

}  // namespace kytdb
