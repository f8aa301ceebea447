/*
 * Holds the shared steps of printing: the font and labels of report layouts, the warning for a
 * failed print, the launch of four reports, and text output for printouts without a layout. Each
 * launcher builds its report as a local, loads it from the pilot and shows it. The day record and
 * logbook launchers load through LoadOver and go on to the preview only if loading succeeded.
 */
#include "kyt/reports/MPrint.h"

#include <QFontMetricsF>

#include "kyt/reports/rptPilotCurrencyChecks.h"
#include "kyt/reports/rptPilotExperienceSummary.h"
#include "kyt/reports/rptPilotKYT.h"
#include "kyt/reports/rptPilotLogbook.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/WorkProgress.h"
#include "platform/report/Report.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportSection.h"
#include "platform/report/ReportText.h"
#include "platform/report/ReportTypes.h"
#include "platform/report/TextPrinter.h"

namespace kyt::MPrint {
namespace {

// Loads the report under a progress window of its own, clear of the owner, which closes before the preview shows.
bool LoadOver(QWidget* owner, platform::Report& report, const std::function<bool(WorkProgress&)>& load) {
    WorkProgress progress(report.Layout().Title(), 1, owner);
    return load(progress);
}

}  // namespace

bool AskIncludeRemarks() {
    // The second button, No, is the default, so pressing Enter leaves the remarks out.
    return Prompts().MsgBox(QStringLiteral("Do you want to include Remarks in the print out?"),
                            kytYesNo | kytQuestion | kytDefaultButton2, QStringLiteral("Print Remarks")) == kytYes;
}

QFont ReportFont(double points, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

platform::ReportControl& AddLabel(platform::ReportSection& section, const QString& name, const QRect& place,
                                  const QString& caption, double points, bool bold) {
    platform::ReportControl& label = section.AddLabel(name, place, caption);
    label.setFont(ReportFont(points, bold));
    return label;
}

void ShowReportPrintError(platform::ReportError& error) {
    error.showError = false;
    Prompts().MsgBox(
        QStringLiteral("An error occured while attempting to print, please check your printer settings: ") +
            error.description + QStringLiteral("."),
        kytExclamation);
}

// The report is also the connection's context object, so the captured reference is dropped
// together with it. Unload runs before the warning, which waits for the user's answer; the error
// must therefore stay valid through Unload.
void EndReportOnError(platform::Report& report) {
    QObject::connect(&report, &platform::Report::Error, &report, [&report](platform::ReportError* error) {
        report.Unload();
        ShowReportPrintError(*error);
    });
}

void ShowPrintJobError(const QString& description) {
    // An error built here gives the job the same wording as a report's own signal.
    platform::ReportError error;
    error.job = platform::ReportJob::Print;
    error.description = description;
    ShowReportPrintError(error);
}

void PrintCurrencyChecksReport(const std::shared_ptr<kytdb::Pilot>& pilot, double date, QWidget* owner) {
    // The report is a local and is destroyed on return, so Show has to block until the preview
    // closes.
    rptPilotCurrencyChecks report;
    report.Load(*pilot, date);
    report.Show(owner);
}

void PrintExperienceSummaryReport(const std::shared_ptr<kytdb::Pilot>& pilot, double endDate, double startDate,
                                  QWidget* owner) {
    rptPilotExperienceSummary report;
    // The end date goes first here, unlike in the two launchers below.
    report.Load(*pilot, endDate, startDate);
    report.Show(owner);
}

void PrintKytReport(const std::shared_ptr<kytdb::Pilot>& pilot, double startDate, double endDate, bool includeRemarks,
                    QWidget* owner) {
    rptPilotKYT report;
    // The lambda may refer to the arguments and the report because LoadOver calls it before
    // returning and does not keep it.
    if (LoadOver(owner, report.Report(), [&](WorkProgress& progress) {
            return report.Load(*pilot, startDate, endDate, includeRemarks, progress);
        }))
        report.Show(owner);
}

void PrintLogbookReport(const std::shared_ptr<kytdb::Pilot>& pilot, double startDate, double endDate, QWidget* owner) {
    rptPilotLogbook report;
    if (LoadOver(owner, report.Report(),
                 [&](WorkProgress& progress) { return report.Load(*pilot, startDate, endDate, progress); }))
        report.Show(owner);
}

QString FitToControl(const platform::ReportControl& control, const QString& text) {
    // The text has to be measured in the same units as the control's width, hence the twips
    // version of its font.
    const QFontMetricsF metrics(platform::ReportText::TwipsFont(control.Font()));
    return metrics.elidedText(text, Qt::ElideRight, control.Geometry().width());
}

void PrintAtColumn(platform::TextPrinter& printer, const QString& text, int column) {
    printer.SetCurrentX(column);
    printer.Print(text, false);
}

void PrintUnderlinedAtColumn(platform::TextPrinter& printer, const QString& text, int column) {
    // Underlining is switched off again afterwards, so text printed next is plain even if the
    // printer was underlining before the call.
    SetPrinterUnderline(printer, true);
    PrintAtColumn(printer, text, column);
    SetPrinterUnderline(printer, false);
}

void PrintUnderlined(platform::TextPrinter& printer, const QString& text) {
    SetPrinterUnderline(printer, true);
    printer.Print(text, false);
    SetPrinterUnderline(printer, false);
}

void SetPrinterUnderline(platform::TextPrinter& printer, bool underline) {
    printer.SetUnderline(underline);
}

}  // namespace kyt::MPrint
