/*
 * Throws the program's numbered errors as exceptions: misuse and duplicate keys are built here as
 * KytError, while invalid arguments and bad subscripts are passed to the library's
 * ErrorDescriptions.
 */
#include "kyt/toolkit/ProgramErrors.h"

#include "kytdb/core/ErrorDescriptions.h"

namespace kyt::ProgramErrors {

void RaiseMisuse(const QString& text) {
    throw KytError(1, text);
}

void RaiseInvalidArgument(const QString& detail) {
    kytdb::ErrorDescriptions::RaiseError(kytdb::KytErrorCode::InvalidArgument, detail);
}

void RaiseSubscriptOutOfRange() {
    kytdb::ErrorDescriptions::RaiseSubscriptOutOfRange();
}

void RaiseKeyExists() {
    throw KytError(457, QStringLiteral("This key is already associated with an element of this collection"));
}

}  // namespace kyt::ProgramErrors
