/*
 * Builds the take-off and landing rows inside a frame that another pane owns: two entry boxes, and
 * value labels for total, due and required. Edits in either box leave as one Changed signal.
 * Display sets the boxes and DisplayTotals the labels, while Takeoffs and Landings parse the boxes
 * again on each call.
 */
#include "kyt/panes/TakeoffLandingCounts.h"

#include <QLabel>

#include "kyt/panes/PaneLook.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/MaskedBox.h"
#include "kytdb/api/PilotDay.h"

namespace kyt {
namespace {

constexpr int kBoxWidth = 675;
// The four arrays below share one column index: 0 is the total, 1 the due figure and 2 the
// required one. The figures in the last are placeholders until DisplayTotals runs.
constexpr std::array<int, 3> kTitleWidths = {615, 375, 735};
constexpr std::array<const char*, 3> kTitles = {"90 Day", "Due", "Required"};
constexpr std::array<const char*, 3> kColumnNames = {"Total(1)", "Due", "Required"};
constexpr std::array<const char*, 3> kDesignFigures = {"123.4", "123.4", "12"};

}  // namespace

TakeoffLandingCounts::TakeoffLandingCounts(QWidget& frame, const Layout& layout) : QObject(&frame) {
    PaneLook::NewLabel(frame, QStringLiteral("lblNightTakeoffs"), QStringLiteral("Takeoffs:"),
                       {layout.captionLeft, layout.captionTops[0], 735, 255});
    PaneLook::NewLabel(frame, QStringLiteral("lblNightLandings"), QStringLiteral("Landings:"),
                       {layout.captionLeft, layout.captionTops[1], 735, 255});
    takeoffs = PaneLook::NewMaskedBox(frame, layout.boxPrefix + QStringLiteral("Takeoffs"), QStringLiteral("00"),
                                      {layout.boxLeft, layout.rowTops[0], kBoxWidth, 255});
    landings = PaneLook::NewMaskedBox(frame, layout.boxPrefix + QStringLiteral("Landings"), QStringLiteral("00"),
                                      {layout.boxLeft, layout.rowTops[1], kBoxWidth, 255});
    for (int column = 0; column < 3; ++column) {
        const int left = layout.columnLefts[column];
        QLabel* title = PaneLook::NewTitle(frame, layout.titleNames[column], QString::fromLatin1(kTitles[column]),
                                           {left, layout.titleTop, kTitleWidths[column], 195});
        // Only this title is kept, because its number of days depends on the settings; the other
        // two captions are fixed.
        if (column == 0) totalTitle = title;
        // The suffix completes a name for each row, so column 0 gives "lblTakeoffsTotal(1)" and
        // "lblLandingsTotal(1)".
        const QString name = QString::fromLatin1(kColumnNames[column]);
        const QString design = QString::fromLatin1(kDesignFigures[column]);
        takeoffFigures[column] = PaneLook::NewValue(frame, QStringLiteral("lblTakeoffs") + name, design,
                                                    {left, layout.rowTops[0], kBoxWidth, 285});
        landingFigures[column] = PaneLook::NewValue(frame, QStringLiteral("lblLandings") + name, design,
                                                    {left, layout.rowTops[1], kBoxWidth, 285});
    }
    // Changed says neither which box changed nor whether the user or the program did it, so the
    // owner has to tell a load from an edit.
    for (MaskedBox* box : {takeoffs, landings}) connect(box, &QLineEdit::textChanged, this, [this] { emit Changed(); });
}

void TakeoffLandingCounts::Display(int takeoffCount, int landingCount) {
    // There is no loading guard here. Each setText that alters a box emits Changed at once, so the
    // caller holds its own guard around this call.
    takeoffs->setText(DisplayFormat::TwoDigits(takeoffCount));
    landings->setText(DisplayFormat::TwoDigits(landingCount));
}

void TakeoffLandingCounts::DisplayTotals(kytdb::PilotDay& day, const Summaries& items) {
    // Each pair joins a row's labels with its summary items, so one body serves both rows. Column
    // 0 is written with one decimal; columns 1 and 2 use the general summary format.
    for (const auto& [figures, types] :
         {std::pair{&takeoffFigures, &items.takeoffs}, {&landingFigures, &items.landings}}) {
        (*figures)[0]->setText(DisplayFormat::SummaryOneDecimal(day.Summary((*types)[0], 1)));
        for (int column = 1; column < 3; ++column) {
            (*figures)[column]->setText(DisplayFormat::FormatSummaryValue(day.Summary((*types)[column], 1)));
        }
    }
}

int16_t TakeoffLandingCounts::Takeoffs() const {
    // The result can be negative, and the owning pane has to check for that before it stores the
    // count.
    return takeoffs->LeadingWhole();
}

int16_t TakeoffLandingCounts::Landings() const {
    return landings->LeadingWhole();
}

}  // namespace kyt
