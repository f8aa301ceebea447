#include "kyt/toolkit/FormSizeRestrictor.h"

#include <QEvent>
#include <QWidget>

#include "kyt/toolkit/Twips.h"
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

void FormSizeRestrictor::KeepMinimum() {
    if (WindowState::Of(*m_form) != WindowState::kytNormal || m_minWidth <= 0) return;
    if (Twips::WindowWidth(*m_form) < m_minWidth)
        Twips::SetWindowSize(*m_form, m_minWidth, Twips::WindowHeight(*m_form));
    if (Twips::WindowHeight(*m_form) < m_minHeight) {
        Twips::SetWindowSize(*m_form, Twips::WindowWidth(*m_form), m_minHeight);
    }
}

bool FormSizeRestrictor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_form && event->type() == QEvent::Resize) KeepMinimum();
    return QObject::eventFilter(watched, event);
}

}  // namespace kyt
