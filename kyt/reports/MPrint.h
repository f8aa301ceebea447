#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <memory>

class QWidget;

namespace kytdb {
class Pilot;
}

namespace kyt::platform {
class Report;
class ReportSection;
class ReportControl;
struct ReportError;
class TextPrinter;
}  // namespace kyt::platform

// What the printed reports share: the remarks question, the answer to a report's error, the launch of the
// currency checks and experience reports, and the text routines of the printouts that use no report layout.
namespace kyt::MPrint {

// The face every report layout prints in (Arial, or the system's stand-in for it) at that size.
QFont ReportFont(double points, bool bold = false);
// A label of a report layout's section in that face.
platform::ReportControl& AddLabel(platform::ReportSection& section, const QString& name, const QRect& place,
                                  const QString& caption, double points, bool bold);

// "Do you want to include Remarks in the print out?"; true only for Yes.
bool AskIncludeRemarks();
// Every report's answer to its error signal: the printer warning with the error's text, and no message of the
// report's own.
void ShowReportPrintError(platform::ReportError& error);
// Makes a report answer its error signal so: it unloads itself and the user is warned.
void EndReportOnError(platform::Report& report);
// The same warning for a print job that no single report owns (a batch, the graph's copies).
void ShowPrintJobError(const QString& description);

// Builds the crew member's currency checks report as at the date and shows its preview over the owner; returns
// when the preview has closed.
void PrintCurrencyChecksReport(const std::shared_ptr<kytdb::Pilot>& pilot, double date, QWidget* owner);
// Builds the crew member's summary of experience, as at the end date when the start date is 0 and over the range
// otherwise, and shows its preview over the owner; returns when the preview has closed.
void PrintExperienceSummaryReport(const std::shared_ptr<kytdb::Pilot>& pilot, double endDate, double startDate,
                                  QWidget* owner);

// Builds the crew member's day record report over the range, with the remarks when asked, and shows its preview
// over the owner; returns when the preview has closed.
void PrintKytReport(const std::shared_ptr<kytdb::Pilot>& pilot, double startDate, double endDate, bool includeRemarks,
                    QWidget* owner);

void PrintLogbookReport(const std::shared_ptr<kytdb::Pilot>& pilot, double startDate, double endDate, QWidget* owner);

// The text shortened to one line of the report control, ending in "…" when it had to be cut.
QString FitToControl(const platform::ReportControl& control, const QString& text);

// Moves to the column (twips) and prints the text; the line goes on.
void PrintAtColumn(platform::TextPrinter& printer, const QString& text, int column);
void PrintUnderlinedAtColumn(platform::TextPrinter& printer, const QString& text, int column);
// Prints the text underlined where the printer stands; the line goes on.
void PrintUnderlined(platform::TextPrinter& printer, const QString& text);
void SetPrinterUnderline(platform::TextPrinter& printer, bool underline);

}  // namespace kyt::MPrint
