/*
 * Prints the reports that span the whole crew. DoPrint picks the route by report number: the
 * checks list and the summary go ahead with the work date, while the other two first ask for dates
 * in a modal window whose signals start the printing. The batch loads and prints one crew member's
 * report after another into a single job, and a stop is explained from the page counts gathered on
 * the way. The checks list is written line by line to a text printer instead.
 */
#include "kyt/reports/AllPilotsReports.h"

#include <QFont>
#include <QPrinter>

#include "kyt/app/ExportFile.h"
#include "kyt/app/LibraryErrors.h"
#include "kyt/app/MKyt.h"
#include "kyt/app/Misc.h"
#include "kyt/reports/MPrint.h"
#include "kyt/reports/ReportWorkProgress.h"
#include "kyt/reports/frmPrint.h"
#include "kyt/reports/rptPilotKYT.h"
#include "kyt/reports/rptPilotSummary.h"
#include "kyt/toolkit/ChoiceLists.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/WorkProgress.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/EnumMatrix.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/settings/PilotCurrencyCheck.h"
#include "platform/report/PainterTextPrinter.h"
#include "platform/report/ReportBatchPrinter.h"
#include "platform/report/ReportTypes.h"

namespace kyt {
namespace {

// The printer's columns are character places of its font; 10-point Arial's average character is about 120 twips.
constexpr int kTwipsPerColumn = 120;

// Columns count from 1, so column 1 is the left edge, column 10 lies at 9 * 120 = 1080 twips and
// column 20 at 2280.
int ColumnTwips(int column) {
    return (column - 1) * kTwipsPerColumn;
}

QString LongDate(const QDate& date) {
    return QLocale().toString(date, QLocale::LongFormat);
}

QString Title(int16_t report) {
    return ChoiceLists::AllPilotsReportTypes().Description(report);
}

}  // namespace

// The range test relies on the report numbers running without a gap from 0 to 3; for a number
// outside them DoPrint returns without a message.
bool AllPilotsReports::IsAvailable(int16_t report) {
    return report >= kytReportCurrencyChecksDue && report <= kytReportKyt;
}

void AllPilotsReports::DoPrint(int16_t report, double workDate, QWidget* owner) {
    if (!IsAvailable(report) || !Misc::IsPrinterInstalled()) return;
    switch (report) {
        case kytReportCurrencyChecksDue:
            PrintChecksDue(workDate, owner);
            break;
        case kytReportPilotSummary:
            LibraryErrors::Run([&] {
                rptPilotSummary summary;
                summary.Load(workDate);
                summary.Show(owner);
            });
            break;
        case kytReportKytBatch:
            AskDates(report, frmPrint::kytPrintDateRange, workDate, owner);
            break;
        // Only kytReportKyt arrives here, since IsAvailable has turned away the numbers outside
        // the enum.
        default:
            AskDates(report, frmPrint::kytPrintOneDate, workDate, owner);
            break;
    }
}

void AllPilotsReports::AskDates(int16_t report, int32_t style, double workDate, QWidget* owner) {
    frmPrint window(owner);
    window.Initialize(Title(report), style, workDate);
    // The handlers capture locals by reference, which holds because they run while ShowModal below
    // keeps this call open. Both must be connected before it.
    QObject::connect(&window, &frmPrint::PrintReportWithDateRange, &window, [&](double start, double end) {
        PrintBatchOverRange(start, end, &window);
        window.accept();
    });
    QObject::connect(&window, &frmPrint::PrintReportWithDate, &window, [&](double date) {
        LibraryErrors::Run([&] { PrintAllCrewOnDate(date, &window); });
        window.accept();
    });
    Prompts().ShowModal(window);
}

void AllPilotsReports::PrintAllCrewOnDate(double date, QWidget* owner) {
    rptPilotKYT report;
    report.LoadForAllPilots(date);
    report.Show(owner);
}

void AllPilotsReports::PrintBatchOverRange(double startDate, double endDate, QWidget* owner) {
    // The remarks answer is taken once and holds for every report of the batch; if AskPrint then
    // returns false, nothing is printed.
    const bool remarks = MPrint::AskIncludeRemarks();
    QPrinter printer(QPrinter::HighResolution);
    if (!ExportFile::AskPrint(printer, owner, Title(kytReportKytBatch))) return;
    LibraryErrors::Run([&] { PrintBatch(printer, startDate, endDate, remarks, {}, owner); });
}

bool AllPilotsReports::PrintBatch(QPrinter& printer, double startDate, double endDate, bool includeRemarks,
                                  const std::function<void(const QString& name)>& progress, QWidget* owner) {
    WorkProgress window(Title(kytReportKytBatch), 1, owner);
    platform::ReportBatchPrinter batch(printer);
    const auto pilots = MKyt::GetDatabase().Pilots()->All();
    std::vector<std::pair<QString, int>> printed;
    const QLocale locale;
    const int count = pilots->Count();
    int position = 0;
    for (const auto& pilot : *pilots) {
        const QString name = pilot->Name();
        if (progress) progress(name);
        rptPilotKYT report;
        // Each crew member's pages count from one again: which of how many tells how far the whole batch has come.
        const QString subject =
            QStringLiteral("%1 (%2 of %3)").arg(name, locale.toString(++position), locale.toString(count));
        ReportWorkProgress reportProgress(window, subject);
        // A Load that returns false stops the batch without printing that report, so its outcome
        // passes through the same checks as a stop during printing.
        const platform::ReportOutput::Outcome outcome =
            report.Load(*pilot, startDate, endDate, includeRemarks, window, subject)
                ? batch.Print(report.Report(), &reportProgress)
                : batch.Stop();
        if (!outcome.error.isEmpty()) {
            MPrint::ShowPrintJobError(outcome.error);
            return false;
        }
        if (outcome.stopped) {
            const QString told = StoppedBatchText(printed, name, outcome.pagesSent);
            if (!told.isEmpty()) Prompts().MsgBox(told, kytInformation, Title(kytReportKytBatch));
            return false;
        }
        // Reached only when the report neither failed nor was stopped, so the list holds finished
        // reports in print order, as StoppedBatchText needs.
        printed.emplace_back(name, report.Report().PageCount());
    }
    // Ending the job can still bring an error after the last report, so success is decided only
    // here.
    const QString error = batch.End();
    if (!error.isEmpty()) MPrint::ShowPrintJobError(error);
    return error.isEmpty();
}

// Takes whole reports off the pages sent, in print order, and gives the rest to the one under way.
// With A of 3 pages, B of 4 and 9 pages sent, A and B use 7, so the text names both and then the
// first 2 page(s) of the report under way.
QString AllPilotsReports::StoppedBatchText(const std::vector<std::pair<QString, int>>& printed, const QString& underWay,
                                           int pagesSent) {
    if (pagesSent <= 0) return QString();
    QStringList whole;
    int wholePages = 0;
    for (const auto& [name, pages] : printed) {
        if (wholePages + pages > pagesSent) break;
        whole.append(name);
        wholePages += pages;
    }
    QString text = QStringLiteral("Printing was stopped. What had gone to the printer will print:");
    if (!whole.isEmpty()) text += QStringLiteral(" the reports of ") + whole.join(QStringLiteral(", "));
    const int partPages = pagesSent - wholePages;
    if (partPages > 0) {
        text += whole.isEmpty() ? QStringLiteral(" ") : QStringLiteral(", and ");
        text += QStringLiteral("the first %1 page(s) of the report of %2").arg(partPages).arg(underWay);
    }
    return text + u'.';
}

void AllPilotsReports::PrintChecksDue(double workDate, QWidget* owner) {
    QPrinter printer;
    if (!ExportFile::AskPrint(printer, owner, Title(kytReportCurrencyChecksDue))) return;
    // Set after the dialog, so the list is in portrait whatever was chosen there, and before the
    // text printer is built on the printer.
    printer.setPageOrientation(QPageLayout::Portrait);
    platform::PainterTextPrinter output(printer);
    PrintCurrencyChecksDue(output, workDate, Prompts().Now().date());
}

void AllPilotsReports::PrintCurrencyChecksDue(platform::TextPrinter& printer, double workDate, const QDate& today) {
    // kTwipsPerColumn is worked out for this font and size, so a change to either calls for a new
    // column width.
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    font.setBold(true);
    printer.SetFont(font);
    printer.Print(QString(), true);
    printer.Print(QString(), true);
    MPrint::PrintUnderlinedAtColumn(printer, QStringLiteral("Pilot Currency Checks"), ColumnTwips(10));
    font.setBold(false);
    printer.SetFont(font);
    printer.Print(QString(), true);
    printer.Print(QString(), true);
    MPrint::PrintUnderlinedAtColumn(printer, QStringLiteral("Date Printed:"), ColumnTwips(10));
    printer.Print(u' ' + LongDate(today), true);
    MPrint::PrintUnderlinedAtColumn(printer, QStringLiteral("Date as at:"), ColumnTwips(10));
    printer.Print(u' ' + LongDate(kytdb::OleDate::ToDate(workDate)), true);
    printer.Print(QString(), true);
    QString previousName;
    // A name is printed only when it differs from the one before, so the checks of one crew member
    // must follow each other in the list, or the name appears again.
    for (const auto& due : MKyt::CurrencyChecksDue(workDate)) {
        if (due.pilotName != previousName) {
            MPrint::PrintAtColumn(printer, due.pilotName, ColumnTwips(10));
            printer.Print(QString(), true);
        }
        previousName = due.pilotName;
        MPrint::PrintAtColumn(
            printer,
            due.check->Name() + QStringLiteral(" - ") + DisplayFormat::DaysDueText(due.check->DaysDue(workDate)),
            ColumnTwips(20));
        printer.Print(QString(), true);
    }
    // Runs for an empty list too, which leaves the headings alone on the printout.
    printer.EndDoc();
}

}  // namespace kyt
