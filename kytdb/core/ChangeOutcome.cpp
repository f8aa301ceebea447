#include "kytdb/core/ChangeOutcome.h"

namespace kytdb {

ChangeOutcome ChangeOutcome::Refused(const QString& reason) {
    // A road that refuses without a reason has lost it on the way; the user must still learn that nothing was done.
    if (reason.trimmed().isEmpty())
        return ChangeOutcome(false, QStringLiteral("The change was not made, and the system gave no reason."));
    return ChangeOutcome(false, reason);
}

}  // namespace kytdb
