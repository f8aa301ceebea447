#include "kyt/app/MainWindows.h"

#include <stdexcept>

namespace kyt {
namespace {

// The module's one piece of state: the windows in force.
std::shared_ptr<MainWindows>& TheWindows() {
    static std::shared_ptr<MainWindows> windows;
    return windows;
}

}  // namespace

MainWindows::~MainWindows() = default;

MainWindows& MainWindows::Current() {
    if (!TheWindows()) throw std::logic_error("No main windows were installed before the program started");
    return *TheWindows();
}

bool MainWindows::IsInstalled() {
    return TheWindows() != nullptr;
}

void MainWindows::Install(std::shared_ptr<MainWindows> windows) {
    TheWindows() = std::move(windows);
}

}  // namespace kyt
