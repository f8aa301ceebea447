#include "packageimport/ImportPrompts.h"

#include "kyt/toolkit/PromptService.h"

namespace kyt::packageimport {
namespace {

const QString kTitle = QStringLiteral("KYT Package Import");

int32_t BoxIcon(ImportPrompts::Icon icon) {
    switch (icon) {
        case ImportPrompts::Icon::Information:
            return kytInformation;
        case ImportPrompts::Icon::Exclamation:
            return kytExclamation;
        case ImportPrompts::Icon::Critical:
            break;
    }
    return kytCritical;
}

}  // namespace

void MessageBoxPrompts::Tell(const QString& text, Icon icon) {
    Prompts().MsgBox(text, BoxIcon(icon), kTitle);
}

void MessageBoxPrompts::TellShortened(const QString& text, const QString& details, Icon icon) {
    Prompts().MsgBox(text, BoxIcon(icon), kTitle, details);
}

bool MessageBoxPrompts::Ask(const QString& question) {
    return Prompts().MsgBox(question, kytYesNo | kytQuestion | kytDefaultButton2, kTitle) == kytYes;
}

bool MessageBoxPrompts::AskPassword(const QString& request, QString* password) {
    const bool hidden = true;
    const auto typed = Prompts().InputBox(request, kTitle, QString(), hidden);
    if (!typed) return false;
    *password = *typed;
    return true;
}

}  // namespace kyt::packageimport
