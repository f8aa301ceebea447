#include "kytdb/api/LibraryServices.h"

#include <mutex>

#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotViews.h"
#include "kytdb/data/DayHoursStore.h"
#include "kytdb/regulation/IRegulationFactory.h"
#include "kytdb/rulesets/BuiltInRegulationFactory.h"
#include "kytdb/settings/CrewViews.h"
#include "kytdb/settings/IPilotHoursStore.h"

namespace kytdb::LibraryServices {

void Install() {
    // Every database object installs them, and two programs in one process (threads with a database each) may
    // start at once: a service is installed once, never swapped under a thread that uses it.
    static std::mutex installing;
    const std::lock_guard lock(installing);
    if (!RegulationFactoryInstalled()) SetRegulationFactory(BuiltInRegulationFactory());
    if (!PilotHoursStoreInstalled()) SetPilotHoursStore(Data::NewPilotHoursStore());
    if (!CrewViews::Installed()) {
        CrewViews::Install(&PilotViews::GetPilot);
        CrewViews::InstallNamer([](const Pilot& pilot) { return pilot.Name(); });
    }
}

}  // namespace kytdb::LibraryServices
