#pragma once

#include <QString>

// The program's titles and version as windows and message boxes show them.
namespace kyt::ProgramInfo {

// The title of the program; message boxes that give no title of their own carry it.
QString ProgramTitle();
// The short title of the About box and the agreement window.
QString ShortProgramTitle();
// The title of the crew summary window, its menu item and its toolbar button.
QString PilotListTitle();
QString HelpFileName();

int VersionMajor();
int VersionMinor();
int VersionRevision();

// "Version " with the major number, then the minor number and the revision with two digits each.
QString VersionText(int major, int minor, int revision);

}  // namespace kyt::ProgramInfo
