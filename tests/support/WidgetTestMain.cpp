#include <gtest/gtest.h>
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdlib>

namespace {

// KYT_TEST_SCREEN=1366x768 gives the offscreen platform one screen of that size instead of its own, so that the
// windows can be tried at the sizes users' screens have. The platform reads the file once, as it starts; the path
// of the file, empty when no screen was asked for.
QString AskForScreen() {
    const QString asked = qEnvironmentVariable("KYT_TEST_SCREEN");
    const auto size = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(asked);
    if (!size.hasMatch()) return QString();
    const QString path = QDir::temp().filePath(QStringLiteral("kyt-test-screen-%1.json").arg(::getpid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    file.write(QStringLiteral("{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2, "
                              "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                   .arg(size.captured(1), size.captured(2))
                   .toUtf8());
    file.close();
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toLocal8Bit().constData(), 1);
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    // Widget tests run without a display; the platform must be chosen before the application exists.
    setenv("TZ", "UTC", 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LANG", "en_AU.UTF-8", 0);
    const QString screen = AskForScreen();
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    if (!screen.isEmpty()) QFile::remove(screen);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
