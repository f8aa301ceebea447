/*
 * Asks the open database for its lock warning anew at each call; an empty warning makes the title
 * and status texts empty too.
 */
#include "kyt/app/OneComputerFolder.h"

#include "kyt/app/MKyt.h"
#include "kytdb/api/KytDatabase.h"

namespace kyt::OneComputerFolder {

bool Told() {
    return !StartText().isEmpty();
}

QString StartText() {
    return MKyt::GetDatabase().LocalLocksWarning();
}

QString TitleNote() {
    return Told() ? QStringLiteral(" - use from one computer at a time") : QString();
}

QString StatusText() {
    return Told() ? QStringLiteral("Use this folder from one computer at a time") : QString();
}

}  // namespace kyt::OneComputerFolder
