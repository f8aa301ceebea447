/*
 * Stacks the option rows from the visibility of their controls and fits the heights of the pane
 * and its frame to the result.
 */
#include "kyt/panes/DutyOptionRows.h"

#include <QCheckBox>
#include <QLabel>
#include <algorithm>

#include "kyt/toolkit/Twips.h"

namespace kyt {
namespace {

bool Shown(const QWidget* control) {
    return !control->isHidden();
}

}  // namespace

void DutyOptionRows::Arrange(QWidget& pane, QWidget& frame) {
    // Later calls find the pane already resized, so the designed measures are taken once, before
    // anything moves.
    if (!m_memory) {
        const Twips::Rect first = m_rows.isEmpty() ? Twips::Rect{} : Twips::Geometry(*m_rows.first().first());
        m_memory = Memory{Twips::Geometry(pane).height - Twips::Geometry(frame).height, first.top};
    }
    int top = m_memory->firstRowTop;
    for (const QList<QWidget*>& row : std::as_const(m_rows)) {
        if (std::none_of(row.begin(), row.end(), Shown)) continue;
        // Read even when the first control is hidden, so the check boxes that do show close up to
        // the row's left edge.
        int left = Twips::Geometry(*row.first()).left;
        for (QWidget* control : row) {
            if (!Shown(control)) continue;
            Twips::Rect place = Twips::Geometry(*control);
            place.top = top + (qobject_cast<QLabel*>(control) ? kLabelDrop : 0);
            if (qobject_cast<QCheckBox*>(control)) {
                place.left = left;
                left += place.width + kCheckBoxGap;
            }
            Twips::SetGeometry(*control, place);
        }
        top += kRowStep;
    }
    Twips::Rect paneRect = Twips::Geometry(pane);
    paneRect.height = top;
    Twips::SetGeometry(pane, paneRect);
    Twips::Rect frameRect = Twips::Geometry(frame);
    // With a first top of 1200, a margin of 75 and two rows shown, the pane becomes 2040 high and
    // the frame 1965.
    frameRect.height = top - m_memory->heightMargin;
    Twips::SetGeometry(frame, frameRect);
}

}  // namespace kyt
