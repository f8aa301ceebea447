#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "kyt/toolkit/RegistryList.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kytdb {
class GlobalOptions;
class Pilot;
}  // namespace kytdb

namespace kyt::platform {
class EmailMessage;
}

namespace kyt {

// Sends a crew member's data package to another computer by e-mail over the mail server set up on its second
// tab, and keeps that server's settings: the server, port and account for the installation, the sender's address
// for the crew member. The recipients used before are offered again, the most recent first. The send runs off the
// window's thread, which keeps drawing and shows its progress; Close cancels it while it runs.
class frmEmailPackage : public QDialog {
    Q_OBJECT

public:
    enum TabIndex { kEmailTab = 0, kSettingsTab = 1 };

    explicit frmEmailPackage(QWidget* parent = nullptr);
    ~frmEmailPackage() override;

    // Set by the caller before the window is shown.
    void setPilot(std::shared_ptr<kytdb::Pilot> pilot);
    void setDataDirectory(const QString& folder) { m_dataDirectory = folder; }

    // The CA bundle that verifies the mail server instead of the system's; for servers of a test.
    void setCertificateAuthorityFile(const QString& path) { m_caFile = path; }
    // A connection state that replaces what the system reports; for tests.
    void setConnectedOverride(std::optional<bool> connected) { m_connectedOverride = connected; }

    // The body of the e-mail: how to import the attached package.
    static QString PackageInstructions(const QString& packageFileName);
    static QString Subject() { return QStringLiteral("KYT Update Package"); }

    QTabWidget* tabMain = nullptr;
    QLabel* lblDetails = nullptr;
    QLabel* lblEmail = nullptr;
    QComboBox* cmbEmailAddress = nullptr;
    QLabel* lblEmailExample = nullptr;
    QPushButton* cmdEmailPackage = nullptr;
    QLabel* imgEmail = nullptr;
    QLabel* lblProgress = nullptr;
    QLabel* lblInstructions = nullptr;
    QLabel* lblSMTPEmailServer = nullptr;
    QLineEdit* txtSMTPEmailServer = nullptr;
    QLabel* lblServerExample = nullptr;
    QLabel* lblEmailServerPort = nullptr;
    QLineEdit* txtEmailServerPort = nullptr;
    QLabel* lblEmailServerPortNumberInfo = nullptr;
    QLabel* lblFromEmaillAddress = nullptr;
    QLineEdit* txtFromEmailAddress = nullptr;
    QGroupBox* fraAuthentication = nullptr;
    QCheckBox* chkAuthentication = nullptr;
    QLabel* lblUserName = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* txtPassword = nullptr;
    QCheckBox* chkUseSSL = nullptr;
    QPushButton* cmdClose = nullptr;

public slots:
    // Every way out stores the settings first.
    void done(int result) override;

private:
    void BuildEmailTab();
    void BuildSettingsTab();
    void Form_Load();
    // Opening the window asks for the mail settings: a keyring given up before is asked again.
    void ShowMailAccount();
    // Reads the account into the options with the hourglass; false, told once a window, when the keyring does not
    // answer.
    bool ReadMailAccount(kytdb::GlobalOptions& options);
    void cmdClose_Click();
    void LoadRecipients();
    void tabMain_Click(int index);
    void EnableAuthenticationFields();
    // False when a library error was shown, or the account alone could not be stored (told, with the other settings
    // stored all the same).
    bool SaveMailSettings();
    // Tells that the keyring refused the account or did not confirm it; true the first time for the account typed, when
    // the window stays open with it.
    bool TellAccountNotStored(const QString& reason);
    // The port to store for the text in the box: the default of the chosen kind of session, with a message, when
    // the text is no port.
    int32_t PortToStore(int32_t defaultPort);
    void cmdEmailPackage_Click();
    bool CheckConnection();
    bool CheckEntries();
    void SendAndReport(const QString& address);
    int32_t SendPackage(const QString& dataDirectory, const kytdb::Pilot& pilot, const QString& address, QString& log);
    // Sends on a thread of its own while the window goes on drawing, showing the progress, until the send ends.
    int32_t RunSend(platform::EmailMessage& message, const QString& address);
    void ShowProgress(const platform::EmailMessage& message, const QString& address);
    void RememberRecipient(const QString& address);

    std::shared_ptr<kytdb::Pilot> m_pilot;
    QString m_dataDirectory;
    QString m_caFile;
    std::optional<bool> m_connectedOverride;
    RegistryList m_recipients;
    int m_shownTab = kEmailTab;
    bool m_loaded = false;
    bool m_toldKeyringSilent = false;
    // The account (user name and password) that the keyring last did not store, and whether it was just told so.
    std::optional<std::pair<QString, QString>> m_accountNotStored;
    bool m_keepOpen = false;
    // The message while it is sent, and how the window was closed meanwhile.
    platform::EmailMessage* m_sending = nullptr;
    std::optional<int> m_closeAfterSend;
};

}  // namespace kyt
