/*
 * Works out where an anchored control goes when its parent changes size. Measure records the place
 * and margins, and Reposition only reads them, so a width kept while the parent was too small
 * comes right once it grows.
 */
#include "kyt/toolkit/AnchoredControl.h"

namespace kyt {

AnchoredControl::AnchoredControl(int32_t anchor, const Twips::Rect& control, int32_t parentWidth, int32_t parentHeight)
    : m_anchor(anchor) {
    Measure(control, parentWidth, parentHeight);
}

void AnchoredControl::Measure(const Twips::Rect& control, int32_t parentWidth, int32_t parentHeight) {
    m_left = control.left;
    m_top = control.top;
    m_rightMargin = parentWidth - control.left - control.width;
    m_bottomMargin = parentHeight - control.top - control.height;
}

Twips::Rect AnchoredControl::Reposition(const Twips::Rect& current, int32_t parentWidth, int32_t parentHeight) const {
    Twips::Rect next = current;
    // Left 100 and width 300 in a parent of 1000 give a right margin of 600. At 1200, both flags
    // make the width 500; right alone moves left to 300.
    if (m_anchor & kytAnchorRight) {
        if (m_anchor & kytAnchorLeft) {
            const int32_t width = parentWidth - (m_left + m_rightMargin);
            if (width >= 0) next.width = width;
        } else {
            next.left = parentWidth - current.width - m_rightMargin;
        }
    }
    if (m_anchor & kytAnchorBottom) {
        if (m_anchor & kytAnchorTop) {
            const int32_t height = parentHeight - (m_top + m_bottomMargin);
            if (height >= 0) next.height = height;
        } else {
            next.top = parentHeight - current.height - m_bottomMargin;
        }
    }
    return next;
}

}  // namespace kyt
