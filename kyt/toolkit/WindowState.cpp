/*
 * Translates between Qt's window state flags, which can be combined, and a single value of three.
 */
#include "kyt/toolkit/WindowState.h"

#include <QWidget>

namespace kyt::WindowState {

Value Of(const QWidget& window) {
    const Qt::WindowStates states = window.windowState();
    if (states & Qt::WindowMinimized) return kytMinimized;
    if (states & Qt::WindowMaximized) return kytMaximized;
    return kytNormal;
}

void Set(QWidget& window, Value state) {
    // Just these two flags are replaced; others, such as full screen, stay as they were.
    Qt::WindowStates states = window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == kytMinimized) states |= Qt::WindowMinimized;
    if (state == kytMaximized) states |= Qt::WindowMaximized;
    window.setWindowState(states);
}

}  // namespace kyt::WindowState
