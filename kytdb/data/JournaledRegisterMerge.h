#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace kytdb {

class ChangeJournal;

// Another folder's aircraft register merged into the data folder's as one step of a change kept in a journal (an
// import, a restore).
namespace JournaledRegisterMerge {

// The aircraft the merge adds are noted in the journal under the same hold of the folder's lock as the merge writes
// them, so that no other program adds one of them in between and a take-back removes these and only these.
// `noted` runs once they are noted, before the merge writes. False, with the reason, when they could not be noted;
// the merge's own errors (a busy folder, an overflow of aircraft numbers) are raised. The merge is written to that
// folder's register through the records alone, for any folder (an archive folder, or the data folder, which the
// library then reads again), and the logbooks named (come from the folder of the incoming register, and kept in the
// change's working folder until they land) are renumbered to it. The incoming register is one the change kept in its
// working folder (RegisterMerge::ReadKept: a file gone from there raises, never merges as none); a logbook gone from
// the working folder is refused before any aircraft is merged.
bool RunInFolder(ChangeJournal& journal, const QString& folder, const QString& incomingRegister,
                 const QStringList& logbooks, QString* error, const std::function<void()>& noted);

}  // namespace JournaledRegisterMerge
}  // namespace kytdb
