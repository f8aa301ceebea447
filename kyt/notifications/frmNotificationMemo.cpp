/*
 * Lets a crew member read one memo and accept it or leave it. The constructor builds and wires the
 * controls, but Load has to run before the window is shown, because it supplies the addressee that
 * the Accept handler dereferences. The dialog ends with the accepted result only after the library
 * has taken the acceptance.
 */
#include "kyt/notifications/frmNotificationMemo.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "kyt/app/LibraryErrors.h"
#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kyt/toolkit/WindowLook.h"
#include "kytdb/api/Notification.h"
#include "kytdb/api/NotificationCrewMember.h"

namespace kyt {
namespace {

using Twips::Place;

// In twips, 1440 to the inch; the memo box fills the width less a margin of 120 on each side: 120
// + 5760 + 120 = 6000.
constexpr int32_t kDesignWidth = 6000;
constexpr int32_t kDesignHeight = 4200;

}  // namespace

frmNotificationMemo::frmNotificationMemo(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint) {
    setObjectName(QStringLiteral("frmNotificationMemo"));
    setFont(WindowLook::ProgramFont(8.4));
    setWindowTitle(QStringLiteral("Memo"));
    Twips::SetWindowSize(*this, kDesignWidth, kDesignHeight);
    txtMemo = Place(new QPlainTextEdit(this), "txtMemo", {120, 120, 5760, 3360});
    // The memo is the operator's text: the crew member reads it, nothing typed here is kept.
    txtMemo->setReadOnly(true);
    cmdAccept = Place(new QPushButton(QStringLiteral("&Accept"), this), "cmdAccept", {3360, 3660, 1215, 375});
    cmdIgnore = Place(new QPushButton(QStringLiteral("Ignore"), this), "cmdIgnore", {4665, 3660, 1215, 375});
    m_anchor.Initialize(this);
    m_anchor.AddControl(txtMemo, kytAnchorLeft | kytAnchorTop | kytAnchorRight | kytAnchorBottom);
    m_anchor.AddControl(cmdAccept, kytAnchorBottom | kytAnchorRight);
    m_anchor.AddControl(cmdIgnore, kytAnchorBottom | kytAnchorRight);
    m_formRestore.Initialize(this, QString::fromLatin1(SettingsKeys::kAppName), false, QString(), true);
    connect(cmdAccept, &QPushButton::clicked, this, &frmNotificationMemo::cmdAccept_Click);
    connect(cmdIgnore, &QPushButton::clicked, this, &QDialog::reject);
}

frmNotificationMemo::~frmNotificationMemo() = default;

void frmNotificationMemo::Load(std::shared_ptr<kytdb::NotificationCrewMember> member) {
    m_member = std::move(member);
    txtMemo->setPlainText(m_member->ParentAlert()->Memo());
    // Nothing turns the Accept button back on, so a window that has shown an accepted notice
    // cannot be loaded again with a pending one.
    if (m_member->HasAccepted()) {
        cmdAccept->setVisible(false);
        cmdIgnore->setText(QStringLiteral("Close"));
    }
}

void frmNotificationMemo::cmdAccept_Click() {
    // A failed call leaves the window open with the notice still on show.
    if (LibraryErrors::Run([this] { m_member->Accept(); })) accept();
}

}  // namespace kyt
