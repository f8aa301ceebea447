#include <QApplication>

#include "packageimport/ImportProgram.h"
#include "packageimport/ImportPrompts.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    kyt::packageimport::MessageBoxPrompts prompts;
    kyt::packageimport::ImportProgram program(prompts, QApplication::applicationDirPath());
    return program.Run(QApplication::arguments().mid(1));
}
