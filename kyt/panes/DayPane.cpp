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

DayPane::~DayPane() {
    // The controls go after the pane's own part, and a control that changes as it goes must not reach the handlers
    // of a pane that is gone.
    for (QObject* control : findChildren<QObject*>()) control->disconnect(this);
}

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
