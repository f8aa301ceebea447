#pragma once

#include <memory>

class QWidget;

namespace kytdb {
class Pilot;
}

// The doors to the export windows, for the windows that offer them: each shows its window modally over the owner.
namespace kyt::ExportWindows {

// The comma-separated export of one crew member (the main window's "Export Data").
void ShowDataExport(std::shared_ptr<kytdb::Pilot> pilot, QWidget* owner);
// The comma-separated export of every crew member into a folder (the crew summary's "Export All Data").
void ShowDataExportForAllPilots(QWidget* owner);
// The roster export for FAID (the crew summary's "&FAID Export").
void ShowFAIDExport(QWidget* owner);

}  // namespace kyt::ExportWindows
