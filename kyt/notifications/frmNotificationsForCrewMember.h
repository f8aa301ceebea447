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
class NotificationCrewMember;
class Notifications;
class Pilot;
}  // namespace kytdb

namespace kyt::platform {
class KytGrid;
}

namespace kyt {

class HeaderViewColumns;

// The notices a crew member has still to accept, shown as the crew member opens: each is opened (a document in
// the desktop's program, a memo in its window) and accepted. While one is overdue the list cannot be dismissed,
// and the crew member does not open.
class frmNotificationsForCrewMember : public QDialog {
    Q_OBJECT

public:
    enum Column : int { kTitle = 1, kCreatedDate = 2, kAcceptanceDate = 3 };
    enum Filter : int { kUnaccepted = 0, kAccepted = 1 };

    explicit frmNotificationsForCrewMember(QWidget* owner = nullptr);
    ~frmNotificationsForCrewMember() override;

    // Lists the crew member's notices not yet accepted; the number of rows listed, 0 or less when there is nothing
    // to show (-1 after telling the user of a library error).
    int Load(std::shared_ptr<kytdb::Notifications> notifications, std::shared_ptr<kytdb::Pilot> pilot);

    // Whether the crew member may open: none of their pending notices is overdue. Read afresh from the notice files
    // whatever the list shows, so that switching the list to the accepted notices lets no overdue one pass.
    bool NotificationsCleared() const;

    QComboBox* cmbFilter = nullptr;
    platform::KytGrid* grdNotifications = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdAccept = nullptr;
    QPushButton* cmdIgnore = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void ConnectCommands();

    void FillList();
    void ShowAcceptance(int row);
    void ApplyButtonRule();
    bool AllAccepted() const;
    void CloseWhenAllAccepted();
    std::shared_ptr<kytdb::NotificationCrewMember> SelectedMember() const;

    void cmdOpen_Click();
    void OpenMemo(int row);
    void cmdAccept_Click();
    void cmdIgnore_Click();

    std::shared_ptr<kytdb::Notifications> m_notifications;
    std::shared_ptr<kytdb::Pilot> m_pilot;
    // The crew member's addressee records listed; row i stands for item i.
    std::vector<std::shared_ptr<kytdb::NotificationCrewMember>> m_list;
    // The filter whose list the rows hold.
    int m_listedFilter = kUnaccepted;
    ControlAnchor m_anchor;
    FormRestore m_formRestore;
    HeadersRestore m_headersRestore;
    HeaderViewColumns* m_columns = nullptr;
};

}  // namespace kyt
