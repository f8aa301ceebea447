// Shows one of the program's dialogs on a crew member of a data folder, without the steps that lead to it in the
// program, and waits until it is closed or the process is ended: for screenshots of dialogs that a running program
// opens only on a click.
//
//     kyt_showwindow <data folder> <window> <crew member>
//
// Windows: frmEarliestSignOnSetup, frmPilotExperienceSummary and frmPilotPastExperience (as at the crew member's
// last entry), and rptPilotExperienceSummary (its preview, as at the last entry).
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <memory>

#include "kyt/app/ExperienceSummaryPrinter.h"
#include "kyt/app/MKyt.h"
#include "kyt/experience/frmPilotExperienceSummary.h"
#include "kyt/experience/frmPilotPastExperience.h"
#include "kyt/panes/frmEarliestSignOnSetup.h"
#include "kyt/reports/ExperienceSummaryReportPrinter.h"
#include "kyt/reports/rptPilotExperienceSummary.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytError.h"
#include "kytdb/settings/PilotSettings.h"

namespace {

int Show(const QString& window, const std::shared_ptr<kytdb::Pilot>& pilot) {
    const double date = pilot->Settings()->LastEntryDate();
    if (window == QStringLiteral("frmEarliestSignOnSetup")) {
        kyt::frmEarliestSignOnSetup dialog;
        dialog.Initialize(pilot->Settings());
        return dialog.exec();
    }
    if (window == QStringLiteral("frmPilotExperienceSummary")) {
        // Its Print button as the program has it.
        kyt::ExperienceSummaryPrinter::Install(std::make_shared<kyt::ExperienceSummaryReportPrinter>());
        kyt::frmPilotExperienceSummary dialog;
        return dialog.Load(pilot, date) ? dialog.exec() : 1;
    }
    if (window == QStringLiteral("frmPilotPastExperience")) {
        kyt::frmPilotPastExperience dialog;
        return dialog.Load(pilot, date) ? dialog.exec() : 1;
    }
    kyt::rptPilotExperienceSummary report;
    report.Load(*pilot, date, 0.0);
    report.Show(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const QStringList windows{"frmEarliestSignOnSetup", "frmPilotExperienceSummary", "frmPilotPastExperience",
                              "rptPilotExperienceSummary"};
    if (arguments.size() != 4 || !windows.contains(arguments[2])) {
        std::fprintf(stderr, "usage: kyt_showwindow <data folder> <%s> <crew member>\n",
                     qPrintable(windows.join(u'|')));
        return 2;
    }
    try {
        // The windows reach the library through the program's one database object.
        kytdb::KytDatabase& database = kyt::MKyt::GetDatabase();
        database.OpenDatabase(QDir(arguments[1]).absolutePath() + u'/');
        return Show(arguments[2], database.Pilots()->Item(arguments[3]));
    } catch (const kytdb::KytError& error) {
        std::fprintf(stderr, "kyt_showwindow: %s\n", qPrintable(error.Description()));
        return 1;
    }
}
