#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "kytdb/core/Collection.h"
#include "kytdb/settings/PilotCurrencyCheck.h"

namespace kytdb {

class SetupOptionsAll;

// A crew member's currency checks in order. Adding, deleting and changing checks reach the settings file only
// when the crew member's settings are saved; LastUpdated changes the cached settings at once.
class PilotCurrencyChecks {
    struct Key {
        explicit Key() = default;
    };

public:
    explicit PilotCurrencyChecks(Key);

    double LastUpdated() const;
    void setLastUpdated(double value);
    // The days of notice as last saved.
    int16_t DaysWarning() const;
    // Appends a new check; no test for an empty or repeated name, and only the first 50 checks are saved.
    std::shared_ptr<PilotCurrencyCheck> Add(const QString& strName);
    // Position 1 to Count; any other raises "Subscript out of range".
    const std::shared_ptr<PilotCurrencyCheck>& Item(int32_t intIndex) const { return m_checks.Item(intIndex); }
    // Refuses a mandatory check (error 1 naming it) and a check that is not in this list (error 14).
    void Delete(const std::shared_ptr<PilotCurrencyCheck>& objCheck);
    int32_t Count() const { return m_checks.Count(); }
    Collection<PilotCurrencyCheck>::const_iterator begin() const { return m_checks.begin(); }
    Collection<PilotCurrencyCheck>::const_iterator end() const { return m_checks.end(); }

    // Library-internal: binds the list to the cached settings and builds it from the named slots.
    void Init(std::shared_ptr<SetupOptionsAll> record);

private:
    friend std::shared_ptr<PilotCurrencyChecks> NewPilotCurrencyChecks();

    std::shared_ptr<SetupOptionsAll> m_record;
    Collection<PilotCurrencyCheck> m_checks;
};

// Library-internal: an empty list, to be bound with Init.
std::shared_ptr<PilotCurrencyChecks> NewPilotCurrencyChecks();

}  // namespace kytdb
