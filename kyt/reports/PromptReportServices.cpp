/*
 * Answers the report layer's questions with the program's own dialogs: ExportFile for the print
 * dialog and the refusal of a path, Prompts() for file names, messages and modal windows, and
 * ReportWorkProgress for progress. It keeps no state, so one object can serve many reports.
 */
#include "kyt/reports/PromptReportServices.h"

#include <QDialog>

#include "kyt/app/ExportFile.h"
#include "kyt/reports/ReportWorkProgress.h"
#include "kyt/toolkit/PromptService.h"

namespace kyt {

std::shared_ptr<platform::ReportServices> PromptReportServices::Shared() {
    // Made on the first call and kept until the program ends; callers share its ownership.
    static const auto services = std::make_shared<PromptReportServices>();
    return services;
}

bool PromptReportServices::AskPrint(QPrinter& printer, QWidget* owner) {
    return ExportFile::AskPrint(printer, owner, QStringLiteral("Print"));
}

QString PromptReportServices::AskExportPath(QWidget* owner, const QString& title, const QString& suggestedPath,
                                            const QString& filter) {
    return Prompts().GetSaveFileName(owner, title, suggestedPath, filter);
}

QString PromptReportServices::ExportRefusal(const QString& path) {
    return ExportFile::Refusal(path);
}

// The owner goes unused, since the message box is given only the text and its icon.
void PromptReportServices::ShowError(QWidget*, const QString& text) {
    Prompts().MsgBox(text, kytExclamation);
}

void PromptReportServices::ShowModal(QDialog& preview) {
    Prompts().ShowModal(preview);
}

std::unique_ptr<platform::ReportProgress> PromptReportServices::Progress(QWidget* owner, const QString& title) {
    return std::make_unique<ReportWorkProgress>(title, owner);
}

void PromptReportServices::ShowNotice(QWidget*, const QString& text) {
    Prompts().MsgBox(text, kytInformation);
}

}  // namespace kyt
