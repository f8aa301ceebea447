#include "kytdb/core/WriteFailure.h"

#include <cerrno>
#include <utility>

#include "kytdb/core/ErrorDescriptions.h"

namespace kytdb {

WriteFailure::WriteFailure(Kind kind, QString reason) : m_kind(kind), m_reason(std::move(reason)) {}

WriteFailure WriteFailure::OfSystem(int errorNumber) {
    const QString reason = ErrorDescriptions::SystemReason(errorNumber);
    switch (errorNumber) {
        // Only the system's refusal for this user's rights is a matter of permissions.
        case EACCES:
        case EPERM:
        case EROFS:
            return {Kind::Rights, reason};
        // A quota used up is a full disk for this user: room must be made there all the same.
        case ENOSPC:
        case EDQUOT:
            return {Kind::Full, reason};
        default:
            return {Kind::Disk, reason};
    }
}

WriteFailure WriteFailure::OfMove(int errorNumber) {
    if (errorNumber == EBUSY) return {Kind::Busy, ErrorDescriptions::MoveReason(errorNumber)};
    return OfSystem(errorNumber);
}

WriteFailure WriteFailure::OfSync(int errorNumber) {
    return {Kind::Disk, ErrorDescriptions::SyncReason(errorNumber)};
}

}  // namespace kytdb
