#include "kyt/mainwindow/DayPanes.h"

#include "kyt/panes/DutyTimesPane.h"
#include "kyt/panes/EarliestSignOnPane.h"
#include "kyt/panes/FlightTakeoffsAndLandingsPane.h"
#include "kyt/panes/FlightTimesPane.h"
#include "kyt/panes/InstrumentChecksPane.h"
#include "kyt/panes/InstrumentPane.h"
#include "kyt/panes/NightFlightPane.h"
#include "kyt/panes/RemarksPane.h"
#include "kyt/panes/SectorsPane.h"

namespace kyt {

DayPanes NewDayPanes(QWidget* page) {
    DayPanes panes;
    panes.earliestSignOn = new EarliestSignOnPane(page);
    panes.dutyTimes = new DutyTimesPane(page);
    panes.flightTimes = new FlightTimesPane(page);
    panes.sectors = new SectorsPane(page);
    panes.flightTakeoffsAndLandings = new FlightTakeoffsAndLandingsPane(page);
    panes.instrument = new InstrumentPane(page);
    panes.nightFlight = new NightFlightPane(page);
    panes.instrumentChecks = new InstrumentChecksPane(page);
    panes.remarks = new RemarksPane(page);
    return panes;
}

}  // namespace kyt
