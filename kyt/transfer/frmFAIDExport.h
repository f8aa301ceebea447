#pragma once

#include <QDialog>
#include <QStringList>

#include "kyt/toolkit/ControlAnchor.h"
#include "kyt/toolkit/FormRestore.h"
#include "kyt/toolkit/FormSizeRestrictor.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace kyt {

// The roster export window: the crew members to export, a date range and the roster file for FAID.
class frmFAIDExport : public QDialog {
    Q_OBJECT

public:
    explicit frmFAIDExport(QWidget* parent = nullptr);
    ~frmFAIDExport() override;

    // Lists every crew member of the data folder, unchecked unless "select all" was left on.
    void Load();
    // The names of the checked crew members, in list order.
    QStringList CheckedPilots() const;

    QCheckBox* chkSelectAll = nullptr;
    QTreeWidget* lvwPilots = nullptr;
    QGroupBox* fraExportDetails = nullptr;
    QLabel* lblExportFilePath = nullptr;
    QLineEdit* txtExportFilePath = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QLabel* lblBeginningDate = nullptr;
    QDateEdit* dtpBeginningDate = nullptr;
    QLabel* lblEndingDate = nullptr;
    QDateEdit* dtpEndingDate = nullptr;
    QProgressBar* prgExport = nullptr;
    QPushButton* cmdExport = nullptr;

    // The roster's place when none was stored: a folder of the user's own, as FAID's installations expect.
    static QString DefaultExportFilePath();

public slots:
    // Stores the state of "select all"; ignored while an export runs.
    void done(int result) override;

private:
    void BuildControls();
    void AnchorControls();
    void chkSelectAll_Click();
    void cmdExport_Click();
    bool ValidateEntries();
    // False when the user kept the existing file.
    bool RunExport(const QStringList& pilots);
    void SetBusy(bool busy);

    ControlAnchor m_anchor;
    FormRestore m_formRestore;
    FormSizeRestrictor m_sizeRestrictor;
    bool m_busy = false;
};

}  // namespace kyt
