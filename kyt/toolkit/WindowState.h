#pragma once

#include <cstdint>

class QWidget;

// A window's state as the settings store and the anchoring know it.
namespace kyt::WindowState {

enum Value : int32_t { kytNormal = 0, kytMinimized = 1, kytMaximized = 2 };

// Minimised wins over maximised: a maximised window that is minimised is minimised.
Value Of(const QWidget& window);
// Any other value gives the normal state.
void Set(QWidget& window, Value state);

}  // namespace kyt::WindowState
