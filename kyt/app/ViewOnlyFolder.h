#pragma once

#include <QString>

// A data folder in which this program can make no lock file (a read-only mount, a folder this user may not write) is
// only viewed: the library refuses every save there. The user is told so once at the start, the main windows say so
// in their titles, and what the program would write of its own accord (the automatic backup's folder and backup)
// is left out, so that nothing is said about writes the user never asked for.
namespace kyt::ViewOnlyFolder {

// Whether the open data folder is only viewed (KytDatabase::ViewOnlyReason).
bool Viewing();
// Whether the folder is only viewed because its file system takes no locks (not for want of a right to write it).
bool FileSystemRefusesLocks(const QString& folder);
// What the start tells: the library's reason, and what it means for the user; empty while the folder may change.
QString StartText();
// The title of the main window and of the crew summary: the program's title, and while it only views, saying so;
// else what a folder used from one computer at a time adds (OneComputerFolder::TitleNote).
QString WindowTitle();
// The status the crew summary shows while it only views; empty otherwise.
QString StatusText();
// Whether the automatic backup into that folder (its full path; none is the data folder's own) would write into the
// data folder, which a program that only views leaves as it is.
bool BackupIntoDataFolder(const QString& dataFolder, const QString& backupFolder);

}  // namespace kyt::ViewOnlyFolder
