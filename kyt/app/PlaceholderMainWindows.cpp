/*
 * Builds one window on first demand and shows it for both the main window and the crew summary; an
 * event filter turns its closing, by the user or by Unload, into the program's exit.
 */
#include "kyt/app/PlaceholderMainWindows.h"
#include "kyt/toolkit/ProgramInfo.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMainWindow>

#include "kyt/app/MKyt.h"
#include "kyt/app/Main_module.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/WindowLook.h"

namespace kyt {

PlaceholderMainWindows::PlaceholderMainWindows() = default;
// Defined here because the unique_ptr's deletion needs the complete QMainWindow, which the header
// only declares.
PlaceholderMainWindows::~PlaceholderMainWindows() = default;

void PlaceholderMainWindows::Load() {
    // A later call keeps the window as it is, with the data folder read at the first.
    if (m_window) return;
    m_window = std::make_unique<QMainWindow>();
    m_window->setObjectName(QStringLiteral("frmMain"));
    m_window->setWindowTitle(ProgramInfo::ProgramTitle());
    auto* label = new QLabel(m_window.get());
    label->setObjectName(QStringLiteral("lblDataFolder"));
    label->setAlignment(Qt::AlignCenter);
    label->setText(tr("Data folder: %1").arg(Main_module::DataFolder()));
    m_window->setCentralWidget(label);
    Twips::SetWindowSize(*m_window, 9000, 6000);
    WindowLook::CentreOnScreen(*m_window);
    m_window->installEventFilter(this);
}

bool PlaceholderMainWindows::OpenPilot(const QString&) {
    return false;
}

void PlaceholderMainWindows::ShowMainWindow() {
    Load();
    m_window->show();
}

bool PlaceholderMainWindows::MainWindowVisible() const {
    return m_window && m_window->isVisible();
}

void PlaceholderMainWindows::ShowPilotSummary() {
    ShowMainWindow();
}

void PlaceholderMainWindows::Unload() {
    // Closing hides the window but does not delete it; before Load, nothing happens.
    if (m_window) m_window->close();
}

bool PlaceholderMainWindows::eventFilter(QObject* watched, QEvent* event) {
    // The window's unload leaves the program, as the real main windows' unload handlers do.
    if (watched == m_window.get() && event->type() == QEvent::Close) MKyt::ExitProgram();
    // The base filter returns false, so the close still reaches the window.
    return QObject::eventFilter(watched, event);
}

}  // namespace kyt
