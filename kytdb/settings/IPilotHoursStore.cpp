#include "kytdb/settings/IPilotHoursStore.h"

#include "kytdb/core/ErrorDescriptions.h"

namespace kytdb {
namespace {

std::shared_ptr<IPilotHoursStore>& Installed() {
    static std::shared_ptr<IPilotHoursStore> store;
    return store;
}

}  // namespace

std::shared_ptr<IPilotHoursStore> SetPilotHoursStore(std::shared_ptr<IPilotHoursStore> store) {
    std::shared_ptr<IPilotHoursStore> previous = std::move(Installed());
    Installed() = std::move(store);
    return previous;
}

bool PilotHoursStoreInstalled() {
    return Installed() != nullptr;
}

IPilotHoursStore& GetPilotHoursStore() {
    if (!Installed()) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing, QStringLiteral("day store"));
    return *Installed();
}

}  // namespace kytdb
