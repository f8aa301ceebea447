#include "kyt/panes/DayPane.h"

#include <cmath>

#include "kyt/toolkit/Twips.h"

namespace kyt {
namespace {

int ToPixels(float twips) {
    return static_cast<int>(std::nearbyint(twips / Twips::kPerPixel));
}

}  // namespace

DayPane::DayPane(QWidget* parent) : QWidget(parent) {}

float DayPane::Width() const {
    return static_cast<float>(Twips::FromPixels(width()));
}

float DayPane::Height() const {
    return static_cast<float>(Twips::FromPixels(height()));
}

void DayPane::setLeft(float twips) {
    move(ToPixels(twips), y());
}

void DayPane::setTop(float twips) {
    move(x(), ToPixels(twips));
}

}  // namespace kyt
