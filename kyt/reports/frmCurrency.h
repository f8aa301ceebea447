#pragma once

#include <QDialog>
#include <memory>

#include "kyt/toolkit/ControlAnchor.h"
#include "kyt/toolkit/FormRestore.h"
#include "kyt/toolkit/FormSizeRestrictor.h"
#include "kyt/toolkit/HeadersRestore.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kytdb {
class Pilot;
class PilotCurrencyCheck;
class PilotSettings;
}  // namespace kytdb

namespace kyt::platform {
class KytGrid;
}

namespace kyt {

class HeaderViewColumns;

// One crew member's currency checks: name, expiry, date completed and a comment per check, the expiries that are
// due or past highlighted as at the work date, and free comments about the crew member on a second tab. Nothing is
// stored until "&OK" or "Print"; "&Cancel" drops every change.
class frmCurrency : public QDialog {
    Q_OBJECT

public:
    // The grid's columns.
    enum Column : int { kName = 1, kExpiryDate = 2, kDateCompleted = 3, kComments = 4 };

    // The working date of the main window, for the note above the grid; whether the crew member was let in with
    // the administrator's password, which alone allows copying the check names to others.
    frmCurrency(double workingDate, bool usedAdminPassword, QWidget* owner = nullptr);
    ~frmCurrency() override;

    // Fills the window from the crew member's settings, the alerts as at the work date; false (after telling the
    // user) when the library could not read them.
    bool Load(std::shared_ptr<kytdb::Pilot> pilot, double workDate);

    QTabWidget* tabCurrency = nullptr;
    QGroupBox* fraCurrency = nullptr;
    QLabel* lblCalculationInfo = nullptr;
    platform::KytGrid* grdCurrency = nullptr;
    QPushButton* cmdCurrencyMoveUp = nullptr;
    QPushButton* cmdCurrencyMoveDown = nullptr;
    QPushButton* cmdAddCheck = nullptr;
    QPushButton* cmdDeleteCheck = nullptr;
    QPushButton* cmdCopyChecks = nullptr;
    QGroupBox* fraComments = nullptr;
    QPlainTextEdit* txtComments = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void BuildControls();
    void BuildCurrencyTab(QWidget* page);
    void BuildCommentsTab(QWidget* page);
    void AnchorControls();
    void ConnectCommands();
    void FillGrid(double workDate);
    void MakeRow(const kytdb::PilotCurrencyCheck& check);
    void ShowAlert(int row, int level);
    void LimitComments();

    void cmdAddCheck_Click();
    void cmdDeleteCheck_Click();
    void MoveSelectedRow(int step);
    void cmdSave_Click();
    void cmdPrint_Click();
    void cmdCopyChecks_Click();

    // Checks what the crew member's file can hold; false (after telling the user, the offending entry current)
    // when something cannot be stored.
    bool EntriesValid();
    bool EntryValid(int row, int column);
    // Stores the grid and the comments in the crew member's settings; false when the library refused.
    bool Store();
    // Makes the settings' list of checks the grid's rows, in order, updated today.
    void ApplyRows(kytdb::PilotSettings& settings) const;

    double m_workingDate;
    bool m_usedAdminPassword;
    std::shared_ptr<kytdb::Pilot> m_pilot;
    std::shared_ptr<kytdb::PilotSettings> m_settings;
    ControlAnchor m_anchor;
    FormRestore m_formRestore;
    FormSizeRestrictor m_sizeRestrictor;
    HeadersRestore m_headersRestore;
    HeaderViewColumns* m_columns = nullptr;
};

}  // namespace kyt
