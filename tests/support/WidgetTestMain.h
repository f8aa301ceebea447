#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <cstdlib>

namespace kyttest {

// KYT_TEST_SCREEN=1366x768 gives the offscreen platform one screen of that size instead of its own, so that the
// windows can be tried at the sizes users' screens have. The platform reads the file once, as it starts; the path
// of the file, empty when no screen was asked for.
QString AskForTestScreen();

// The fonts the widget tests lay out text in are the tests' own (tests/support/fonts.conf), whatever fonts the
// machine has: what a test finds of a line's breaks or a label's width must not hang on them. Set before the
// application starts, which reads the fonts once; FONTCONFIG_FILE set by the caller (the system's
// /etc/fonts/fonts.conf, to see what a test finds with the desktop's fonts) is kept.
void UseTheTestsFonts();

// Runs the tests of a widget test binary over an application object of the given class (QApplication, or the
// program's own where its safety net is under test) on the offscreen platform.
template <class Application>
int RunWidgetTests(int argc, char** argv) {
    // Widget tests run without a display; the platform must be chosen before the application exists.
    setenv("TZ", "UTC", 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LANG", "en_AU.UTF-8", 0);
    const QString screen = AskForTestScreen();
    UseTheTestsFonts();
    QStandardPaths::setTestModeEnabled(true);
    Application app(argc, argv);
    if (!screen.isEmpty()) QFile::remove(screen);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

}  // namespace kyttest
