// The main program: start-up, then the windows' event loop until MKyt::ExitProgram leaves it.
#include <QApplication>

#include "kyt/app/AutomaticBackupService.h"
#include "kyt/app/CopySettingsWindow.h"
#include "kyt/app/ExperienceSummaryPrinter.h"
#include "kyt/app/KytApplication.h"
#include "kyt/app/MKyt.h"
#include "kyt/app/MainWindows.h"
#include "kyt/app/Main_module.h"
#include "kyt/app/StartupProbe.h"
#include "kyt/mainwindow/ProgramMainWindows.h"
#include "kyt/reports/ExperienceSummaryReportPrinter.h"
#include "kyt/setup/SetupCopySettingsWindow.h"
#include "kyt/summary/PilotSummaryWindows.h"
#include "kyt/summary/SummaryWindows.h"
#include "kyt/toolkit/DesktopIdentity.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/transfer/ZipAutomaticBackup.h"
#include "kytdb/core/KytError.h"

namespace {

// Gives the process exit code: 0 when start-up itself ended the program, 1 when it failed or a
// KytError escaped, otherwise the code the event loop was left with.
int Run() {
    using kyt::Main_module::StartupResult;
    try {
        kyt::StartupProbe::AnswerModals();
        switch (kyt::Main_module::Main()) {
            case StartupResult::Ended:
                return 0;
            case StartupResult::Failed:
                return 1;
            // The one result that goes on to the event loop; the other two return before Arm() and
            // exec().
            case StartupResult::Running:
                break;
        }
        kyt::StartupProbe::Arm();
        return QApplication::exec();
    } catch (const kytdb::KytError& error) {
        // A library failure that no window caught: told, never a crash.
        kyt::Prompts().MsgBox(error.Description(), kyt::kytCritical);
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Qt needs the application object before any widget. Declared first in main, it is also
    // destroyed last, after the releases at the end.
    kyt::KytApplication app(argc, argv);
    // Qt builds the default QSettings location from these two names, so they are set before
    // start-up code can run.
    QCoreApplication::setOrganizationName(QString::fromLatin1(kyt::SettingsKeys::kOrganisation));
    QCoreApplication::setApplicationName(QString::fromLatin1(kyt::SettingsKeys::kAppName));
    kyt::DesktopIdentity::Apply(QString::fromLatin1(kyt::DesktopIdentity::kProgramEntry));
    // Leaving is MKyt::ExitProgram's: closing one window never ends the program by itself.
    QApplication::setQuitOnLastWindowClosed(false);
    // The windows and services are installed before Run(), because start-up already runs in there.
    // The lambda creates the summary windows when it is called, not here.
    kyt::MainWindows::Install(std::make_shared<kyt::ProgramMainWindows>(
        [] { return std::make_unique<kyt::PilotSummaryWindows>(kyt::SummaryWindows()); }));
    kyt::CopySettingsWindow::Install(std::make_shared<kyt::SetupCopySettingsWindow>());
    kyt::ExperienceSummaryPrinter::Install(std::make_shared<kyt::ExperienceSummaryReportPrinter>());
    kyt::AutomaticBackupService::Install(std::make_shared<kyt::ZipAutomaticBackup>());
    // A KytError comes back from Run() as an exit code instead of an exception, so the releases
    // below still take place after one.
    const int exitCode = Run();
    // The windows go while the application they belong to still exists.
    kyt::MainWindows::Install(nullptr);
    kyt::ExperienceSummaryPrinter::Install(nullptr);
    kyt::AutomaticBackupService::Install(nullptr);
    kyt::CopySettingsWindow::Install(nullptr);
    // Released last, so the prompt service stays in place while the windows and the other services
    // go.
    kyt::PromptService::Install(nullptr);
    return exitCode;
}
