#pragma once

namespace kyt {

// The hourglass while a long piece of work runs on the window's thread, and the arrow again however it ends.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace kyt
