/*
 * Asks for a crew member's password before access is given, and lets that password be changed.
 * Both tasks use the same form, frmSecurity, with different captions and fields, and its signals
 * lead to the handlers here. Authorize shows the entry window, whose Change signal opens the
 * change window on top of it through ChangePassword, which can also be called by itself. The
 * handlers pass their results back through members such as m_authorized and m_failure, which are
 * read once the modal window has closed.
 */
#include "kyt/dialogs/Security.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "kyt/dialogs/frmSecurity.h"
#include "kyt/toolkit/MsgBoxStyle.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/Twips.h"
#include "kytdb/core/IPrincipal.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/Misc.h"

namespace kyt {
namespace {

const QString kTitle = QStringLiteral("Security");

// Blanks around a typed password do not count.
QString Entry(const frmSecurity& window, int index) {
    // Checking and setting both read the field through here, so a new password typed as " abc " is
    // set as "abc" and later matches either spelling.
    return kytdb::Misc::TrimChar(window.txt(index)->text(), QStringLiteral(" "));
}

bool PasswordIsBlank(const kytdb::IPrincipal& principal) {
    return principal.PasswordMatches(QString());
}

// Shows or hides a field with its caption.
void ShowField(frmSecurity& window, int index, bool shown) {
    window.lbl(index)->setVisible(shown);
    window.txt(index)->setVisible(shown);
}

void FocusField(frmSecurity& window, int index) {
    window.txt(index)->setFocus(Qt::OtherFocusReason);
}

}  // namespace

Security::Security() = default;
Security::~Security() = default;

// Runs a handler that a Qt signal called. A KytError must not travel through Qt's event loop, so
// it is kept in m_failure and the window is closed, which lets ShowModal throw it again on the far
// side. Other exception types are not caught.
template <typename Handler>
void Security::Guarded(frmSecurity& window, Handler&& handler) {
    try {
        handler();
    } catch (const kytdb::KytError&) {
        m_failure = std::current_exception();
        window.done(QDialog::Rejected);
    }
}

void Security::ShowModal(frmSecurity& window) {
    Prompts().ShowModal(window);
    // The exchange empties m_failure before throwing, so the same error is not raised again by the
    // next window.
    if (m_failure) std::rethrow_exception(std::exchange(m_failure, nullptr));
}

bool Security::Authorize(std::shared_ptr<kytdb::IPrincipal> principal,
                         std::shared_ptr<kytdb::IPrincipal> administrator) {
    m_principal = std::move(principal);
    m_administrator = std::move(administrator);
    pfrmEnterPassword = std::make_unique<frmSecurity>();
    frmSecurity& prompt = *pfrmEnterPassword;
    // The window is also the context object, so these connections end with it when a later call
    // replaces it.
    QObject::connect(&prompt, &frmSecurity::OK, &prompt, [this] { pfrmEnterPassword_OK(); });
    QObject::connect(&prompt, &frmSecurity::Change, &prompt, [this] { pfrmEnterPassword_Change(); });
    QObject::connect(&prompt, &frmSecurity::Cancel, &prompt, [this] { pfrmEnterPassword_Cancel(); });

    // Nobody gave the administrator's password here, blank or not: the administrator's rights that a blank
    // password leaves open are the caller's to grant, never a pass past another crew member's password.
    if (PasswordIsBlank(*m_principal)) {
        m_authorized = true;
        return m_authorized;
    }
    prompt.setWindowTitle(QStringLiteral("Enter Password - ") + m_principal->Name());
    prompt.lblMessage->setText(QStringLiteral("Please enter the password for ") + m_principal->Name() +
                               QStringLiteral(" and then select OK."));
    prompt.lbl(1)->setText(QStringLiteral("Password:"));
    ShowField(prompt, 2, false);
    ShowField(prompt, 3, false);
    prompt.cmdChange->setVisible(true);
    ShowModal(prompt);
    return m_authorized;
}

void Security::pfrmEnterPassword_OK() {
    frmSecurity& prompt = *pfrmEnterPassword;
    Guarded(prompt, [&] {
        const QString entry = Entry(prompt, 1);
        bool matched = false;
        // The crew member's own password is tried first. If it matches, m_usedAdminPassword
        // depends on whether that crew member is the administrator; the administrator's password
        // is compared only when it does not match.
        if (m_principal->PasswordMatches(entry)) {
            m_usedAdminPassword = m_principal->IsAdministrator();
            matched = true;
        } else if (!PasswordIsBlank(*m_administrator) && m_administrator->PasswordMatches(entry)) {
            // A blank administrator password is never tried: it would let any wrong entry in.
            m_usedAdminPassword = true;
            matched = true;
        }
        if (matched) {
            m_authorized = true;
            prompt.done(QDialog::Accepted);
            return;
        }
        Prompts().MsgBox(QStringLiteral("The password is incorrect, please try again."), kytCritical, kTitle);
        FocusField(prompt, 1);
    });
}

void Security::pfrmEnterPassword_Change() {
    frmSecurity& prompt = *pfrmEnterPassword;
    // An error in the change window is thrown again by the inner ShowModal, caught by this
    // Guarded, and so closes the entry window too before Authorize passes it to its caller. After
    // a normal change the entry window stays open, and the user must still enter a password there.
    Guarded(prompt, [&] { ChangePassword(m_principal, false); });
}

void Security::pfrmEnterPassword_Cancel() {
    pfrmEnterPassword->done(QDialog::Rejected);
}

void Security::ChangePassword(std::shared_ptr<kytdb::IPrincipal> principal, bool ignoreOldPassword) {
    m_principal = std::move(principal);
    m_ignoreOldPassword = ignoreOldPassword;
    pfrmChangePassword = std::make_unique<frmSecurity>();
    frmSecurity& change = *pfrmChangePassword;
    QObject::connect(&change, &frmSecurity::OK, &change, [this] { pfrmChangePassword_OK(); });
    QObject::connect(&change, &frmSecurity::Cancel, &change, [this] { pfrmChangePassword_Cancel(); });

    change.setWindowTitle(QStringLiteral("Change Password - ") + m_principal->Name());
    QString message =
        QStringLiteral("Please enter the old password, and then the new password twice. Then click the OK button.");
    if (PasswordIsBlank(*m_principal)) message += QStringLiteral(" Currently, your password is blank.");
    change.lblMessage->setText(message);
    ShowField(change, 2, true);
    ShowField(change, 3, true);
    change.lbl(1)->setText(QStringLiteral("Old Password:"));
    change.lbl(2)->setText(QStringLiteral("New Password:"));
    change.lbl(3)->setText(QStringLiteral("Verify:"));
    change.cmdChange->setVisible(false);
    // Sets the change window slightly down and to the right, so that the entry window's title
    // stays in sight.
    if (pfrmEnterPassword) {
        const int offset = Twips::ToPixels(250);
        change.move(pfrmEnterPassword->pos() + QPoint(offset, offset));
    }
    ShowModal(change);
}

void Security::pfrmChangePassword_OK() {
    frmSecurity& change = *pfrmChangePassword;
    Guarded(change, [&] {
        const QString oldPassword = Entry(change, 1);
        const QString newPassword = Entry(change, 2);
        const QString verify = Entry(change, 3);
        // The checks run in order and each failure leaves the window open with the focus on the
        // field to correct. With the right old password, "abc" and "abd" as the new ones stop at
        // the second check, and nothing is set.
        if (!m_ignoreOldPassword && !m_principal->PasswordMatches(oldPassword)) {
            Prompts().MsgBox(QStringLiteral("The original password is incorrect, please try again."), kytCritical,
                             kTitle);
            FocusField(change, 1);
            return;
        }
        if (newPassword != verify) {
            Prompts().MsgBox(QStringLiteral("The verify password is incorrect, please try again."), kytInformation,
                             kTitle);
            FocusField(change, 3);
            return;
        }
        // If this throws a KytError, the success message is skipped and Guarded closes the window
        // as rejected.
        m_principal->SetPassword(newPassword);
        Prompts().MsgBox(QStringLiteral("Password was successfully changed."), kytInformation, kTitle);
        change.done(QDialog::Accepted);
    });
}

void Security::pfrmChangePassword_Cancel() {
    pfrmChangePassword->done(QDialog::Rejected);
}

}  // namespace kyt
