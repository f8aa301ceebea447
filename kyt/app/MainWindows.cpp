#include "kyt/app/MainWindows.h"

#include "kyt/app/PlaceholderMainWindows.h"
#include "kyt/toolkit/Installed.h"

namespace kyt {
namespace {

// The module's one piece of state: the windows in force.
Installed<MainWindows>& TheWindows() {
    static Installed<MainWindows> windows;
    return windows;
}

}  // namespace

MainWindows::~MainWindows() = default;

MainWindows& MainWindows::Current() {
    return TheWindows().Get<PlaceholderMainWindows>();
}

void MainWindows::Install(std::shared_ptr<MainWindows> windows) {
    TheWindows().Set(std::move(windows));
}

}  // namespace kyt
