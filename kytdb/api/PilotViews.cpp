#include "kytdb/api/PilotViews.h"

#include "kytdb/api/Pilot.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/folder/DataFolder.h"

namespace kytdb::PilotViews {

std::shared_ptr<Pilot> GetPilot(const QString& name) {
    if (!Data::PilotExists(name)) Data::RaisePilotNotFound(name);
    return NewPilot(name);
}

std::shared_ptr<Collection<Pilot>> GetAllPilots() {
    auto all = std::make_shared<Collection<Pilot>>();
    for (const PilotTableEntry& entry : Data::PilotTable()) all->Add(GetPilot(entry.Name), entry.Name);
    return all;
}

}  // namespace kytdb::PilotViews
