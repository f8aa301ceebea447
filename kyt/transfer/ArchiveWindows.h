#pragma once

#include <QString>

class QWidget;

// The doors to the archive and transfer window, each shown modally over the owner.
namespace kyt::ArchiveWindows {

// For the whole data folder (the crew summary's "Archive").
void ShowArchive(QWidget* owner);
// For one crew member (the main window's "Archive / Transfer Data").
void ShowArchiveForPilot(const QString& pilotName, QWidget* owner);

}  // namespace kyt::ArchiveWindows
