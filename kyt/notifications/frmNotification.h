#pragma once

#include <QDialog>
#include <memory>
#include <vector>

#include "kyt/toolkit/ControlAnchor.h"
#include "kyt/toolkit/FormRestore.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kytdb {
class Notification;
class Pilot;
}  // namespace kytdb

namespace kyt::platform {
class KytGrid;
}

namespace kyt {

// Makes or edits one crew notice: its title, the date by which it must be accepted, a document link or a memo, and
// the crew members it is addressed to. Nothing is written until "&OK" has checked the entries; Cancel drops them.
// A notice that someone has accepted keeps its title, date and content: only the addressees who have not accepted
// can still change.
class frmNotification : public QDialog {
    Q_OBJECT

public:
    // The crew grid's columns.
    enum Column : int { kTick = 1, kName = 2, kAccepted = 3 };

    explicit frmNotification(QWidget* owner = nullptr);
    ~frmNotification() override;

    // Fills the lists and shows the notice; false (after telling the user) when the library could not read them.
    bool Load(std::shared_ptr<kytdb::Notification> notification);

    // Whether the document or the memo option is chosen (neither, for a new notice).
    bool DocumentChosen() const;
    bool MemoChosen() const;

    QTabWidget* tabMain = nullptr;
    QComboBox* cmbTitle = nullptr;
    QLineEdit* txtCreatedDate = nullptr;
    QDateEdit* dtAcceptanceDate = nullptr;
    QLabel* lblDateDifference = nullptr;
    QRadioButton* optDocumentLink = nullptr;
    QLabel* lblDocument = nullptr;
    QComboBox* cmbDocumentLocation = nullptr;
    QPushButton* cmdDocumentSelect = nullptr;
    QPushButton* cmdOpenDocument = nullptr;
    QRadioButton* optMemo = nullptr;
    QLabel* lblMemo = nullptr;
    QPlainTextEdit* txtMemo = nullptr;
    platform::KytGrid* grdCrewNotifications = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdDeselectAll = nullptr;
    QLabel* lblSelectionInfo = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildNotificationTab(QWidget* page);
    void BuildCrewTab(QWidget* page);
    void AnchorControls();
    void ConnectCommands();

    void ShowNotification();
    void Lock();
    void ShowDueText();
    void ChooseDocument();
    void ChooseMemo();
    void ApplyOpenRule();
    void LimitMemo();

    void FillCrewGrid();
    void AddCrewRow(const std::shared_ptr<kytdb::Pilot>& pilot);
    void SetAddressee(int row, bool addressed);
    void SetAllAddressees(bool addressed);

    void cmdDocumentSelect_Click();
    void cmdOpenDocument_Click();
    void cmdOK_Click();
    // The first of the checks that the entries fail, told to the user; true when they pass.
    bool EntriesValid();
    bool Refuse(const QString& text, QWidget* focus);
    void StoreEntries();

    std::shared_ptr<kytdb::Notification> m_notification;
    // The crew member of each grid row, row 1 first.
    std::vector<std::shared_ptr<kytdb::Pilot>> m_rowPilots;
    bool m_documentChosen = false;
    bool m_memoChosen = false;
    ControlAnchor m_anchor;
    FormRestore m_formRestore;
};

}  // namespace kyt
