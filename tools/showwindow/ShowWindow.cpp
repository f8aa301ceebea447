// Shows one of the program's dialogs on a crew member of a data folder, without the steps that lead to it in the
// program, and waits until it is closed or the process is ended: for screenshots of dialogs that a running program
// opens only on a click.
//
//     kyt_showwindow <data folder> <window> <crew member>
//
// Windows: frmEarliestSignOnSetup, frmSummaryItemSetup (which concerns no crew member: any name serves).
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <memory>

#include "kyt/panes/frmEarliestSignOnSetup.h"
#include "kyt/setup/frmSummaryItemSetup.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytError.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const QStringList windows{QStringLiteral("frmEarliestSignOnSetup"), QStringLiteral("frmSummaryItemSetup")};
    if (arguments.size() != 4 || !windows.contains(arguments[2])) {
        std::fprintf(stderr,
                     "usage: kyt_showwindow <data folder> frmEarliestSignOnSetup|frmSummaryItemSetup "
                     "<crew member>\n");
        return 2;
    }
    try {
        kytdb::KytDatabase database;
        database.OpenDatabase(QDir(arguments[1]).absolutePath() + u'/');
        if (arguments[2] == windows[1]) {
            kyt::frmSummaryItemSetup columns;
            columns.Form_Load();
            return columns.exec();
        }
        kyt::frmEarliestSignOnSetup dialog;
        dialog.Initialize(database.Pilots()->Item(arguments[3])->Settings());
        return dialog.exec();
    } catch (const kytdb::KytError& error) {
        std::fprintf(stderr, "kyt_showwindow: %s\n", qPrintable(error.Description()));
        return 1;
    }
}
