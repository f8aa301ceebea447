#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace kytdb {

class PilotHours;

// How a day's hours reach and come from the day file. Reading and saving a day goes through the crew member's rule
// set and the day store, which sit above the settings and the rule sets, so the data layer implements this and the
// root object installs it. Each read makes new day objects; a name that is not in the crew table raises
// "Pilot not found: <name>".
class IPilotHoursStore {
public:
    virtual ~IPilotHoursStore() = default;
    // Reads the day again from the file into the crew member's records.
    virtual void RefreshDay(const QString& pilotName, double date) = 0;
    virtual bool IsPreLogbookEntry(const QString& pilotName, double date) = 0;
    // Saves the day, then the next day again (its duty hours include this day's duties after midnight).
    virtual void SaveDay(PilotHours& hours) = 0;
    // The stored day of the date, or a blank day of that date when nothing is stored.
    virtual std::shared_ptr<PilotHours> Day(const QString& pilotName, double date) = 0;
    // A blank day of the date, whatever is stored for it.
    virtual std::shared_ptr<PilotHours> BlankDay(const QString& pilotName, double date) = 0;
    // One day for each of the count days that end with lastDate, oldest first; a date without a record gives a
    // blank day of that date. Empty for a count of 0 or less.
    virtual std::vector<std::shared_ptr<PilotHours>> Range(const QString& pilotName, double lastDate,
                                                           int32_t count) = 0;
};

// Installs the store and returns the one it replaces.
std::shared_ptr<IPilotHoursStore> SetPilotHoursStore(std::shared_ptr<IPilotHoursStore> store);
bool PilotHoursStoreInstalled();
// The installed store; "Object is Nothing" when the library's services were not installed.
IPilotHoursStore& GetPilotHoursStore();

}  // namespace kytdb
