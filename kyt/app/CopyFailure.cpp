/*
 * Builds the sentence that names the failed file and the reason, and shows such a sentence, passed
 * in by the caller, after the copy's two paths.
 */
#include "kyt/app/CopyFailure.h"

#include "kyt/toolkit/PromptService.h"

namespace kyt::CopyFailure {

QString FileFailedText(const QString& path, const QString& failed, const QString& reason) {
    // The match is case-sensitive, so a reason that spells the path differently still gets the
    // prefix.
    if (reason.contains(path)) return reason;
    return QStringLiteral("The file '") + path + QStringLiteral("' could not be ") + failed + QStringLiteral(": ") +
           reason;
}

void Tell(const QString& source, const QString& target, const QString& failed) {
    Prompts().MsgBox(QStringLiteral("Error copying file: ") + source + QStringLiteral(" to destination: ") + target +
                         QStringLiteral(". ") + failed,
                     kytExclamation, QStringLiteral("Copying Error"));
}

}  // namespace kyt::CopyFailure
