#include "kyt/mainwindow/DayPanes.h"

#include "kyt/panes/DutyTimesPane.h"
#include "kyt/panes/EarliestSignOnPane.h"
#include "kyt/panes/SectorsPane.h"
#include "kyt/panes/standin/EmptyFlightTakeoffsAndLandingsPane.h"
#include "kyt/panes/standin/EmptyFlightTimesPane.h"
#include "kyt/panes/standin/EmptyInstrumentChecksPane.h"
#include "kyt/panes/standin/EmptyInstrumentPane.h"
#include "kyt/panes/standin/EmptyNightFlightPane.h"
#include "kyt/panes/standin/EmptyRemarksPane.h"

namespace kyt {

DayPanes NewDayPanes(QWidget* page) {
    DayPanes panes;
    panes.earliestSignOn = new EarliestSignOnPane(page);
    panes.dutyTimes = new DutyTimesPane(page);
    panes.flightTimes = new EmptyFlightTimesPane(page);
    panes.sectors = new SectorsPane(page);
    panes.flightTakeoffsAndLandings = new EmptyFlightTakeoffsAndLandingsPane(page);
    panes.instrument = new EmptyInstrumentPane(page);
    panes.nightFlight = new EmptyNightFlightPane(page);
    panes.instrumentChecks = new EmptyInstrumentChecksPane(page);
    panes.remarks = new EmptyRemarksPane(page);
    return panes;
}

}  // namespace kyt
