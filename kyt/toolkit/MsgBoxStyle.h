#pragma once

#include <cstdint>

namespace kyt {

// The style of a message box: one set of buttons, plus one icon, plus the default button.
enum MsgBoxStyle : int32_t {
    kytOKOnly = 0,
    kytOKCancel = 1,
    kytAbortRetryIgnore = 2,
    kytYesNoCancel = 3,
    kytYesNo = 4,
    kytRetryCancel = 5,
    // Yes, Yes to all, No and Cancel: a question asked of each of several things in turn.
    kytYesYesToAllNoCancel = 6,
    kytCritical = 16,
    kytQuestion = 32,
    kytExclamation = 48,
    kytInformation = 64,
    kytDefaultButton1 = 0,
    kytDefaultButton2 = 256,
    kytDefaultButton3 = 512,
};

// The masks that take a style apart.
constexpr int32_t kytButtonsMask = 0x7;
constexpr int32_t kytIconMask = 0x70;
constexpr int32_t kytDefaultButtonMask = 0x300;

// The button that closed a message box.
enum MsgBoxResult : int32_t {
    kytOK = 1,
    kytCancel = 2,
    kytAbort = 3,
    kytRetry = 4,
    kytIgnore = 5,
    kytYes = 6,
    kytNo = 7,
    kytYesToAll = 8,
};

}  // namespace kyt
