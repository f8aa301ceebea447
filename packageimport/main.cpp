#include <QApplication>

#include "kyt/app/LargePageMemory.h"
#include "kyt/toolkit/DesktopIdentity.h"
#include "packageimport/ImportProgram.h"
#include "packageimport/ImportPrompts.h"

int main(int argc, char* argv[]) {
    // The import opens the whole data folder, as Kyt's start does.
    kyt::LargePageMemory::RestartWithLargePages(argv);
    QApplication app(argc, argv);
    kyt::DesktopIdentity::Apply(QString::fromLatin1(kyt::DesktopIdentity::kPackageImportEntry));
    kyt::packageimport::MessageBoxPrompts prompts;
    kyt::packageimport::ImportProgram program(prompts, QApplication::applicationDirPath());
    return program.Run(QApplication::arguments().mid(1));
}
