#pragma once

#include <QString>

class QWidget;

namespace kyt {

// Opens the new crew member dialog over the owner; the name of the crew member it made, or an empty text when it
// made none.
QString ShowNewPilotDialog(QWidget* owner);

}  // namespace kyt
