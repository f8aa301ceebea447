#include "kyt/mainwindow/ProgramMainWindows.h"

#include "kyt/mainwindow/frmMain.h"

namespace kyt {

ProgramMainWindows::ProgramMainWindows(SummaryMaker summaryMaker) : m_summaryMaker(std::move(summaryMaker)) {}
ProgramMainWindows::~ProgramMainWindows() = default;

void ProgramMainWindows::Load() {
    if (m_main) return;
    m_main = std::make_unique<frmMain>();
    m_main->Form_Load();
    m_summary = m_summaryMaker();
    m_summary->Load();
}

bool ProgramMainWindows::OpenPilot(const QString& name) {
    Load();
    const bool skipPassword = false;
    return m_main->Controller().OpenPilot(name, skipPassword, true);
}

void ProgramMainWindows::ShowMainWindow() {
    Load();
    m_main->show();
    m_main->raise();
    m_main->activateWindow();
    m_main->SetControlFocus();
    // The crew summary hears that the main window took over, so that it refills its list when it comes back.
    m_summary->ShowMainWindow();
}

bool ProgramMainWindows::MainWindowVisible() const {
    return m_main && m_main->isVisible();
}

void ProgramMainWindows::ShowPilotSummary() {
    Load();
    m_summary->ShowPilotSummary();
}

void ProgramMainWindows::Unload() {
    if (m_summary) m_summary->Unload();
    if (!m_main) return;
    // Hidden first, so that the window's own unload knows the program is ending and stores nothing.
    m_main->hide();
    m_main->close();
}

}  // namespace kyt
