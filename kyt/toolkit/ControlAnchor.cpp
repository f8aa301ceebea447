/*
 * Records each control's place against its parent's size and has the entry's AnchoredControl work
 * out a new rectangle when that size changes. One of the two initialisers comes first, because
 * AddControl measures against the parent size it sets; each also drops the earlier entries. With a
 * window set, its events drive the repositioning through the event filter; without one, the owner
 * passes sizes to RepositionControls.
 */
#include "kyt/toolkit/ControlAnchor.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

#include "kyt/toolkit/ProgramErrors.h"
#include "kyt/toolkit/Twips.h"

namespace kyt {

void ControlAnchor::Initialize(QWidget* frmForm) {
    if (m_form) m_form->removeEventFilter(this);
    m_form = frmForm;
    m_entries.clear();
    if (!m_form) return;
    m_lastState = WindowState::Of(*m_form);
    m_parentWidth = Twips::WindowWidth(*m_form);
    m_parentHeight = Twips::WindowHeight(*m_form);
    m_form->installEventFilter(this);
}

void ControlAnchor::InitializeForControl(int32_t lngInitialParentControlWidth, int32_t lngInitialParentControlHeight) {
    if (m_form) m_form->removeEventFilter(this);
    m_form = nullptr;
    m_entries.clear();
    m_parentWidth = lngInitialParentControlWidth;
    m_parentHeight = lngInitialParentControlHeight;
}

// Without a window this stays the size given to InitializeForControl: RepositionControls does not
// update it, so a control added later must stand at its place for that size.
int32_t ControlAnchor::ParentWidth() const {
    return m_form ? Twips::WindowWidth(*m_form) : m_parentWidth;
}

int32_t ControlAnchor::ParentHeight() const {
    return m_form ? Twips::WindowHeight(*m_form) : m_parentHeight;
}

std::vector<ControlAnchor::Entry>::iterator ControlAnchor::Find(const QWidget* control) {
    // An entry's QPointer turns null when its widget is destroyed; without the null test, a search
    // for null would match such an entry.
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [control](const Entry& entry) { return control && entry.control == control; });
}

void ControlAnchor::AddControl(QWidget* objControl, int32_t eAnchor) {
    if (!objControl) return;
    // Duplicates are not looked for: a control added twice has two entries, and Find reaches only
    // the first.
    m_entries.push_back(
        {objControl, AnchoredControl(eAnchor, Twips::Geometry(*objControl), ParentWidth(), ParentHeight())});
}

void ControlAnchor::ReAnchor(QWidget* objControl, int32_t eNewAnchor) {
    const auto entry = Find(objControl);
    if (entry == m_entries.end()) {
        ProgramErrors::RaiseMisuse(QStringLiteral("Control ") + (objControl ? objControl->objectName() : QString()) +
                                   QStringLiteral(" has not been anchored"));
    }
    entry->geometry.Measure(Twips::Geometry(*objControl), ParentWidth(), ParentHeight());
    if (eNewAnchor != -1) entry->geometry.SetAnchor(eNewAnchor);
}

void ControlAnchor::RemoveControl(QWidget* cntControl) {
    const auto entry = Find(cntControl);
    if (entry == m_entries.end()) {
        ProgramErrors::RaiseMisuse(QStringLiteral("Could not remove control ") +
                                   (cntControl ? cntControl->objectName() : QString()));
    }
    m_entries.erase(entry);
}

void ControlAnchor::RepositionControls(int32_t lngParentControlWidth, int32_t lngParentControlHeight) {
    for (const Entry& entry : m_entries) {
        // A destroyed control's entry stays in the list, and in Count(), but is passed over here.
        if (!entry.control) continue;
        const Twips::Rect current = Twips::Geometry(*entry.control);
        const Twips::Rect next = entry.geometry.Reposition(current, lngParentControlWidth, lngParentControlHeight);
        if (next != current) Twips::SetGeometry(*entry.control, next);
    }
}

void ControlAnchor::WindowResized() {
    // Nothing moves while the window is minimised, nor when it comes back from being minimised.
    const WindowState::Value state = WindowState::Of(*m_form);
    if (m_lastState != WindowState::kytMinimized && state != WindowState::kytMinimized) {
        RepositionControls(Twips::WindowWidth(*m_form), Twips::WindowHeight(*m_form));
    }
    // Stored after the test, so the first event after a restore still finds the minimised state
    // and moves nothing.
    m_lastState = state;
}

bool ControlAnchor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_form && (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange)) {
        WindowResized();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kyt
