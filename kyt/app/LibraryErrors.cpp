#include "kyt/app/LibraryErrors.h"

#include "kyt/toolkit/PromptService.h"
#include "kytdb/core/KytError.h"

namespace kyt::LibraryErrors {

bool Run(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const kytdb::KytError& error) {
        Prompts().MsgBox(error.Description(), kytCritical);
        return false;
    }
}

}  // namespace kyt::LibraryErrors
