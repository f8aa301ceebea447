#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// The main program's start: one running copy per user, the command line and the data folder, opening the data
// library, the end-user agreement, the regulation repair and the first window. Holds the program-wide values
// that the command line decides.
namespace kyt::Main_module {

// How start-up ended: the program runs on in its windows, it ended as asked (a second start, an agreement
// declined), or it ended on a failure that the user was told about.
enum class StartupResult { Running, Ended, Failed };

// False when the command line held "-emailingdisabled"; the main window then hides its e-mail command.
bool EmailingEnabled();
// False when the command line held "-autobackupsdisabled"; shut-down then runs no automatic backup.
bool AutomaticBackupsEnabled();
// The data folder of the run, with its trailing "/". Set once by start-up (tests set their own).
QString DataFolder();
void setDataFolder(const QString& folder);

// Takes the two switches out of the command line (anywhere, in any letter case), sets the two flags, and leaves
// the rest trimmed of blanks.
void ParseCommandLineSwitches(QString& commandLine);
// The data folder the argument names: a crew member's file (with or without ".60D"), whose folder is the data
// folder and whose name without extension is the crew member's; a folder; or, for an empty argument, the
// program's folder when it holds "Admin.60C", else the per-user folder "Kyt" (created). Anything else is told to
// the user and gives the folder of an empty argument. Only "/" separates folder and name; file names match in any
// letter case. The result is an absolute folder with a trailing "/"; an error "Could not retrieve user folder" when
// the per-user data location cannot be found.
QString ResolveDataFolder(const QString& argument, QString& pilotName);
// The folder of a run whose command line names none: the program folder given when it holds the administrator's
// settings ("Admin.60C", any letter case), else the per-user folder "Kyt" (made when missing, with a trailing "/").
// The package importer uses it too, so that both programs choose the same folder.
QString DefaultDataFolder(const QString& programFolder);
// The folder of the program file, with a trailing "/".
QString ProgramFolder();
// The command line as one text: the arguments after the program's name, joined by blanks.
QString RawCommandLine();

// Gives the automatic-backup folder its default, the data folder's "PilotBackups" (created), unless it is set; a
// full path set into the data folder is kept relative to it from then on.
void EnsureAutomaticBackupFolder(const QString& dataFolder);

// Greys an input box out for good: grey background, disabled. The day panes use it for the fields that the
// logbook fills.
void DisableInputControl(QLineEdit& box);

// The process's start: keeps to one running copy, then runs Startup on the process's command line.
StartupResult Main();
// The same with the single-copy lock in the folder and the command line given; what the tests drive.
StartupResult Main(const QString& runtimeFolder, const QString& commandLine);
// Everything after the single-copy test, on the raw command line; what the tests drive.
StartupResult Startup(const QString& commandLine);

// The visible top-level window whose title is, or begins with, the program's title; nullptr when none.
QWidget* FindProgramWindow();
// Brings that window to the front; nothing when there is none.
void ActivateProgramWindow();

}  // namespace kyt::Main_module
