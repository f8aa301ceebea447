#include "kyt/app/LibraryErrors.h"

#include "kyt/toolkit/PromptService.h"
#include "kytdb/core/KytError.h"

namespace kyt::LibraryErrors {

bool Run(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const kytdb::KytError& error) {
        Show(error);
        return false;
    }
}

void Show(const std::exception& error) {
    const auto* libraryError = dynamic_cast<const kytdb::KytError*>(&error);
    Prompts().MsgBox(libraryError ? libraryError->Description() : QString::fromLocal8Bit(error.what()), kytCritical);
}

}  // namespace kyt::LibraryErrors
