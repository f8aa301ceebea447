#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cstdlib>

#include "tests/support/WidgetTestMain.h"

namespace kyttest {

QString AskForTestScreen() {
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

void UseTheTestsFonts() {
    setenv("FONTCONFIG_FILE", KYT_TEST_FONTS, 0);
}

}  // namespace kyttest
