#pragma once

#include <QDialog>
#include <memory>

#include "kyt/toolkit/ControlAnchor.h"
#include "kyt/toolkit/FormRestore.h"

class QPlainTextEdit;
class QPushButton;

namespace kytdb {
class NotificationCrewMember;
}

namespace kyt {

// The text of one memo notice for the crew member it is addressed to, who accepts it here.
class frmNotificationMemo : public QDialog {
    Q_OBJECT

public:
    explicit frmNotificationMemo(QWidget* owner = nullptr);
    ~frmNotificationMemo() override;

    // Shows the memo of the addressee's notice; one accepted already can only be closed.
    void Load(std::shared_ptr<kytdb::NotificationCrewMember> member);

    QPlainTextEdit* txtMemo = nullptr;
    QPushButton* cmdAccept = nullptr;
    QPushButton* cmdIgnore = nullptr;

private:
    void cmdAccept_Click();

    std::shared_ptr<kytdb::NotificationCrewMember> m_member;
    ControlAnchor m_anchor;
    FormRestore m_formRestore;
};

}  // namespace kyt
