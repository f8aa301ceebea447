/*
 * Runs the package import as a Qt desktop program and returns its exit code.
 */
#include <QApplication>

#include "kyt/toolkit/DesktopIdentity.h"
#include "packageimport/ImportProgram.h"
#include "packageimport/ImportPrompts.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    kyt::DesktopIdentity::Apply(QString::fromLatin1(kyt::DesktopIdentity::kPackageImportEntry));
    kyt::packageimport::MessageBoxPrompts prompts;
    kyt::packageimport::ImportProgram program(prompts, QApplication::applicationDirPath());
    // mid(1) drops the program's own name from the arguments.
    return program.Run(QApplication::arguments().mid(1));
}
