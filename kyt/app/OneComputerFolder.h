#pragma once

#include <QString>

// A data folder whose file system keeps Kyt's locks on this computer alone (sshfs, a share that GNOME's file manager
// mounted, bindfs): Kyt on another computer cannot see that a crew member is open here, so the folder must be used
// from one computer at a time. Nothing is refused there; the user is told once at the start, and the crew summary
// and the main window say so for as long as the folder is open, as a folder only viewed is told.
namespace kyt::OneComputerFolder {

// Whether the open data folder is such a folder (KytDatabase::LocalLocksWarning).
bool Told();
// What the start tells: the library's words, what can happen and what to do; empty elsewhere.
QString StartText();
// What the windows' titles add (" - use from one computer at a time"); empty elsewhere.
QString TitleNote();
// The crew summary's status; empty elsewhere.
QString StatusText();

}  // namespace kyt::OneComputerFolder
