#pragma once

#include <QString>
#include <cstdint>

namespace kyt {

// The kinds of question the program puts to the user, or to the desktop on the user's behalf.
enum class PromptKind { Message, Input, OpenFile, SaveFile, Folder, Print, OpenDocument, Modal };

// One prompt as the program put it: what the user reads and which answers were offered.
struct PromptRequest {
    PromptKind kind = PromptKind::Message;
    // The message or the input box's prompt; for a modal window, the window's object name.
    QString text;
    // The title shown: the program's title when the caller gave none.
    QString title;
    // kytCritical, kytQuestion, kytExclamation, kytInformation or 0.
    int32_t icon = 0;
    // kytOKOnly to kytYesYesToAllNoCancel.
    int32_t buttons = 0;
    // 1 to 3: which button Enter presses.
    int32_t defaultButton = 1;
    // The input's default text, the dialog's start folder or file, the file filter, or the document's address.
    QString detail;
    QString filter;
    // Of a message that shortens a long list: the whole list, which the message box shows on a click.
    QString details;
    // An input box whose text is hidden as typed.
    bool hidden = false;
};

// For messages of failing tests.
QString Describe(const PromptRequest& request);

}  // namespace kyt
