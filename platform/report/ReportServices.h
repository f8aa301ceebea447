#pragma once

#include <QString>
#include <memory>

#include "platform/report/ReportProgress.h"

class QDialog;
class QPrinter;
class QWidget;

namespace kyt::platform {

// What a report asks of the program around it: the print dialog, the name of a file to export to, showing its own
// error message and its notices, running its preview modally and showing the progress of long work. The program answers
// through its own dialogs; tests answer instead of a user.
class ReportServices {
public:
    virtual ~ReportServices() = default;

    // The print dialog for the printer; true when the user chose to print.
    virtual bool AskPrint(QPrinter& printer, QWidget* owner) = 0;
    // The path to export to, or an empty text when the user cancelled. The filter is in Qt's "PDF (*.pdf)" form.
    virtual QString AskExportPath(QWidget* owner, const QString& title, const QString& suggestedPath,
                                  const QString& filter) = 0;
    // Why the report may not be exported to the path the user chose, or an empty text when it may: the program knows
    // which files are its data, which a report must never be written over.
    virtual QString ExportRefusal(const QString& path) {
        (void)path;
        return {};
    }
    // The report's own message for an error that no handler of its error signal took on.
    virtual void ShowError(QWidget* owner, const QString& text) = 0;
    // Runs the preview modally and returns when it has closed.
    virtual void ShowModal(QDialog& preview) = 0;
    // The progress of one piece of long work on the report titled so (laying out, printing, exporting), shown clear
    // of the owner with a way to stop it, from now until it is destroyed; nullptr shows none and never stops.
    virtual std::unique_ptr<ReportProgress> Progress(QWidget* owner, const QString& title);
    // A message that is no error: what a stopped print job had already sent to the printer.
    virtual void ShowNotice(QWidget* owner, const QString& text);
};

}  // namespace kyt::platform
