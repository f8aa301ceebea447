#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

class QComboBox;
class QFont;
class QWidget;

// The main program's file, folder, path, date and caption procedures. Paths use "/", and "\" is read as a
// separator too, so paths typed the Windows way still split where the user expects.
namespace kyt::Misc {

// What ListFiles and FileExists match besides normal files.
enum FileAttribute : int32_t {
    kytAttrNormal = 0,
    kytAttrHidden = 2,     // names that begin with "."
    kytAttrSystem = 4,     // sockets, pipes, devices and links that lead nowhere
    kytAttrDirectory = 16  // folders
};

// The user's per-user data folder as the system reports it, without a trailing separator. Error "Could not
// retrieve user folder" when the system gives none.
QString GetAppDataFolder();

// Creates one folder; false on any failure, also when it exists already.
bool TryMakeDirectory(const QString& path);
// True when a folder or a file of that name exists.
bool DirectoryExists(const QString& path);
// As DirectoryExists; when it does not exist, tells the user so.
bool DirectoryExistsWithMessage(const QString& path);

// Whether a file name matches a pattern in which "*" stands for any run of characters and "?" for one character;
// letter case is ignored. No other character is special.
bool WildcardMatch(const QString& name, const QString& pattern);
// The names (without folder) of the entries that match the pattern (wildcards in its last part only), sorted by
// name; normal files always, the other kinds as the attributes ask.
QStringList ListFiles(const QString& pattern, int32_t attributes = kytAttrNormal);
// True when at least one entry matches; any failure counts as none.
bool FileExists(const QString& pattern, int32_t attributes = kytAttrNormal);
// Deletes every normal file that matches; true when something matched and every delete worked.
bool TryDeleteFile(const QString& pattern);
// Whether a file of that path can be written: a probe file is made in its folder and removed again, and a file
// that exists already must be writable. An existing file is never changed.
bool CanCreateFile(const QString& path);
// Copies the file over the target (the old target stays whole until the copy is on the disk); on failure tells the
// user what failed (the source's reading, the target's folder, the copy's write with its sync) and the system's
// reason, and returns false.
bool CopyFileWithMessage(const QString& source, const QString& target);
// Copies with CopyFileWithMessage when the source is an existing normal file; false without a message otherwise.
bool CopyFileIfExists(const QString& source, const QString& target);

// The path up to and including its last separator or ":"; empty when it has none.
QString GetFolderOfPath(const QString& path);
// The text after the last "." of the whole path; empty when there is none.
QString GetFileExtension(const QString& path);
// The root of the drive or mounted volume that holds the path, with a trailing separator: "C:\" for a drive
// path, "\\server\share\" for a network path, the mount point for a path of this system.
QString GetDriveRoot(const QString& path);
// Without one leading and one trailing double quote, each removed only when present.
QString StripQuotes(const QString& text);

// The system's folder chooser, owned by the window, with the title; the chosen folder without a trailing
// separator, or an empty text when cancelled. The flag (whether to go below the network's domain level) has no
// meaning on this system's chooser.
QString BrowseForFolder(QWidget* owner, const QString& title, bool allowBelowDomain);
// True when the system has a printer; otherwise tells the user so.
bool IsPrinterInstalled();
// The width of the combo box's drop-down list, in pixels, apart from the box's own width.
void SetComboDropDownWidth(QComboBox* combo, int width);

// "_ds" becomes "Duties", then "_d" becomes "Duty", letter case ignored.
QString ReplaceDutyPlaceholdersInText(const QString& caption);
// In the captions of every check box, label, option button and frame of the window.
void ReplaceDutyPlaceholders(QWidget* window);
void ReplaceDutyPlaceholdersInControls(const QList<QWidget*>& controls);

// The pattern of the date pickers: the locale's short date pattern, trimmed, with four-digit years and "ddd " in
// front unless it shows the weekday already.
QString GetShortDateFormatWithDay();
// Days in a month 1 to 12 (error 9 otherwise); February has 29 only in a given leap year.
int DaysInMonth(int month, std::optional<int> year = std::nullopt);
bool IsLeapYear(int year);
// Letter case counts.
bool CollectionContains(const QStringList& collection, const QString& value);
bool ToBoolean(int32_t value);

// A font as the system's drawing calls describe it.
struct LogFont {
    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    // At most 31 characters and the closing NUL.
    std::array<char, 32> faceName{};
};

// The font for drawing on a device of that many vertical dots per inch: the height is minus the rounded point
// size scaled from 72 to the device's dots per inch; the weight 700 when bold, else 400.
LogFont FontToLogFont(const QFont& font, int dotsPerInchY);

}  // namespace kyt::Misc
