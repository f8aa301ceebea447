#include "kyt/summary/PilotSummaryWindows.h"

#include <QTimer>

namespace kyt {

PilotSummaryWindows::PilotSummaryWindows(frmPilotSum::LaterWindows laterWindows)
    : m_laterWindows(std::move(laterWindows)) {}

PilotSummaryWindows::~PilotSummaryWindows() = default;

void PilotSummaryWindows::Load() {
    if (m_window) return;
    m_window = std::make_unique<frmPilotSum>(m_laterWindows);
    m_window->Form_Load();
}

// The crew summary opens no crew member itself: the main window does.
bool PilotSummaryWindows::OpenPilot(const QString&) {
    return false;
}

// The main window takes over: what is done there shows when the crew summary comes back.
void PilotSummaryWindows::ShowMainWindow() {
    m_stale = true;
}

bool PilotSummaryWindows::MainWindowVisible() const {
    return false;
}

void PilotSummaryWindows::ShowPilotSummary() {
    Load();
    if (!std::exchange(m_shown, true) && !m_stale) {
        m_window->show();
        // Once start-up is over and the window is on the screen, so that the dialog comes up over it.
        frmPilotSum* window = m_window.get();
        QTimer::singleShot(0, window, [window] { window->DisplayNewPilotScreenIfNoPilotsExist(); });
        return;
    }
    m_stale = false;
    m_window->RefreshList();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void PilotSummaryWindows::Unload() {
    if (m_window) m_window->close();
}

}  // namespace kyt
