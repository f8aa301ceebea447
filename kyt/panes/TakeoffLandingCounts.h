#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>

#include "kytdb/records/SummaryItemTypeEnum.h"

class QLabel;
class QWidget;

namespace kytdb {
class PilotDay;
}

namespace kyt {

class MaskedBox;

// Two rows, take-offs above landings, that the day's and the night's take-offs and landings panes share: the
// day's count the user types, the total over the crew member's look-back period, and the due and required figures
// of the recency requirement, each column under its title.
class TakeoffLandingCounts : public QObject {
    Q_OBJECT
public:
    // Where the rows lie in the frame (twips) and what the pane calls its own controls.
    struct Layout {
        int captionLeft = 0;
        std::array<int, 2> captionTops{};
        int boxLeft = 0;
        std::array<int, 2> rowTops{};
        int titleTop = 0;
        std::array<int, 3> columnLefts{};  // total, due, required
        QString boxPrefix;                 // "msk" or "mskNight"
        std::array<QString, 3> titleNames;
    };
    // The summary items of the totals, due and required figures: take-offs first, then landings.
    struct Summaries {
        std::array<kytdb::SummaryItemTypeEnum, 3> takeoffs;
        std::array<kytdb::SummaryItemTypeEnum, 3> landings;
    };

    TakeoffLandingCounts(QWidget& frame, const Layout& layout);

    // Counts as "00".
    void Display(int takeoffs, int landings);
    // Totals with one decimal (a text such as "NA" unchanged), due and required figures as the library gives them.
    void DisplayTotals(kytdb::PilotDay& day, const Summaries& items);
    // The whole numbers at the start of the boxes; 0 for an empty box.
    int16_t Takeoffs() const;
    int16_t Landings() const;
    bool HasTakeOffsOrLandings() const { return Takeoffs() > 0 || Landings() > 0; }

    MaskedBox* takeoffs = nullptr;
    MaskedBox* landings = nullptr;
    QLabel* totalTitle = nullptr;
    // Per column (total, due, required), take-offs and then landings.
    std::array<QLabel*, 3> takeoffFigures{};
    std::array<QLabel*, 3> landingFigures{};

signals:
    // Either box's text changed.
    void Changed();
};

}  // namespace kyt
