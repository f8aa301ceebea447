#pragma once

#include <QString>
#include <memory>

namespace kytdb {

// One rule's earliest permitted sign-on with the explanation of the rule that sets it.
class EarliestSignOnResult {
    // Only the library makes these; make_shared still needs a public constructor to call.
    struct Key {
        explicit Key() = default;
    };

public:
    explicit EarliestSignOnResult(Key) {}

    // Date and time as an OLE date; 0 when the rule imposes nothing.
    double TheDate = 0.0;
    QString Description;

private:
    friend std::shared_ptr<EarliestSignOnResult> NewEarliestSignOnResult();
};

// For the library's own use: a new result with date 0 and an empty text.
std::shared_ptr<EarliestSignOnResult> NewEarliestSignOnResult();

}  // namespace kytdb
