#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <vector>

#include "kyt/toolkit/AnchoredControl.h"
#include "kyt/toolkit/WindowState.h"

class QWidget;

namespace kyt {

// Keeps controls attached to chosen edges of a resizable window, or of a composite control that passes its own
// size on. Controls are known by identity; geometry is reckoned in twips.
class ControlAnchor : public QObject {
    Q_OBJECT
public:
    ControlAnchor() = default;

    // Window mode: every resize of the window repositions the controls.
    void Initialize(QWidget* frmForm);
    // Composite-control mode: nothing moves until the owner calls RepositionControls.
    void InitializeForControl(int32_t lngInitialParentControlWidth, int32_t lngInitialParentControlHeight);

    // Anchors the control with its current place and its margins to the window's size (or the reference size).
    void AddControl(QWidget* objControl, int32_t eAnchor);
    // Measures a registered control again; a flag set other than -1 also replaces its flags. Error 1
    // "Control <name> has not been anchored" for a control that is not registered.
    void ReAnchor(QWidget* objControl, int32_t eNewAnchor = -1);
    // Error 1 "Could not remove control <name>" for a control that is not registered.
    void RemoveControl(QWidget* cntControl);
    // Applies every entry's flags, in registration order, for a parent of that size (twips).
    void RepositionControls(int32_t lngParentControlWidth, int32_t lngParentControlHeight);

    int Count() const { return static_cast<int>(m_entries.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> control;
        AnchoredControl geometry;
    };

    std::vector<Entry>::iterator Find(const QWidget* control);
    int32_t ParentWidth() const;
    int32_t ParentHeight() const;
    void WindowResized();

    QPointer<QWidget> m_form;
    WindowState::Value m_lastState = WindowState::kytNormal;
    int32_t m_parentWidth = 0;
    int32_t m_parentHeight = 0;
    std::vector<Entry> m_entries;
};

}  // namespace kyt
