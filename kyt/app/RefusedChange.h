#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace kytdb {
class CrewMemberLock;
class KytError;
}  // namespace kytdb

// Why a change of crew members' files (a new crew member, a rename, a delete, a copy of settings, Save As, files
// brought in from another folder, a restore) cannot be made, in the words of a cause the user can act on: another
// program has one of them open, another program is changing the folder's shared files, or this program may only view
// the folder. The windows tell such a cause with what to do, and keep their general texts for the causes they cannot
// tell apart (the system's own error, a file in the way).
namespace kyt::RefusedChange {

// "'<name>' is in use on the computer … by the user …", with what the user can do about the program that holds the
// lock, by the program's file as the lock file names it: Kyt keeps the crew member of its main window open while that
// window hides behind its crew summary, which alone then shows there; an import ends by itself. A change of the name
// left unfinished in the folder (the open data folder when none is given) is told by its own text instead.
QString HeldElsewhereText(const kytdb::CrewMemberLock& lock, const QString& folder = QString());

// Before a change of the crew members' files in the open data folder: false, after telling the cause under the
// title, when it cannot be made now.
bool MayGoOn(const QStringList& crewNames, const QString& title);

// Under the crew member's lock, which the caller has just taken, before anything of theirs is asked or shown (their
// password, their days): false, after telling the library's refusal, when their files are not those the crew list was
// read from (another program changed, renamed or deleted them, or made a new crew member of the name, since); the
// library has read the list again by then, and the caller's lock is let go (`letGo`) before anything is told.
bool StillAsRead(const QString& name, const std::function<void()>& letGo);

// After the library refused or failed the change: true, after telling "<what was not done>: <cause>" under the
// title, when the cause is one of those; false, with nothing told, for the caller's general text.
bool ToldKnownCause(const QString& notDone, const QStringList& crewNames, const kytdb::KytError& error,
                    const QString& title);

}  // namespace kyt::RefusedChange
