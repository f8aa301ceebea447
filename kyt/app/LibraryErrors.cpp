#include "kyt/app/LibraryErrors.h"

#include "kyt/toolkit/PromptService.h"
#include "kytdb/core/KytError.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/LockedWrites.h"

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
    Prompts().MsgBox(Text(error), kytCritical);
}

QString Text(const std::exception& error) {
    const auto* libraryError = dynamic_cast<const kytdb::KytError*>(&error);
    if (!libraryError) return QString::fromLocal8Bit(error.what());
    const QString description = libraryError->Description();
    // Looked at only once an error is told: the folder as it is now, which is what refused the write.
    const QString viewOnly = kytdb::LockedWrites::ViewOnlyReason(kytdb::Data::GetDataDirectory());
    return !viewOnly.isEmpty() && description.contains(viewOnly) ? viewOnly + u'.' : description;
}

}  // namespace kyt::LibraryErrors
