#include "kyt/summary/NewPilotDialog.h"

namespace kyt {

// The new crew member dialog belongs to the crew setup windows; until it is part of the program, asking for a new
// crew member makes none.
QString ShowNewPilotDialog(QWidget*) {
    return QString();
}

}  // namespace kyt
