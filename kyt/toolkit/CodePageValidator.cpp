/*
 * Judges the whole text on each edit and answers Invalid, not Intermediate, so Qt refuses the edit
 * outright.
 */
#include "kyt/toolkit/CodePageValidator.h"

#include "kytdb/core/Windows1252.h"

namespace kyt {

CodePageValidator::CodePageValidator(QObject* parent) : QValidator(parent) {}

QValidator::State CodePageValidator::validate(QString& input, int&) const {
    return kytdb::Windows1252::CanEncode(input) ? Acceptable : Invalid;
}

}  // namespace kyt
