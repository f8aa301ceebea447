#pragma once

#include <QString>
#include <functional>

#include "kyt/app/RestoreChange.h"

class QWidget;

// The main windows' commands on crew members' files that go through the system's dialogs: the printer, opening a
// crew member's day-record file (bringing it into the data folder when it lies elsewhere), saving the open crew
// member under a new name, and help. Crew members are opened through the opener the window gives.
namespace kyt::CMDialog {

// Opens a crew member in the calling window: name, skip the password, show the new notifications; true when open.
using PilotOpener = std::function<bool(const QString& name, bool skipPassword, bool showNotifications)>;

// The printer dialog; false when the user cancelled or no printer is installed (the user was told so).
bool ShowPrinterDialog(QWidget* owner);

// Asks for a crew member's ".60D" file and opens that crew member. A file of another folder is first brought into
// the data folder with its crew member's other files, its aircraft register merged and its logbook remapped; that
// creates a crew member, so the administrator is asked (a new name is held and checked under its lock as a new crew
// member's), and replacing one that exists, under that crew member's own spelling, needs a confirmation and that
// crew member's (or the administrator's) password. openName: the crew member open in the window, or empty.
void OpenPilotFile(QWidget* owner, const QString& openName, bool usedAdminPassword, const PilotOpener& open);

// Told of each step the bringing in of another folder's files passes: the tests stop it there (a kill).
void SetOpenStepObserver(std::function<void(RestoreChange::Step)> observer);

// Asks for a new name (at most 20 characters) and copies the open crew member to it, then opens the copy. A name a
// new crew member may not take is told and offered again as typed.
void SavePilotAs(QWidget* owner, const QString& openName, const PilotOpener& open);

// Copies every file of the crew member to the new name through the library (Data::CopyPilot: held and landed as a
// new crew member is made, whole or not at all), then opens the copy (or, when the copy failed, the crew member
// again, the reason told). A copy made that then does not open, and one that a missing file of the crew member stops,
// are told as not opened. True when the copy was made.
bool CopyPilotFiles(const QString& openName, const QString& newName, const PilotOpener& open);

// The program's help pages; search opens them too, at their start.
void ShowHelp(QWidget* owner, bool search);

// A name the file system takes as one file name: not blank, and none of \ / : * ? < > | and the double quote.
bool IsValidFileName(const QString& name);

}  // namespace kyt::CMDialog
