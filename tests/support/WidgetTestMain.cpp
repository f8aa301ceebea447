#include <QApplication>

#include "tests/support/WidgetTestMain.h"

int main(int argc, char** argv) {
    return kyttest::RunWidgetTests<QApplication>(argc, argv);
}
