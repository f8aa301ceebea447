/*
 * Construction pushes a wait cursor onto Qt's override stack and destruction pops it, so nested
 * instances must end in reverse order.
 */
#include "kyt/toolkit/WaitCursor.h"

#include <QGuiApplication>

namespace kyt {

WaitCursor::WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

WaitCursor::~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace kyt
