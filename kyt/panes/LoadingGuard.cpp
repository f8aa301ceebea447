#include "kyt/panes/LoadingGuard.h"

#include "kyt/toolkit/ProgramErrors.h"

namespace kyt {

void LoadingGuard::Finish() {
    --m_depth;
    if (m_depth < 0) {
        // The depth is put right first, so that the pane is usable after the misuse was reported.
        m_depth = 0;
        ProgramErrors::RaiseInvalidArgument(QStringLiteral("Finish loading called too many times"));
    }
}

}  // namespace kyt
