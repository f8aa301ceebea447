// Shows one of the program's dialogs on a crew member of a data folder, without the steps that lead to it in the
// program, and waits until it is closed or the process is ended: for screenshots of dialogs that a running program
// opens only on a click.
//
//     kyt_showwindow <data folder> <window> <crew member>
//
// Windows: frmEarliestSignOnSetup, frmFAIDExport and frmDataExportAll (every crew member; the crew member is not
// used by these two).
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <memory>

#include "kyt/app/Main_module.h"
#include "kyt/panes/frmEarliestSignOnSetup.h"
#include "kyt/transfer/frmDataExport.h"
#include "kyt/transfer/frmFAIDExport.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytError.h"

namespace {

std::unique_ptr<QDialog> NewWindow(const QString& window, kytdb::KytDatabase& database, const QString& crewMember) {
    if (window == QStringLiteral("frmEarliestSignOnSetup")) {
        auto dialog = std::make_unique<kyt::frmEarliestSignOnSetup>();
        dialog->Initialize(database.Pilots()->Item(crewMember)->Settings());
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
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: kyt_showwindow <data folder> <window> <crew member>\n");
        return 2;
    }
    try {
        kytdb::KytDatabase database;
        const QString folder = QDir(arguments[1]).absolutePath() + u'/';
        database.OpenDatabase(folder);
        kyt::Main_module::setDataFolder(folder);
        const auto dialog = NewWindow(arguments[2], database, arguments[3]);
        if (!dialog) {
            std::fprintf(stderr, "kyt_showwindow: no window %s\n", qPrintable(arguments[2]));
            return 2;
        }
        return dialog->exec();
    } catch (const kytdb::KytError& error) {
        std::fprintf(stderr, "kyt_showwindow: %s\n", qPrintable(error.Description()));
        return 1;
    }
}
