#pragma once

#include <QString>

// Every section and key that the program keeps in the per-user settings store, with the value that applies when
// nothing is stored. Sections name their levels joined by "\"; the varying levels are built by the functions below.
namespace kyt::SettingsKeys {

// The organisation under which the store is kept, and the application name of every access of the program.
inline constexpr char kOrganisation[] = "Kyt";
inline constexpr char kAppName[] = "Kyt";

// One fixed key: its section, its name and the value when missing (nullptr: the caller gives it).
struct Key {
    const char* section;
    const char* key;
    const char* defaultValue;
};

// Window placement, under FormSection(window, id).
inline constexpr char kWindowState[] = "WindowState";  // 0 normal, 1 minimised, 2 maximised; missing: 0
inline constexpr char kTop[] = "Top";                  // position of the frame in twips; missing: -1, not applied
inline constexpr char kLeft[] = "Left";
inline constexpr char kWidth[] = "Width";  // size of the window in twips; missing: -1, not applied
inline constexpr char kHeight[] = "Height";
inline constexpr char kWindowStateDefault[] = "0";
inline constexpr char kNotAppliedDefault[] = "-1";

// Column widths, under HeaderSection(grid, id): keys "1", "2", ... as the grid measures them; missing: -1.

// Ranked lists of the logbook's text columns, under ListSection(crew member, list), at most 50 entries each.
inline constexpr char kListDetails[] = "Details";
inline constexpr char kListOtherPilotOrCrew[] = "OtherPilotOrCrew";
inline constexpr char kListPilotInCommand[] = "PilotInCommand";
inline constexpr int kCrewListMaximum = 50;
// The archive window's folders: sub-section "frmArchive\PathList" of "Lists", at most 10 entries.
inline constexpr char kArchivePathList[] = "frmArchive\\PathList";
inline constexpr int kArchivePathListMaximum = 10;
// The addresses a data package was sent to, most recent first (a plain list).
inline constexpr char kEmailPackageTo[] = "EmailPackageTo";

// The window's options.
inline constexpr Key kCurrencyCheckSortIndex{"Options", "CurrencyCheckSortIndex", "0"};
inline constexpr Key kDisplayExpandedList{"Options", "DisplayExpandedList", "False"};
inline constexpr Key kSelectAll{"Options", "SelectAll", "False"};
inline constexpr Key kNotificationDocumentInitDir{"Options", "NotificationDocumentInitDir", ""};
// Under AircraftLastUsedSection(crew member); missing: "", the register's first aircraft is taken.
inline constexpr char kAircraftLastUsed[] = "AircraftLastUsed";
// The roster export file; missing: the field's initial text.
inline constexpr Key kExportFilePath{"frmFAIDExport", "ExportFilePath", nullptr};
// The folder and the file of the data exports; missing: the data folder.
inline constexpr Key kDataExportFolder{"frmDataExport", "DataExportFolder", nullptr};
inline constexpr Key kDataExportFilePath{"frmDataExport", "DataExportFilePath", nullptr};

// "FormSizePositions\window", then "\id" when the id is not empty.
QString FormSection(const QString& window, const QString& uniqueId);
// "HeaderWidths\grid", then "\id" when the (cleaned) id is not empty.
QString HeaderSection(const QString& grid, const QString& uniqueId);
// "crew member\list" below "Lists" (the sub-section a ranked list is given).
QString CrewListSubSection(const QString& crewMember, const QString& list);
// "Options\crew member": here the crew member follows the section's name.
QString AircraftLastUsedSection(const QString& crewMember);

// Which windows keep their position and their size.
struct WindowPlacement {
    const char* window;
    bool keepsPosition;
    bool keepsSize;
};

// The placement rule of a window; a window not in the table keeps neither.
WindowPlacement PlacementOf(const QString& window);

}  // namespace kyt::SettingsKeys
