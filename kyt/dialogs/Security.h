#pragma once

#include <QString>
#include <exception>
#include <memory>

namespace kytdb {
class IPrincipal;
}

namespace kyt {

class frmSecurity;

// The two password dialogs: the prompt that lets a crew member or the administrator in (where the administrator's
// password is accepted in place of anyone's), and the change of a password. One object per dialog run. Wrong
// entries never end a dialog: the user is told and tries again, or cancels.
class Security {
public:
    Security();
    ~Security();
    Security(const Security&) = delete;
    Security& operator=(const Security&) = delete;

    // Asks for the principal's password unless it is blank; true when the user is let in.
    bool Authorize(std::shared_ptr<kytdb::IPrincipal> principal, std::shared_ptr<kytdb::IPrincipal> administrator);
    // True only when the user was let in with the administrator's password, which is then not blank.
    bool UsedAdminPassword() const { return m_usedAdminPassword; }

    // Runs the change of the principal's password; with ignoreOldPassword any old password is accepted.
    void ChangePassword(std::shared_ptr<kytdb::IPrincipal> principal, bool ignoreOldPassword);

    // Handlers of the two windows' buttons.
    void pfrmEnterPassword_OK();
    void pfrmEnterPassword_Change();
    void pfrmEnterPassword_Cancel();
    void pfrmChangePassword_OK();
    void pfrmChangePassword_Cancel();

    // The windows while they are up, for those who drive them.
    frmSecurity* EnterPasswordWindow() const { return pfrmEnterPassword.get(); }
    frmSecurity* ChangePasswordWindow() const { return pfrmChangePassword.get(); }

private:
    // Runs a button's handler; a library error closes the window and is raised again once its modal run ended,
    // so that it reaches the caller of the dialog and never crosses the event loop.
    template <typename Handler>
    void Guarded(frmSecurity& window, Handler&& handler);
    void ShowModal(frmSecurity& window);

    std::shared_ptr<kytdb::IPrincipal> m_principal;
    std::shared_ptr<kytdb::IPrincipal> m_administrator;
    bool m_usedAdminPassword = false;
    bool m_authorized = false;
    bool m_ignoreOldPassword = false;
    std::unique_ptr<frmSecurity> pfrmEnterPassword;
    std::unique_ptr<frmSecurity> pfrmChangePassword;
    std::exception_ptr m_failure;
};

}  // namespace kyt
