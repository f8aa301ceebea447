// Shows one of the program's dialogs on a crew member of a data folder, without the steps that lead to it in the
// program, and waits until it is closed or the process is ended: for screenshots of dialogs that a running program
// opens only on a click.
//
//     kyt_showwindow <data folder> <window> <crew member>
//
// Windows: frmEarliestSignOnSetup, frmSetup and frmSetupCopy on a crew member; frmNewPilot, frmGlobalOptions,
// frmAircraft (the register), frmArchive, frmFAIDExport, frmDataExportAll (every crew member), frmNotificationsAdministration and
// frmNotification (the first notice pending) without one; frmNotificationsForCrewMember, frmArchivePilot and
// frmEmailPackage (frmEmailPackageSettings: its second tab) on a crew member;
// frmSummaryItemSetup (no crew member); frmPilotExperienceSummary and frmPilotPastExperience (as at the crew member's
// last entry), and rptPilotExperienceSummary (its preview, as at the last entry); frmGraph on a crew member (the
// month of its last entry); the previews of rptPilotKYT and rptPilotLogbook (the month of the crew member's last
// entry), of rptPilotKYTAllPilots (every crew member on the last entry's date) and of rptPilotSummary (as at the
// last entry).
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <cstdio>
#include <memory>

#include "kyt/app/ExperienceSummaryPrinter.h"
#include "kyt/app/Main_module.h"
#include "kyt/experience/frmPilotExperienceSummary.h"
#include "kyt/experience/frmPilotPastExperience.h"
#include "kyt/notifications/frmNotification.h"
#include "kyt/notifications/frmNotificationsAdministration.h"
#include "kyt/notifications/frmNotificationsForCrewMember.h"
#include "kyt/panes/frmEarliestSignOnSetup.h"
#include "kyt/reports/ExperienceSummaryReportPrinter.h"
#include "kyt/reports/frmGraph.h"
#include "kyt/reports/rptPilotExperienceSummary.h"
#include "kyt/reports/rptPilotKYT.h"
#include "kyt/reports/rptPilotLogbook.h"
#include "kyt/reports/rptPilotSummary.h"
#include "kyt/setup/frmAircraft.h"
#include "kyt/setup/frmGlobalOptions.h"
#include "kyt/setup/frmNewPilot.h"
#include "kyt/setup/frmSetup.h"
#include "kyt/setup/frmSetupCopy.h"
#include "kyt/setup/frmSummaryItemSetup.h"
#include "kyt/transfer/frmArchive.h"
#include "kyt/transfer/frmDataExport.h"
#include "kyt/transfer/frmEmailPackage.h"
#include "kyt/transfer/frmFAIDExport.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Notifications.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/settings/PilotSettings.h"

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
    if (window == QStringLiteral("frmSummaryItemSetup")) {
        auto dialog = std::make_unique<kyt::frmSummaryItemSetup>();
        dialog->Form_Load();
        return dialog;
    }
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
    if (window == QStringLiteral("frmArchive")) {
        auto dialog = std::make_unique<kyt::frmArchive>();
        return dialog->Initialize() ? std::move(dialog) : nullptr;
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
    if (window == QStringLiteral("frmArchivePilot")) {
        auto dialog = std::make_unique<kyt::frmArchive>();
        dialog->setPilotToArchive(database.Pilots()->Item(pilot)->Name());
        return dialog;
    }
    if (window.startsWith(QStringLiteral("frmEmailPackage"))) {
        auto dialog = std::make_unique<kyt::frmEmailPackage>();
        dialog->setDataDirectory(kyt::Main_module::DataFolder());
        dialog->setPilot(database.Pilots()->Item(pilot));
        if (window.endsWith(QStringLiteral("Settings"))) dialog->tabMain->setCurrentIndex(1);
        return dialog;
    }
    if (window == QStringLiteral("frmNotificationsForCrewMember")) {
        auto dialog = std::make_unique<kyt::frmNotificationsForCrewMember>();
        dialog->Load(database.Notifications(), database.Pilots()->Item(pilot));
        return dialog;
    }
    const double lastEntry = database.Pilots()->Item(pilot)->Settings()->LastEntryDate();
    if (window == QStringLiteral("frmPilotExperienceSummary")) {
        // Its Print button as the program has it.
        kyt::ExperienceSummaryPrinter::Install(std::make_shared<kyt::ExperienceSummaryReportPrinter>());
        auto dialog = std::make_unique<kyt::frmPilotExperienceSummary>();
        return dialog->Load(database.Pilots()->Item(pilot), lastEntry) ? std::move(dialog) : nullptr;
    }
    if (window == QStringLiteral("frmPilotPastExperience")) {
        auto dialog = std::make_unique<kyt::frmPilotPastExperience>();
        return dialog->Load(database.Pilots()->Item(pilot), lastEntry) ? std::move(dialog) : nullptr;
    }
    if (window == QStringLiteral("frmGraph")) {
        auto dialog = std::make_unique<kyt::frmGraph>();
        dialog->Initialize(database.Pilots()->Item(pilot), lastEntry);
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

// The preview of one of the reports over the month of the crew member's last entry; false for a report this tool
// does not know.
bool ShowReport(kytdb::KytDatabase& database, const QString& name, const QString& pilotName) {
    const auto pilot = database.Pilots()->Item(pilotName);
    const double lastEntry = pilot->Settings()->LastEntryDate();
    const QDate last = kytdb::OleDate::ToDate(lastEntry);
    const double first = kytdb::OleDate::FromDate(QDate(last.year(), last.month(), 1));
    if (name == QStringLiteral("rptPilotExperienceSummary")) {
        kyt::rptPilotExperienceSummary report;
        report.Load(*pilot, lastEntry, 0.0);
        report.Show(nullptr);
    } else if (name == QStringLiteral("rptPilotKYT")) {
        kyt::rptPilotKYT report;
        report.Load(*pilot, first, lastEntry, true);
        report.Show(nullptr);
    } else if (name == QStringLiteral("rptPilotKYTAllPilots")) {
        kyt::rptPilotKYT report;
        report.LoadForAllPilots(lastEntry);
        report.Show(nullptr);
    } else if (name == QStringLiteral("rptPilotLogbook")) {
        kyt::rptPilotLogbook report;
        report.Load(*pilot, first, lastEntry);
        report.Show(nullptr);
    } else if (name == QStringLiteral("rptPilotSummary")) {
        kyt::rptPilotSummary report;
        report.Load(lastEntry);
        report.Show(nullptr);
    } else {
        return false;
    }
    return true;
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
        if (arguments[2].startsWith(QStringLiteral("rpt")) && arguments.size() == 4 &&
            ShowReport(database, arguments[2], arguments[3]))
            return 0;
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
