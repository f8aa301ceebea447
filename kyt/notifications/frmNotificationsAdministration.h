#pragma once

#include <QDialog>
#include <memory>
#include <vector>

#include "kyt/toolkit/ControlAnchor.h"
#include "kyt/toolkit/FormRestore.h"
#include "kyt/toolkit/HeadersRestore.h"

class QComboBox;
class QPushButton;

namespace kytdb {
class Notification;
}

namespace kyt::platform {
class KytGrid;
}

namespace kyt {

class HeaderViewColumns;

// The operator's list of crew notices, those still waiting for acceptance or those that every addressee has
// accepted, with their dates and state; notices are made, edited and deleted from here.
class frmNotificationsAdministration : public QDialog {
    Q_OBJECT

public:
    enum Column : int { kTitle = 1, kCreatedDate = 2, kAcceptanceDate = 3, kAcceptanceDays = 4, kStatus = 5 };
    enum Filter : int { kUnaccepted = 0, kAcceptedByAll = 1 };

    explicit frmNotificationsAdministration(QWidget* owner = nullptr);
    ~frmNotificationsAdministration() override;

    // The notice of the selected row; nullptr when no row is selected.
    std::shared_ptr<kytdb::Notification> SelectedNotification() const;

    QComboBox* cmbFilter = nullptr;
    platform::KytGrid* grdNotifications = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void BuildControls();
    void AnchorControls();
    void ConnectCommands();

    void FillList();
    void AddRow(const std::shared_ptr<kytdb::Notification>& notification);
    void ShowStatus(int row, const kytdb::Notification& notification);
    void SortBy(int column);

    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void OpenEditor(const std::shared_ptr<kytdb::Notification>& notification);

    // The notices listed; a row's tag is the position of its notice here, so that a sorted row keeps it.
    std::vector<std::shared_ptr<kytdb::Notification>> m_list;
    // The filter whose list the rows hold.
    int m_listedFilter = kUnaccepted;
    int m_sortColumn = 0;
    int m_sortOrder = 0;
    ControlAnchor m_anchor;
    FormRestore m_formRestore;
    HeadersRestore m_headersRestore;
    HeaderViewColumns* m_columns = nullptr;
};

}  // namespace kyt
