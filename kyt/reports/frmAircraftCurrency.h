#pragma once

#include <QDialog>
#include <memory>

class QPushButton;

namespace kytdb {
class Pilot;
}

namespace kyt::platform {
class KytGrid;
}

namespace kyt {

// The hours a crew member flew on each aircraft type of the logbook within each of the two aircraft-type windows
// of the crew member's settings, counted back from the working date. Filled once; it edits nothing.
class frmAircraftCurrency : public QDialog {
    Q_OBJECT

public:
    frmAircraftCurrency(std::shared_ptr<kytdb::Pilot> pilot, double workingDate, QWidget* owner = nullptr);
    ~frmAircraftCurrency() override;

    platform::KytGrid* grdAircraftCurrency = nullptr;
    QPushButton* cmdOK = nullptr;

private:
    void Fill(const kytdb::Pilot& pilot, double workingDate);
};

}  // namespace kyt
