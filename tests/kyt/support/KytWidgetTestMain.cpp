#include "kyt/app/KytApplication.h"
#include "tests/support/WidgetTestMain.h"

// The program's windows are tested over the program's own application object, with its safety net.
int main(int argc, char** argv) {
    return kyttest::RunWidgetTests<kyt::KytApplication>(argc, argv);
}
