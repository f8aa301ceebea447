/*
 * Converts places and sizes between twips and pixels and applies them to widgets. The widgets
 * themselves are read and set in pixels, and each value of a rectangle is converted by itself.
 */
#include "kyt/toolkit/Twips.h"

#include <QWidget>
#include <cmath>

namespace kyt::Twips {

// Rounds to the nearest pixel: 22 twips give 1, 23 give 2. Pixels survive the way to twips and
// back, but 100 twips become 7 pixels and come back as 105.
int ToPixels(int32_t twips) {
    return static_cast<int>(std::nearbyint(static_cast<double>(twips) / kPerPixel));
}

Rect FromPixels(const QRect& pixels) {
    return {FromPixels(pixels.x()), FromPixels(pixels.y()), FromPixels(pixels.width()), FromPixels(pixels.height())};
}

QRect ToPixels(const Rect& twips) {
    return {ToPixels(twips.left), ToPixels(twips.top), ToPixels(twips.width), ToPixels(twips.height)};
}

Rect Geometry(const QWidget& widget) {
    return FromPixels(widget.geometry());
}

void SetGeometry(QWidget& widget, const Rect& twips) {
    widget.setGeometry(ToPixels(twips));
}

int32_t WindowWidth(const QWidget& window) {
    return FromPixels(window.width());
}

int32_t WindowHeight(const QWidget& window) {
    return FromPixels(window.height());
}

void SetWindowSize(QWidget& window, int32_t widthTwips, int32_t heightTwips) {
    window.resize(ToPixels(widthTwips), ToPixels(heightTwips));
}

}  // namespace kyt::Twips
