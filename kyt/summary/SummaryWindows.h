#pragma once

#include "kyt/summary/frmPilotSum.h"

namespace kyt {

// The windows that the crew summary's menus open from the families of windows below it: the roster and data
// exports, the aircraft register, the options for all crew members and the notifications administration. The
// entries whose windows are not part of the program yet stay without one, and the summary shows them disabled.
frmPilotSum::LaterWindows SummaryWindows();

}  // namespace kyt
