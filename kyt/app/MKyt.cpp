#include "kyt/app/MKyt.h"

#include <QCoreApplication>
#include <QThread>

#include "kyt/app/AutomaticBackupFolder.h"
#include "kyt/app/AutomaticBackupService.h"
#include "kyt/app/LibraryErrors.h"
#include "kyt/app/MainWindows.h"
#include "kyt/app/Main_module.h"
#include "kyt/app/ViewOnlyFolder.h"
#include "kyt/toolkit/PromptService.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/EnumMatrix.h"
#include "kytdb/core/KytCommon.h"
#include "kytdb/core/KytError.h"
#include "kytdb/settings/GlobalOptions.h"
#include "kytdb/settings/PilotCurrencyChecks.h"
#include "kytdb/settings/PilotSettings.h"

namespace kyt::MKyt {
namespace {

// The module's state: the database object and the exiting flag, kept until the process ends.
struct State {
    std::unique_ptr<kytdb::KytDatabase> database;
    bool exiting = false;
};

State& TheState() {
    static State state;
    return state;
}

}  // namespace

kytdb::KytDatabase& GetDatabase() {
    State& state = TheState();
    if (!state.database) state.database = std::make_unique<kytdb::KytDatabase>();
    return *state.database;
}

bool PilotAlreadyExists(const QString& name) {
    if (!GetDatabase().Pilots()->Exists(name)) return false;
    Prompts().MsgBox(QStringLiteral("Crew member already exists."), kytExclamation, QStringLiteral("Error"));
    return true;
}

void RunAutomaticBackup() {
    AutomaticBackupService& backup = AutomaticBackupService::Current();
    if (!backup.IsAvailable()) return;
    const auto options = GetDatabase().Options();
    if (!options->RunAutomaticBackup()) return;
    const QString dataFolder = Main_module::DataFolder();
    const QString backupFolder = AutomaticBackupFolder::Resolve(dataFolder, options->AutomaticBackupFolder());
    // A folder that is only viewed is not written, not even by a backup of its own into it.
    if (ViewOnlyFolder::Viewing() && ViewOnlyFolder::BackupIntoDataFolder(dataFolder, backupFolder)) return;
    backup.Run(dataFolder, backupFolder);
}

std::vector<CurrencyCheckDue> CurrencyChecksDue(double workingDate) {
    std::vector<CurrencyCheckDue> due;
    const auto pilots = GetDatabase().Pilots()->All();
    for (const auto& pilot : *pilots) {
        const auto settings = pilot->Settings();
        for (const auto& check : *settings->CurrencyChecks()) {
            if (check->AlertLevel(workingDate) != kytdb::dbPilotCurrencyCheckAlertNone) {
                due.push_back({check, pilot->Name()});
            }
        }
    }
    return due;
}

void EnsurePilotRegulation(const kytdb::Pilot& pilot) {
    const auto settings = pilot.Settings();
    if (kytdb::KytCommon::GetRegulationChoices()->Exists(static_cast<int32_t>(settings->CAOSetup()))) return;
    settings->SetupForRegulation(kytdb::dbCAO481Appendix4);
    settings->Save();
}

void ExitProgram() {
    State& state = TheState();
    if (state.exiting) return;
    state.exiting = true;
    // Leaving must not fail: a library error on the way out is told, and the program still ends.
    try {
        // Nothing to unload when start-up ended before any windows were put in force.
        if (MainWindows::IsInstalled()) MainWindows::Current().Unload();
        if (GetDatabase().Pilots()->Count() > 0 && Main_module::AutomaticBackupsEnabled()) RunAutomaticBackup();
    } catch (const kytdb::KytError& error) {
        LibraryErrors::Show(error);
    }
    // Outside any event loop there is nothing to leave, and Qt would refuse every later loop of the thread.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

bool Exiting() {
    return TheState().exiting;
}

void ResetExitingForTesting() {
    TheState().exiting = false;
}

}  // namespace kyt::MKyt
