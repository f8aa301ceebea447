#pragma once

#include <QIcon>
#include <QString>

// How the desktop knows the program's windows: the icon they carry and the desktop entry ("kyt.desktop",
// "kytpackageimport.desktop") that a task bar or launcher matches them to. Both programs take the same icon.
namespace kyt::DesktopIdentity {

// The desktop entries as installed, without their ".desktop".
inline constexpr char kProgramEntry[] = "kyt";
inline constexpr char kPackageImportEntry[] = "kytpackageimport";

// The program's icon at every size it is drawn in (48 and 256 pixels).
QIcon ProgramIcon();
// Gives every window of the application the program's icon and names the desktop entry the windows belong to.
// Needs the QGuiApplication made.
void Apply(const QString& desktopEntry);

}  // namespace kyt::DesktopIdentity
