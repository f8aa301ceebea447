/*
 * Puts a prompt into words for a reader: its kind, text and title, then the detail in brackets
 * when there is one.
 */
#include "kyt/toolkit/PromptRequest.h"

namespace kyt {
namespace {

QString KindName(PromptKind kind) {
    switch (kind) {
        case PromptKind::Message:
            return QStringLiteral("message box");
        case PromptKind::Input:
            return QStringLiteral("input box");
        case PromptKind::OpenFile:
            return QStringLiteral("open-file dialog");
        case PromptKind::SaveFile:
            return QStringLiteral("save-file dialog");
        case PromptKind::Folder:
            return QStringLiteral("folder dialog");
        case PromptKind::Print:
            return QStringLiteral("print dialog");
        case PromptKind::OpenDocument:
            return QStringLiteral("document opening");
        case PromptKind::Modal:
            return QStringLiteral("modal window");
    }
    // Reached only by a value outside the enumeration; without a default case, compilers can warn
    // about a kind that has no name yet.
    return QStringLiteral("prompt");
}

}  // namespace

// An input request with text Name, title Kyt and detail Bob gives: input box "Name" titled "Kyt"
// (Bob).
QString Describe(const PromptRequest& request) {
    QString text = KindName(request.kind) + QStringLiteral(" \"") + request.text + QStringLiteral("\" titled \"") +
                   request.title + u'"';
    if (!request.detail.isEmpty()) text += QStringLiteral(" (") + request.detail + u')';
    return text;
}

}  // namespace kyt
