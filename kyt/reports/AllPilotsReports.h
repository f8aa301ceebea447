#pragma once

#include <QDate>
#include <cstdint>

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

    // Whether the program can print that report yet; the others are offered disabled.
    static bool IsAvailable(int16_t report);
    // Prints the report as at the work date; returns when it is done or was cancelled.
    void DoPrint(int16_t report, double workDate, QWidget* owner);

    // The list of the checks due at the work date, printed on the date given as today.
    static void PrintCurrencyChecksDue(platform::TextPrinter& printer, double workDate, const QDate& today);
};

}  // namespace kyt
