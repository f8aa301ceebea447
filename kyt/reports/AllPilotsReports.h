#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QPrinter;
class QWidget;

namespace kyt::platform {
class TextPrinter;
}

namespace kyt {

// The printouts that cover every crew member at once, started from the crew summary's report menu and from the
// window of the checks due. One object per request.
class AllPilotsReports {
public:
    enum Report : int16_t {
        kytReportCurrencyChecksDue = 0,
        kytReportPilotSummary = 1,
        kytReportKytBatch = 2,
        kytReportKyt = 3,
    };

    // Whether the program can print that report; the others are offered disabled.
    static bool IsAvailable(int16_t report);
    // Prints the report as at the work date; returns when it is done or was cancelled.
    void DoPrint(int16_t report, double workDate, QWidget* owner);

    // The list of the checks due at the work date, printed on the date given as today.
    static void PrintCurrencyChecksDue(platform::TextPrinter& printer, double workDate, const QDate& today);
    // Every crew member's day record report over the range, one after another in one print job on the printer, each
    // from a new page, under one progress window clear of the owner that says whom it reads, lays out or prints.
    // Told each crew member's name before that report is built; false when the printing failed (after the printer
    // warning) or the user cancelled it: a file the printer was writing is then removed, and what had gone to a
    // printer is told.
    static bool PrintBatch(QPrinter& printer, double startDate, double endDate, bool includeRemarks,
                           const std::function<void(const QString& name)>& progress = {}, QWidget* owner = nullptr);
    // What the message says of a batch stopped once that many pages had gone to the printer: the crew members
    // printed whole (with their pages), then the one under way. Empty when nothing had gone.
    static QString StoppedBatchText(const std::vector<std::pair<QString, int>>& printed, const QString& underWay,
                                    int pagesSent);

private:
    void PrintChecksDue(double workDate, QWidget* owner);
    void PrintBatchOverRange(double startDate, double endDate, QWidget* owner);
    void PrintAllCrewOnDate(double date, QWidget* owner);
    // The print dates window of the report in that style; its answer goes to the handler, which runs inside it.
    void AskDates(int16_t report, int32_t style, double workDate, QWidget* owner);
};

}  // namespace kyt
