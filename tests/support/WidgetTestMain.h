#pragma once

#include <gtest/gtest.h>
#include <QStandardPaths>
#include <cstdlib>

namespace kyttest {

// Runs the tests of a widget test binary over an application object of the given class (QApplication, or the
// program's own where its safety net is under test) on the offscreen platform.
template <class Application>
int RunWidgetTests(int argc, char** argv) {
    // Widget tests run without a display; the platform must be chosen before the application exists.
    setenv("TZ", "UTC", 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LANG", "en_AU.UTF-8", 0);
    QStandardPaths::setTestModeEnabled(true);
    Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

}  // namespace kyttest
