#pragma once

#include <functional>

class QWidget;

namespace kyt {

class IDutyTimesPane;
class IEarliestSignOnPane;
class IFlightTakeoffsAndLandingsPane;
class IFlightTimesPane;
class IInstrumentChecksPane;
class IInstrumentPane;
class INightFlightPane;
class IRemarksPane;
class ISectorsPane;

// The nine panes of the "Day Hours" tab, owned by the tab as their parent widget. The earliest sign-on pane may be
// missing; every procedure that uses it tests for it first.
struct DayPanes {
    IEarliestSignOnPane* earliestSignOn = nullptr;
    IDutyTimesPane* dutyTimes = nullptr;
    IFlightTimesPane* flightTimes = nullptr;
    ISectorsPane* sectors = nullptr;
    IFlightTakeoffsAndLandingsPane* flightTakeoffsAndLandings = nullptr;
    IInstrumentPane* instrument = nullptr;
    INightFlightPane* nightFlight = nullptr;
    IInstrumentChecksPane* instrumentChecks = nullptr;
    IRemarksPane* remarks = nullptr;
};

// Creates the nine panes as children of the tab page, in the order of the tab's rows.
using DayPaneMaker = std::function<DayPanes(QWidget* page)>;

}  // namespace kyt

namespace kyt {

// The panes the main window shows. The earliest sign-on pane is not built yet: an empty frame stands in for it
// and stores nothing.
DayPanes NewDayPanes(QWidget* page);

}  // namespace kyt
