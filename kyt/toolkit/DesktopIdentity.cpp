#include "kyt/toolkit/DesktopIdentity.h"

#include <QGuiApplication>

namespace kyt::DesktopIdentity {

// PNGs rather than the SVG they were made from: Qt reads PNG by itself, SVG only through a plug-in that an
// installation may lack.
QIcon ProgramIcon() {
    QIcon icon;
    for (const char* size : {"48", "256"}) {
        icon.addFile(QStringLiteral(":/kyt/icons/kyt-") + QLatin1String(size) + QStringLiteral(".png"));
    }
    return icon;
}

void Apply(const QString& desktopEntry) {
    QGuiApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(desktopEntry);
}

}  // namespace kyt::DesktopIdentity
