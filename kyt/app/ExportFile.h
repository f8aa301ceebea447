#pragma once

#include <QByteArray>
#include <QString>

class QPrinter;
class QWidget;

// Where an export writes a file (the exports, the PDF and HTML that a report's preview exports, and a print to a
// file). It never writes over a file of the data folder (a crew member's file, a shared one, the library's own, or a
// file that has one of their names), however the folder is reached, nor a file of such a name into a folder that holds
// such files; never through a link and never over a read-only file; it replaces another existing file only when the
// user says so; and it writes through a temporary file and a rename, so that a failed export leaves the old file whole.
namespace kyt::ExportFile {

// Why an export may not write to the path at all; empty when it may.
QString Refusal(const QString& path);
// Raises the library's general error with the refusal, when there is one.
void Check(const QString& path);
// True when no file is at the path yet, or the user answers Yes to "'<file>' already exists. Replace it?" (No is the
// default), asked through the prompt service with the title.
bool MayReplace(const QString& path, const QString& title);
// The print dialog through the prompt service, titled so; true when the user chose to print. A print to a file that an
// export would not write (Refusal) is not made: the reason is shown and the answer is false.
bool AskPrint(QPrinter& printer, QWidget* owner, const QString& title);
// Puts the bytes in the file's place in one step; raises the library's general error with the reason.
void Write(const QString& path, const QByteArray& bytes);

}  // namespace kyt::ExportFile
