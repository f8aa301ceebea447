#pragma once

#include <QString>

class QDateEdit;
class QLineEdit;
class QWidget;

// What the two export windows share: their date pickers, the folder browser that keeps a typed file name, and the
// checks of the location and the dates before an export, each of which tells the user and puts the focus on the
// field to mend.
namespace kyt::ExportDetails {

// A date picker shown as "dd MMM yyyy", of the days the library can store.
QDateEdit* NewDatePicker(QWidget* parent, const char* name);
// The picker's date as a whole OLE date.
double WholeDate(const QDateEdit& picker);

// The folder browser; the chosen folder followed by the file-name part of the location, so a typed name stays.
void BrowseKeepingFileName(QWidget* owner, QLineEdit& location);

// The folder part of the location exists ("The directory: ... does not exist" otherwise).
bool FolderExists(QLineEdit& location);
// The file-name part is a valid name with an extension.
bool FileNameHasExtension(QLineEdit& location, const QString& title);
// The beginning is not after the ending, and the range is one an export may cover (ReportDateRange).
bool DatesInOrder(QDateEdit& beginning, const QDateEdit& ending, const QString& title);
// The location is a file an export may write: none of the data folder's, no link, not read-only (ExportFile).
bool TargetAllowed(QLineEdit& location, const QString& title);

// What the success message says of characters the file's code page cannot hold; empty when there were none.
QString ReplacedCharactersText(int replaced);

// The message of an export that stopped, with the reason.
void ShowExportFailed(const QString& reason, const QString& title);

// Its whole text is selected whenever it takes the focus, so that a new location is typed over the old one.
void SelectAllOnFocus(QLineEdit& location);

}  // namespace kyt::ExportDetails
