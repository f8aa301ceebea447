/*
 * Gives the day and count setters their shared lower bound; a value equal to the minimum passes.
 */
#include "kytdb/settings/PilotSettingsTotalDays.h"

#include <QString>

#include "kytdb/core/ErrorDescriptions.h"

namespace kytdb {

void CheckTotalSettingValue(int16_t value, int16_t minimum) {
    if (value < minimum) ErrorDescriptions::RaiseError(KytErrorCode::InvalidArgument, QString::number(value));
}

}  // namespace kytdb
