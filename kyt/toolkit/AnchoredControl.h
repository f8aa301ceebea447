#pragma once

#include <cstdint>

#include "kyt/toolkit/Twips.h"

namespace kyt {

// Which edges of a control follow its parent (a bit set).
enum AnchorStyle : int32_t {
    kytAnchorLeft = 1,    // the left edge stays where it is
    kytAnchorTop = 2,     // the top edge stays where it is
    kytAnchorRight = 4,   // the right edge keeps its distance to the parent's right edge
    kytAnchorBottom = 8,  // the bottom edge keeps its distance to the parent's bottom edge
};

// One anchored control's geometry, in twips: where it stood when it was anchored and its distances to the
// parent's right and bottom edges. Knows no widget, so the arithmetic is checked with plain numbers.
class AnchoredControl {
public:
    AnchoredControl(int32_t anchor, const Twips::Rect& control, int32_t parentWidth, int32_t parentHeight);

    // Takes the control's place and margins again, for the parent's current size.
    void Measure(const Twips::Rect& control, int32_t parentWidth, int32_t parentHeight);
    void SetAnchor(int32_t anchor) { m_anchor = anchor; }

    // Where the control goes for a parent of that size. Only what its flags ask for changes; a width or height
    // that would become negative keeps its current value, as the control would refuse it.
    Twips::Rect Reposition(const Twips::Rect& current, int32_t parentWidth, int32_t parentHeight) const;

    int32_t Anchor() const { return m_anchor; }
    int32_t Left() const { return m_left; }
    int32_t Top() const { return m_top; }
    int32_t RightMargin() const { return m_rightMargin; }
    int32_t BottomMargin() const { return m_bottomMargin; }

private:
    int32_t m_anchor;
    int32_t m_left = 0;
    int32_t m_top = 0;
    int32_t m_rightMargin = 0;
    int32_t m_bottomMargin = 0;
};

}  // namespace kyt
