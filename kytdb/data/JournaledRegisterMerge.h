#pragma once

#include <QString>
#include <functional>

namespace kytdb {

class ChangeJournal;

// Another folder's aircraft register merged into the data folder's as one step of a change kept in a journal (an
// import, a restore).
namespace JournaledRegisterMerge {

// The aircraft the merge adds are noted in the journal under the same hold of the folder's lock as the merge writes
// them, so that no other program adds one of them in between and a take-back removes these and only these.
// `noted` runs once they are noted, before the merge writes. False, with the reason, when they could not be noted;
// the merge's own errors (a busy folder, an overflow of aircraft numbers) are raised.
bool Run(ChangeJournal& journal, const QString& dataFolder, const QString& incomingRegister, QString* error,
         const std::function<void()>& noted);

}  // namespace JournaledRegisterMerge
}  // namespace kytdb
