// Shows one of the program's dialogs on a crew member of a data folder, without the steps that lead to it in the
// program, and waits until it is closed or the process is ended: for screenshots of dialogs that a running program
// opens only on a click.
//
//     kyt_showwindow <data folder> <window> <crew member>
//
// Windows: frmEarliestSignOnSetup, frmSetup and frmSetupCopy on a crew member; frmNewPilot, frmGlobalOptions,
// frmAircraft (the register), frmFAIDExport, frmDataExportAll (every crew member), frmNotificationsAdministration and
// frmNotification (the first notice pending) without one; frmNotificationsForCrewMember on a crew member.
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <memory>

#include "kyt/app/Main_module.h"
#include "kyt/notifications/frmNotification.h"
#include "kyt/notifications/frmNotificationsAdministration.h"
#include "kyt/notifications/frmNotificationsForCrewMember.h"
#include "kyt/panes/frmEarliestSignOnSetup.h"
#include "kyt/setup/frmAircraft.h"
#include "kyt/setup/frmGlobalOptions.h"
#include "kyt/setup/frmNewPilot.h"
#include "kyt/setup/frmSetup.h"
#include "kyt/setup/frmSetupCopy.h"
#include "kyt/transfer/frmDataExport.h"
#include "kyt/transfer/frmFAIDExport.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Notifications.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytError.h"

namespace {

// The dialog filled as its command fills it; nullptr for a window this tool does not know.
std::unique_ptr<QDialog> NewWindow(kytdb::KytDatabase& database, const QString& window, const QString& pilot) {
    if (window == QStringLiteral("frmNewPilot")) {
        auto dialog = std::make_unique<kyt::frmNewPilot>();
        dialog->Initialize();
        return dialog;
    }
    if (window == QStringLiteral("frmGlobalOptions")) return std::make_unique<kyt::frmGlobalOptions>();
    if (window == QStringLiteral("frmAircraft")) return std::make_unique<kyt::frmAircraft>();
    if (window == QStringLiteral("frmNotificationsAdministration"))
        return std::make_unique<kyt::frmNotificationsAdministration>();
    if (window == QStringLiteral("frmNotification")) {
        auto dialog = std::make_unique<kyt::frmNotification>();
        const auto pending = database.Notifications()->PendingAcceptance();
        dialog->Load(pending->Count() > 0 ? pending->Item(1) : database.Notifications()->Add());
        return dialog;
    }
    if (window == QStringLiteral("frmFAIDExport")) {
        auto dialog = std::make_unique<kyt::frmFAIDExport>();
        dialog->Load();
        return dialog;
    }
    if (window == QStringLiteral("frmDataExportAll")) {
        auto dialog = std::make_unique<kyt::frmDataExport>();
        dialog->InitializeForAllPilots();
        return dialog;
    }
    if (pilot.isEmpty()) return nullptr;
    if (window == QStringLiteral("frmEarliestSignOnSetup")) {
        auto dialog = std::make_unique<kyt::frmEarliestSignOnSetup>();
        dialog->Initialize(database.Pilots()->Item(pilot)->Settings());
        return dialog;
    }
    if (window == QStringLiteral("frmNotificationsForCrewMember")) {
        auto dialog = std::make_unique<kyt::frmNotificationsForCrewMember>();
        dialog->Load(database.Notifications(), database.Pilots()->Item(pilot));
        return dialog;
    }
    if (window == QStringLiteral("frmSetup")) {
        auto dialog = std::make_unique<kyt::frmSetup>();
        dialog->Initialize(database.Pilots()->Item(pilot), true);
        return dialog;
    }
    if (window == QStringLiteral("frmSetupCopy")) {
        auto dialog = std::make_unique<kyt::frmSetupCopy>();
        dialog->Initialize(database.Pilots()->Item(pilot)->Settings());
        return dialog;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 3 || arguments.size() > 4) {
        std::fprintf(stderr, "usage: kyt_showwindow <data folder> <window> [<crew member>]\n");
        return 2;
    }
    try {
        kytdb::KytDatabase database;
        const QString folder = QDir(arguments[1]).absolutePath() + u'/';
        database.OpenDatabase(folder);
        kyt::Main_module::setDataFolder(folder);
        const std::unique_ptr<QDialog> dialog = NewWindow(database, arguments[2], arguments.value(3));
        if (!dialog) {
            std::fprintf(stderr, "kyt_showwindow: unknown window %s, or no crew member for it\n",
                         qPrintable(arguments[2]));
            return 2;
        }
        return dialog->exec();
    } catch (const kytdb::KytError& error) {
        std::fprintf(stderr, "kyt_showwindow: %s\n", qPrintable(error.Description()));
        return 1;
    }
}
