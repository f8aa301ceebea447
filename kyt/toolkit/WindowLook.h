#pragma once

class QWidget;

// Small settings of look and place that several windows of the program share.
namespace kyt::WindowLook {

// The window, and the controls that show its background, become white.
void SetWhiteBackground(QWidget& window);
// The window's centre goes to the centre of the primary screen's free area.
void CentreOnScreen(QWidget& window);

}  // namespace kyt::WindowLook
