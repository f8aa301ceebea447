#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "kyt/toolkit/ControlAnchor.h"
#include "kyt/toolkit/FormRestore.h"
#include "kyt/toolkit/HeadersRestore.h"

class QAction;
class QMenu;
class QPushButton;

namespace kytdb {
class Aircraft;
}

namespace kyt::platform {
class KytGrid;
}

namespace kyt {

class GridColumnHeaders;

// The aircraft register of the data folder, one grid row per aircraft: type, registration, engine type and
// engines. In full mode rows are added, changed and deleted; in add-only mode (AddNewAircraft) the window offers
// one new row for a registration the logbook does not know, the other rows locked. OK and the close box check the
// rows and save them; Cancel and Esc save nothing. A deletion the user confirms takes effect at once.
//
// Each row keeps the identity of the aircraft it was filled from (none for a new row) and is saved by it, so
// changes of registration, even exchanges between rows, reach the right aircraft.
class frmAircraft : public QDialog {
    Q_OBJECT
public:
    explicit frmAircraft(QWidget* parent = nullptr);
    ~frmAircraft() override;

    // Add-only mode with a new row for the registration; called before the window is shown.
    void AddNewAircraft(const QString& strRegistration);

    // The commands of the buttons and the pop-up menu.
    void Add();
    void Delete();
    // OK: checks and saves the rows, then closes; false (the window stays open) when a check failed.
    bool SaveAndClose();

    platform::KytGrid* grdAircraft = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QMenu* mnuPopup = nullptr;
    QAction* mnuAddAircraft = nullptr;
    QAction* mnuDeleteAircraft = nullptr;

signals:
    // Add-only mode, as the window closes: the aircraft saved from the new row, or none when cancelled.
    void NewAircraft(std::shared_ptr<kytdb::Aircraft> objAircraft);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildColumns();
    void FillRows();
    int AddAircraftRow(const kytdb::Aircraft& aircraft);
    bool CheckRows();
    bool CheckRow(int row);
    bool Refuse(const QString& text, int row, int column);
    std::shared_ptr<kytdb::Aircraft> RowAircraft(int row) const;
    std::shared_ptr<kytdb::Aircraft> SaveRows();
    bool IsNewRow(int row) const;

    ControlAnchor m_anchor;
    FormRestore m_formRestore;
    HeadersRestore m_headersRestore;
    GridColumnHeaders* m_columns = nullptr;
    bool m_addOnly = false;
    bool m_closing = false;
};

}  // namespace kyt
