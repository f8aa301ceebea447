#pragma once

#include <QDialog>
#include <memory>

#include "kyt/app/ExperienceFigures.h"
#include "kyt/toolkit/ControlAnchor.h"
#include "kyt/toolkit/FormRestore.h"
#include "kyt/toolkit/FormSizeRestrictor.h"

class QAction;
class QDateEdit;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kytdb {
class Pilot;
class PilotFlightHours;
}  // namespace kytdb

namespace kyt::platform {
class KytGrid;
struct GridEditEnding;
struct GridEditStarting;
}  // namespace kyt::platform

namespace kyt {

// A crew member's past experience: the hours flown before the records began, as one brought-forward total or per
// aircraft type, with the reference date at whose end they were complete. What the window shows is stored when it
// closes, unless by "Cancel"; only deleting a stored aircraft type goes to the library at once.
class frmPilotPastExperience : public QDialog {
    Q_OBJECT

public:
    // The leaf columns of the grid.
    enum Column : int {
        kAircraftType = 1,
        kFirstFigure = 2,
        kFirstDayNight = kFirstFigure + ExperienceFigures::kFirstDayNight,
        kLastDayNight = kFirstDayNight + ExperienceFigures::kDayNightCount - 1,
        kLastColumn = kFirstFigure + ExperienceFigures::kCount - 1,
    };
    static constexpr const char* kTitle = "Past Experience";
    static constexpr const char* kBroughtForward = "(Brought Fwd)";

    explicit frmPilotPastExperience(QWidget* owner = nullptr);
    ~frmPilotPastExperience() override;

    // Fills the window for the crew member; the second tab's figures are as at the working date, which is also the
    // reference date when none is stored. False (after telling the user) when the library could not give them.
    bool Load(std::shared_ptr<kytdb::Pilot> pilot, double workDate);

    QTabWidget* tabMain = nullptr;
    QRadioButton* optTotalHours = nullptr;
    QRadioButton* optAircraftTypeTotalHours = nullptr;
    QLabel* lblReferenceDate = nullptr;
    QDateEdit* dtpReferenceDate = nullptr;
    QLabel* lblStartingHours = nullptr;
    platform::KytGrid* grdStartingHours = nullptr;
    QPushButton* cmdAddAircraftType = nullptr;
    QPushButton* cmdDeleteAircraftType = nullptr;
    QLabel* lblImportDetailsDescription = nullptr;
    QPlainTextEdit* txtImportDetails = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QMenu* mnuPopup = nullptr;
    QAction* mnuAddAircraftType = nullptr;
    QAction* mnuDeleteAircraftType = nullptr;

    // Control events, public for those who drive the window as the user would.
    void cmdAddAircraftType_Click();
    void cmdDeleteAircraftType_Click();
    void grdStartingHours_MouseDown(Qt::MouseButton button, const QPoint& position);

    // Closing stores the window's data first, unless "Cancel" closes it; a window whose data cannot be stored
    // stays open.
    void done(int result) override;

private:
    void BuildControls();
    void BuildPastExperienceTab(QWidget* page);
    void BuildImportDetailsTab(QWidget* page);
    void AnchorControls();
    void ConnectCommands();
    bool PerAircraftType() const;
    void SetMode(bool perAircraftType);
    void FillGrid();
    void AddRow(const QString& name, const kytdb::PilotFlightHours& hours, bool insert, bool nameEditable, bool isNew);
    void ComputeTotals();
    void UpdateStartingHoursCaption();
    void grdStartingHours_EditStarting(platform::GridEditStarting* edit);
    void grdStartingHours_EditEnding(platform::GridEditEnding* edit);

    // Checks the rows in order; false (after telling the user, the failing row's name current) on the first bad one.
    bool RowsValid();
    bool Store();
    std::shared_ptr<kytdb::PilotFlightHours> RowHours(int row) const;

    std::shared_ptr<kytdb::Pilot> m_pilot;
    bool m_cancel = false;
    QString m_startingHoursTemplate;
    ControlAnchor m_anchor;
    FormRestore m_formRestore;
    FormSizeRestrictor m_sizeRestrictor;
};

}  // namespace kyt
