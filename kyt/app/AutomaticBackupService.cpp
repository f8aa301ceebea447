#include "kyt/app/AutomaticBackupService.h"

#include "kyt/toolkit/Installed.h"

namespace kyt {
namespace {

// No zip writer yet: the backup is never offered.
class NoAutomaticBackup final : public AutomaticBackupService {
public:
    bool IsAvailable() override { return false; }
    void Run(const QString&, const QString&) override {}
};

// The module's one piece of state: the service in force.
Installed<AutomaticBackupService>& TheService() {
    static Installed<AutomaticBackupService> service;
    return service;
}

}  // namespace

AutomaticBackupService::~AutomaticBackupService() = default;

AutomaticBackupService& AutomaticBackupService::Current() {
    return TheService().Get<NoAutomaticBackup>();
}

void AutomaticBackupService::Install(std::shared_ptr<AutomaticBackupService> service) {
    TheService().Set(std::move(service));
}

}  // namespace kyt
