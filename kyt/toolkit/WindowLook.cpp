#include "kyt/toolkit/WindowLook.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kyt::WindowLook {

void SetWhiteBackground(QWidget& window) {
    window.setAutoFillBackground(true);
    QPalette white = window.palette();
    white.setColor(QPalette::Window, Qt::white);
    window.setPalette(white);
}

void CentreOnScreen(QWidget& window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window.move(screen->availableGeometry().center() - window.rect().center());
    }
}

}  // namespace kyt::WindowLook
