#include "kyt/reports/AllPilotsReports.h"

#include <QFont>
#include <QPrinter>

#include "kyt/app/MKyt.h"
#include "kyt/app/Misc.h"
#include "kyt/reports/MPrint.h"
#include "kyt/toolkit/ChoiceLists.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/PromptService.h"
#include "kytdb/core/EnumMatrix.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/settings/PilotCurrencyCheck.h"
#include "platform/report/PainterTextPrinter.h"

namespace kyt {
namespace {

// The printer's columns are character places of its font; 10-point Arial's average character is about 120 twips.
constexpr int kTwipsPerColumn = 120;

int ColumnTwips(int column) {
    return (column - 1) * kTwipsPerColumn;
}

QString LongDate(const QDate& date) {
    return QLocale().toString(date, QLocale::LongFormat);
}

}  // namespace

bool AllPilotsReports::IsAvailable(int16_t report) {
    return report == kytReportCurrencyChecksDue;
}

void AllPilotsReports::DoPrint(int16_t report, double workDate, QWidget* owner) {
    if (!IsAvailable(report) || !Misc::IsPrinterInstalled()) return;
    QPrinter printer;
    const QString title = ChoiceLists::AllPilotsReportTypes().Description(report);
    if (!Prompts().PrintDialog(printer, owner, title)) return;
    printer.setPageOrientation(QPageLayout::Portrait);
    platform::PainterTextPrinter output(printer);
    PrintCurrencyChecksDue(output, workDate, Prompts().Now().date());
}

void AllPilotsReports::PrintCurrencyChecksDue(platform::TextPrinter& printer, double workDate, const QDate& today) {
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
    printer.EndDoc();
}

}  // namespace kyt
