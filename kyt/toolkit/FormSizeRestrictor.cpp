#include "kyt/toolkit/FormSizeRestrictor.h"

#include <QEvent>
#include <QWidget>

#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/WindowLook.h"
#include "kyt/toolkit/WindowState.h"

namespace kyt {

void FormSizeRestrictor::Initialize(QWidget* frmForm) {
    if (m_form) m_form->removeEventFilter(this);
    m_form = frmForm;
    if (!m_form) return;
    m_minWidth = Twips::WindowWidth(*m_form);
    m_minHeight = Twips::WindowHeight(*m_form);
    m_form->installEventFilter(this);
}

// The minimum never asks for more than the screen holds, frame included: on a screen smaller than the window's
// size at its loading, the window may come down to the screen.
void FormSizeRestrictor::KeepMinimum() {
    if (WindowState::Of(*m_form) != WindowState::kytNormal || m_minWidth <= 0) return;
    const QSize room = WindowLook::RoomOnScreen(*m_form);
    const QSize minimum =
        QSize(Twips::ToPixels(m_minWidth), Twips::ToPixels(m_minHeight)).boundedTo(room).expandedTo(QSize(1, 1));
    const QSize kept = m_form->size().expandedTo(minimum);
    if (kept != m_form->size()) m_form->resize(kept);
}

bool FormSizeRestrictor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_form && event->type() == QEvent::Resize) KeepMinimum();
    return QObject::eventFilter(watched, event);
}

}  // namespace kyt
