#pragma once

#include <QRect>
#include <cstdint>

class QWidget;

// Windows and controls are measured in twips (1440 to the inch), as the settings store keeps them; widgets take
// pixels. Qt's device-independent pixel is a 96 dpi pixel, so one pixel is always 15 twips.
namespace kyt::Twips {

constexpr int32_t kPerPixel = 15;

// A control's place and size in twips, relative to its parent.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

int ToPixels(int32_t twips);
constexpr int32_t FromPixels(int pixels) {
    return static_cast<int32_t>(pixels) * kPerPixel;
}

Rect FromPixels(const QRect& pixels);
QRect ToPixels(const Rect& twips);

// The control's geometry relative to its parent, in twips.
Rect Geometry(const QWidget& widget);
void SetGeometry(QWidget& widget, const Rect& twips);

// A window's size as the program keeps and measures it: its client area. The frame belongs to the desktop and is
// not known before the window first shows, so a size that counted it would grow by the frame at every opening.
int32_t WindowWidth(const QWidget& window);
int32_t WindowHeight(const QWidget& window);
void SetWindowSize(QWidget& window, int32_t widthTwips, int32_t heightTwips);

}  // namespace kyt::Twips
