/*
 * Mails one crew member's data package over SMTP from a window with two tabs, and keeps the mail
 * settings that the send uses. setPilot fills the window and has to be called with a crew member
 * before a send, which works on that crew member. What is typed on the settings tab is saved when
 * the tab is left or the window closes, and the send then reads it from the stored options; the
 * mail account is taken from the boxes instead, because the keyring may not have accepted it. The
 * send itself runs on a worker thread under a local event loop, and m_sending, set for just that
 * time, turns a request to close into a cancel.
 */
#include "kyt/transfer/frmEmailPackage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <utility>

#include "kyt/app/LibraryErrors.h"
#include "kyt/app/MKyt.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/SocketErrors.h"
#include "kyt/toolkit/TextNumber.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kyt/toolkit/WaitCursor.h"
#include "kyt/toolkit/WindowLook.h"
#include "kyt/transfer/DataPackage.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/core/CredentialManager.h"
#include "kytdb/core/KytError.h"
#include "kytdb/settings/GlobalOptions.h"
#include "kytdb/settings/PilotSettings.h"
#include "platform/mail/EmailMessage.h"
#include "platform/net/WinInetConnection.h"

namespace kyt {
namespace {

using Twips::Place;

// Port numbers are 16 bits wide and 0 is no port to connect to, which leaves 0 free as
// PortToStore's mark for an unusable entry.
constexpr int32_t kLowestPort = 1;
constexpr int32_t kHighestPort = 65535;
// The system's dial-up option that makes the dial connect at once.
constexpr int32_t kAutodialForceOnline = 1;

// The line end that mail text uses. It joins the lines of the mail's body and sets off the log in
// the message about a failed send.
const char* const kCRLF = "\r\n";
// How often the progress of a send is shown again.
constexpr int kProgressMs = 200;

// A closed envelope, the picture beside the send button.
QPixmap EnvelopePicture(int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The margin of 1.5 keeps the outline inside the picture and the rest scales with the size. At
    // 32 the body is 29 wide and 17.92 high with its centre at (16, 16), and the two lines of the
    // flap meet a little below that, at (16, 17.28).
    const QRectF body(1.5, size * 0.22, size - 3.0, size * 0.56);
    painter.setPen(QPen(QColor(60, 60, 90), 1.5));
    painter.setBrush(QColor(250, 246, 225));
    painter.drawRect(body);
    painter.drawLine(body.topLeft(), QPointF(body.center().x(), body.center().y() + size * 0.04));
    painter.drawLine(body.topRight(), QPointF(body.center().x(), body.center().y() + size * 0.04));
    return picture;
}

QLabel* WrappedLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLineEdit* TextBox(QWidget* parent, int maxLength) {
    auto* box = new QLineEdit(parent);
    // A length of 0 leaves Qt's own limit in place. The port box is made that way, since
    // PortToStore judges its text as a number.
    if (maxLength > 0) box->setMaxLength(maxLength);
    return box;
}

}  // namespace

frmEmailPackage::frmEmailPackage(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmEmailPackage"));
    setWindowTitle(tr("Email"));
    setFont(WindowLook::ProgramFont(8));
    Twips::SetWindowSize(*this, 7320, 6120);
    setFixedSize(size());

    tabMain = Place(new QTabWidget(this), "tabMain", {120, 120, 7080, 5385});
    BuildEmailTab();
    BuildSettingsTab();
    cmdClose = Place(new QPushButton(tr("Close"), this), "cmdClose", {5925, 5625, 1275, 375});
    // Keeps Enter, pressed in one of the boxes, from closing the window.
    cmdClose->setAutoDefault(false);

    // Connected after both tabs are filled, because adding the first page already changes the
    // current tab and tabMain_Click is not to be called for that.
    connect(tabMain, &QTabWidget::currentChanged, this, &frmEmailPackage::tabMain_Click);
    // The clicked signal comes from the user's click and not from setChecked, which is why
    // Form_Load calls EnableAuthenticationFields itself.
    connect(chkAuthentication, &QCheckBox::clicked, this, &frmEmailPackage::EnableAuthenticationFields);
    connect(cmdEmailPackage, &QPushButton::clicked, this, &frmEmailPackage::cmdEmailPackage_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmEmailPackage::cmdClose_Click);
    m_recipients.Initialize(QStringLiteral("Kyt"), QStringLiteral("EmailPackageTo"));
}

frmEmailPackage::~frmEmailPackage() = default;

void frmEmailPackage::BuildEmailTab() {
    auto* page = new QWidget(tabMain);
    lblDetails = Place(WrappedLabel(tr("To automatically email your latest Kyt records enter the recipients email "
                                       "address and then click send. The recipient will then receive a package "
                                       "including your latest records."),
                                    page),
                       "lblDetails", {240, 240, 6480, 720});
    lblEmail = Place(new QLabel(tr("Email to:"), page), "lblEmail", {240, 1170, 1155, 255});
    cmbEmailAddress = Place(new QComboBox(page), "cmbEmailAddress", {1440, 1125, 5280, 315});
    cmbEmailAddress->setEditable(true);
    // Without this, Enter would put any typed text into the list. Addresses join the stored list
    // through RememberRecipient, after a mail has gone out.
    cmbEmailAddress->setInsertPolicy(QComboBox::NoInsert);
    lblEmail->setBuddy(cmbEmailAddress);
    lblEmailExample =
        Place(new QLabel(tr("Example: pilot@example.com"), page), "lblEmailExample", {1440, 1500, 5280, 255});
    imgEmail = Place(new QLabel(page), "imgEmail", {240, 2040, 480, 480});
    imgEmail->setPixmap(EnvelopePicture(32));
    cmdEmailPackage = Place(new QPushButton(tr("Send Email"), page), "cmdEmailPackage", {5280, 2085, 1440, 375});
    lblProgress = Place(WrappedLabel(QString(), page), "lblProgress", {240, 2700, 6480, 720});
    tabMain->addTab(page, tr("Email "));
}

void frmEmailPackage::BuildSettingsTab() {
    auto* page = new QWidget(tabMain);
    lblSMTPEmailServer =
        Place(new QLabel(tr("Email Server (SMTP):"), page), "lblSMTPEmailServer", {240, 285, 1860, 255});
    txtSMTPEmailServer = Place(TextBox(page, 100), "txtSMTPEmailServer", {2160, 240, 4560, 315});
    lblServerExample =
        Place(new QLabel(tr("Example: smtp.example.com"), page), "lblServerExample", {2160, 600, 4560, 255});
    lblEmailServerPort =
        Place(new QLabel(tr("Email Server Port:"), page), "lblEmailServerPort", {240, 1005, 1860, 255});
    txtEmailServerPort = Place(TextBox(page, 0), "txtEmailServerPort", {2160, 960, 900, 315});
    lblEmailServerPortNumberInfo = Place(new QLabel(tr("(Typically 25, or when using SSL 587)"), page),
                                         "lblEmailServerPortNumberInfo", {3180, 1005, 3540, 255});
    chkUseSSL = Place(new QCheckBox(tr("Use SSL"), page), "chkUseSSL", {2160, 1365, 2000, 255});
    chkUseSSL->setToolTip(
        tr("SSL uses a more secure mechanism to connect to the email server. Services such as "
           "Gmail require the use of SSL."));
    lblFromEmaillAddress =
        Place(new QLabel(tr("From Email Address:"), page), "lblFromEmaillAddress", {240, 1770, 1860, 255});
    txtFromEmailAddress = Place(TextBox(page, 100), "txtFromEmailAddress", {2160, 1725, 4560, 315});

    fraAuthentication = Place(new QGroupBox(page), "fraAuthentication", {240, 2160, 6480, 1290});
    chkAuthentication = Place(new QCheckBox(tr("Use Email Server Authentication"), fraAuthentication),
                              "chkAuthentication", {120, 165, 4000, 255});
    lblUserName = Place(new QLabel(tr("User Name:"), fraAuthentication), "lblUserName", {360, 555, 1500, 255});
    txtUserName = Place(TextBox(fraAuthentication, 30), "txtUserName", {1920, 510, 3000, 315});
    lblPassword = Place(new QLabel(tr("Password:"), fraAuthentication), "lblPassword", {360, 915, 1500, 255});
    txtPassword = Place(TextBox(fraAuthentication, 30), "txtPassword", {1920, 870, 3000, 315});
    txtPassword->setEchoMode(QLineEdit::Password);

    lblInstructions = Place(
        WrappedLabel(tr("If you are unsure of your email server address run Microsoft Outlook select Tools > Email "
                        "Accounts. Select 'View or Change existing email accounts' and then select the Next button. "
                        "Click the Change button. Copy the value from the 'Outgoing email server (SMTP)' option "
                        "into the above 'SMTP Email Server' field. Alternatively, contact your network "
                        "administrator or your Internet Service Provider and ask for the outgoing SMTP mail server "
                        "address."),
                     page),
        "lblInstructions", {240, 3585, 6480, 1290});
    // A page's index follows from the order of the addTab calls, so this page has to be added
    // second for kEmailTab and kSettingsTab to name the right ones.
    tabMain->addTab(page, tr("Settings"));
}

void frmEmailPackage::setPilot(std::shared_ptr<kytdb::Pilot> pilot) {
    // The crew member has to be in place before the form loads, as the sender's address comes from
    // its settings. With a null pointer that box keeps its text.
    m_pilot = std::move(pilot);
    Form_Load();
}

void frmEmailPackage::Form_Load() {
    LoadRecipients();
    LibraryErrors::Run([this] {
        const auto options = MKyt::GetDatabase().Options();
        txtSMTPEmailServer->setText(options->SMTPServer());
        // Two ports are stored, one for SSL and one without, and the box shows the one in force.
        // SaveMailSettings writes back to the one that goes with the check box and leaves the
        // other as it is.
        const int32_t port = options->SMTPUseSSL() ? options->SMTPUseSSLPort() : options->SMTPServerPort();
        txtEmailServerPort->setText(QString::number(port));
        // From here on the modified flag tells a port the user typed from one that was loaded, and
        // PortToStore warns about the typed one alone.
        txtEmailServerPort->setModified(false);
        if (m_pilot) txtFromEmailAddress->setText(m_pilot->Settings()->EmailAddress());
        chkUseSSL->setChecked(options->SMTPUseSSL());
        chkAuthentication->setChecked(options->SMTPAuthentication() != kytdb::eSMTPAuthenticationNone);
        // Stands last, so that an error in any read above leaves it as it was. On a first load
        // that is false, and SaveMailSettings then writes nothing.
        m_loaded = true;
    });
    // Kept apart from the reads above: trouble with the keyring does not undo m_loaded, so the
    // other settings can still be saved.
    ShowMailAccount();
    tabMain->setCurrentIndex(kEmailTab);
    EnableAuthenticationFields();
}

void frmEmailPackage::ShowMailAccount() {
    kytdb::CredentialManager::AskStoreAgain();
    LibraryErrors::Run([this] {
        const auto options = MKyt::GetDatabase().Options();
        // A keyring that does not answer leaves the account empty, or as an older options file still keeps it.
        ReadMailAccount(*options);
        txtUserName->setText(options->SMTPAuthenticationUserName());
        txtPassword->setText(options->SMTPAuthenticationPassword());
    });
}

bool frmEmailPackage::ReadMailAccount(kytdb::GlobalOptions& options) {
    // Returns whether the keyring answered, which SaveMailSettings uses to decide if the account
    // may be written. The account is read again at each save, but a silent keyring is told of once
    // per window.
    bool answered = false;
    {
        // The inner block ends the wait cursor before the message box below can come up.
        WaitCursor hourglass;
        answered = options.ReadMailAccount();
    }
    if (!answered && !m_toldKeyringSilent) {
        m_toldKeyringSilent = true;
        Prompts().MsgBox(tr("The system keyring does not answer: the mail password cannot be read or saved now."),
                         kytExclamation);
    }
    return answered;
}

void frmEmailPackage::LoadRecipients() {
    cmbEmailAddress->clear();
    // The stored list counts from 1 and the combo box from 0. The first address is preselected;
    // with an empty list the index is -1, for no selection.
    for (int32_t i = 1; i <= m_recipients.Count(); ++i) cmbEmailAddress->addItem(m_recipients.Item(i));
    cmbEmailAddress->setCurrentIndex(cmbEmailAddress->count() > 0 ? 0 : -1);
}

void frmEmailPackage::tabMain_Click(int index) {
    // The signal brings the new tab, so the one being left has to be remembered in m_shownTab.
    // Going from Settings to Email saves; going the other way just notes the change. The result is
    // not needed here, since the tab has already changed and SaveMailSettings has told of any
    // failure.
    if (m_shownTab == kSettingsTab && index != kSettingsTab) SaveMailSettings();
    m_shownTab = index;
}

void frmEmailPackage::EnableAuthenticationFields() {
    // The boxes are disabled but keep their text, and SaveMailSettings passes it on whether or not
    // the box is ticked, so switching authentication off does not lose the account.
    const bool enabled = chkAuthentication->isChecked();
    for (QWidget* control : {static_cast<QWidget*>(txtUserName), static_cast<QWidget*>(txtPassword),
                             static_cast<QWidget*>(lblUserName), static_cast<QWidget*>(lblPassword)}) {
        control->setEnabled(enabled);
    }
}

bool frmEmailPackage::SaveMailSettings() {
    // Settings that never came up are never written back over the stored ones.
    m_keepOpen = false;
    if (!m_loaded) return true;
    QString accountRefused;
    // What a refusal did not save, told before the library's reason: the settings, or once they stand, the sender's
    // address kept with the crew member.
    QString notSaved = QStringLiteral("The mail settings were not saved: ");
    bool saved = true;
    try {
        const auto options = MKyt::GetDatabase().Options();
        // An account the keyring cannot take now stays in the boxes for this window's sends, and the stored one
        // stays as it is.
        if (ReadMailAccount(*options)) {
            options->setSMTPAuthenticationUserName(txtUserName->text());
            options->setSMTPAuthenticationPassword(txtPassword->text());
        }
        options->setSMTPServer(txtSMTPEmailServer->text());
        options->setSMTPAuthentication(chkAuthentication->isChecked() ? kytdb::eSMTPAuthenticationLogin
                                                                      : kytdb::eSMTPAuthenticationNone);
        options->setSMTPUseSSL(chkUseSSL->isChecked());
        // Asked after the SSL choice has been set, so the port goes to the place that belongs to
        // it. With the box ticked and 587 typed, setSMTPUseSSLPort gets 587 and the port without
        // SSL keeps its value.
        const bool ssl = options->SMTPUseSSL();
        const int32_t port = PortToStore(ssl ? options->SSLPortDefault() : options->SMTPServerPortDefault());
        if (ssl) {
            options->setSMTPUseSSLPort(port);
        } else {
            options->setSMTPServerPort(port);
        }
        try {
            options->Save();
        } catch (const kytdb::KytError& error) {
            // Every setting but the account is stored: the sender's address is stored too.
            if (!options->AccountNotStored()) throw;
            // Held back until the end, so that the sender's address is still saved. If that save
            // fails too, its message is the one shown and this reason is dropped.
            accountRefused = error.Description();
        }
        if (m_pilot) {
            notSaved = QStringLiteral("The sender's e-mail address of '") + m_pilot->Name() +
                       QStringLiteral("' was not saved: ");
            const auto settings = m_pilot->Settings();
            settings->setEmailAddress(txtFromEmailAddress->text());
            settings->Save();
        }
    } catch (const kytdb::KytError& error) {
        Prompts().MsgBox(notSaved + LibraryErrors::Text(error), kytCritical);
        saved = false;
    }
    if (!saved || accountRefused.isEmpty()) {
        // After a save that stored everything, a later refusal of the same account counts as a
        // first one again.
        if (saved) m_accountNotStored.reset();
        return saved;
    }
    m_keepOpen = TellAccountNotStored(accountRefused);
    return false;
}

// A keyring that gave up the write may still store it: the next read of the account (opening the window, or the next
// save) asks the keyring again and shows what it holds.
bool frmEmailPackage::TellAccountNotStored(const QString& reason) {
    const std::pair<QString, QString> typed{txtUserName->text(), txtPassword->text()};
    // True for a name and password not yet reported as refused. The first attempt to close then
    // keeps the window open; a second with the same text shows the message again but closes, so a
    // keyring that stays silent cannot hold the user here. Changed text counts as new. A refusal
    // told on leaving the settings tab counts as well, so closing after it with the same text goes
    // through.
    const bool firstTime = m_accountNotStored != typed;
    m_accountNotStored = typed;
    const QString text =
        !kytdb::CredentialManager::WriteUnconfirmed()
            ? tr("The mail settings were saved, but the password could not be stored in the system keyring: %1")
            : tr("The mail settings were saved, but the password was not confirmed: the system keyring did not answer "
                 "in time and may still store it. It is read from the keyring again when the account is next "
                 "shown. %1");
    Prompts().MsgBox(text.arg(reason), kytExclamation);
    return firstTime;
}

// The number is judged after rounding, so that a text such as "0.4" never becomes port 0.
int32_t frmEmailPackage::PortToStore(int32_t defaultPort) {
    const QString text = txtEmailServerPort->text();
    const double number = TextNumber::Leading(text);
    // The range is tested on the double first, so that a huge number is not squeezed into 32 bits.
    // "70000" becomes 0 here at once; "0.4" passes as above zero, is rounded to 0 and fails the
    // test on the next line.
    const int32_t rounded = number > 0 && number <= kHighestPort ? TextNumber::Whole(text) : 0;
    if (rounded >= kLowestPort && rounded <= kHighestPort) return rounded;
    // A port that was loaded and not touched is replaced without a message, since the user did not
    // enter it.
    if (txtEmailServerPort->isModified()) {
        Prompts().MsgBox(tr("The email server port must be a whole number from 1 to 65535. The default port %1 is "
                            "used instead.")
                             .arg(defaultPort),
                         kytExclamation);
    }
    // The box is brought in line with what is stored, and the cleared flag marks the text as not
    // typed by the user.
    txtEmailServerPort->setText(QString::number(defaultPort));
    txtEmailServerPort->setModified(false);
    return defaultPort;
}

// A window closed while it sends cancels the send first, and closes once the send has ended.
void frmEmailPackage::done(int result) {
    // Accepting, rejecting and the title bar's close button all end in this method. During a send
    // the message and its thread live on the stack of RunSend, so the window has to stay until
    // that returns; SendAndReport then calls done again with the result kept here.
    if (m_sending) {
        m_closeAfterSend = result;
        m_sending->Cancel();
        return;
    }
    // An account the keyring did not store keeps the window open once with what was typed.
    if (!SaveMailSettings() && m_keepOpen) return;
    QDialog::done(result);
}

void frmEmailPackage::cmdClose_Click() {
    // The button reads "Cancel" during a send. Pressing it leaves m_closeAfterSend unset, so the
    // window stays open for another try, unlike a close from the title bar.
    if (m_sending) {
        m_sending->Cancel();
        return;
    }
    reject();
}

void frmEmailPackage::cmdEmailPackage_Click() {
    // The connection is checked before the entries, and the question is put last, when nothing the
    // window can check stands in the way.
    if (!CheckConnection() || !CheckEntries()) return;
    if (Prompts().MsgBox(tr("Are you sure you want to continue?"), kytYesNo | kytQuestion) != kytYes) return;
    SendAndReport(cmbEmailAddress->currentText());
}

bool frmEmailPackage::CheckConnection() {
    platform::WinInetConnection connection;
    // Called twice, so it is a lambda that asks afresh each time: the second call sees what
    // Refresh has found. A value in m_connectedOverride takes the place of the real state both
    // times.
    const auto connected = [&] { return m_connectedOverride.value_or(connection.IsConnected()); };
    if (connected()) return true;
    if (connection.UseModem()) {
        connection.Dial(winId(), QString(), kAutodialForceOnline, false);
    } else {
        Prompts().MsgBox(tr("You are currently not connected to the internet. Please establish a connection and try "
                            "again."),
                         kytInformation);
    }
    // Asked again after the message as well as after the dial, so a connection the user made while
    // the message was open counts and the send goes on.
    connection.Refresh();
    return connected();
}

bool frmEmailPackage::CheckEntries() {
    QString server;
    // The server is checked as stored and not as typed, because SendPackage takes it from the
    // options too.
    if (!LibraryErrors::Run([&] { server = MKyt::GetDatabase().Options()->SMTPServer(); })) return false;
    if (server.trimmed().isEmpty()) {
        Prompts().MsgBox(tr("Please setup the SMTP mail server settings and then try again."), kytExclamation);
        // The tab is switched before the focus is set, so that the user sees the box that has to
        // be filled in.
        tabMain->setCurrentIndex(kSettingsTab);
        txtSMTPEmailServer->setFocus();
        return false;
    }
    if (txtFromEmailAddress->text().isEmpty()) {
        Prompts().MsgBox(tr("Please enter a from email address and then try again."), kytExclamation);
        tabMain->setCurrentIndex(kSettingsTab);
        txtFromEmailAddress->setFocus();
        return false;
    }
    if (cmbEmailAddress->currentText().isEmpty()) {
        Prompts().MsgBox(tr("Please enter the recipient's email address and then try again."), kytExclamation);
        cmbEmailAddress->setFocus();
        return false;
    }
    return true;
}

void frmEmailPackage::SendAndReport(const QString& address) {
    int32_t result = 0;
    QString log;
    if (!LibraryErrors::Run([&] { result = SendPackage(m_dataDirectory, *m_pilot, address, log); })) return;
    // A wish to close comes before any report, whatever the result of the send. The exchange
    // empties the wish before done runs: if the window then stays open for an account that was not
    // stored, the next send does not close it by an old request.
    if (m_closeAfterSend) {
        done(*std::exchange(m_closeAfterSend, std::nullopt));
        return;
    }
    if (result == platform::EmailMessage::kCancelled) {
        // Set after RunSend has returned, since that clears the label at its end.
        lblProgress->setText(tr("The email was not sent."));
        return;
    }
    if (result == 0) {
        Prompts().MsgBox(tr("The email has been successfully sent to '%1'").arg(address), kytInformation);
        RememberRecipient(address);
        // Closes through done, so the mail settings are saved once more on the way out. The other
        // outcomes below and above leave the window open for a change and a new try.
        accept();
        return;
    }
    Prompts().MsgBox(tr("The email could not be sent. Please check that an internet connection is available and "
                        "that the SMTP mail server is correct. ") +
                         SocketErrors::SocketErrorText(result) + kCRLF + kCRLF + log,
                     kytCritical);
}

int32_t frmEmailPackage::SendPackage(const QString& dataDirectory, const kytdb::Pilot& pilot, const QString& address,
                                     QString& log) {
    WaitCursor hourglass;
    lblProgress->setText(tr("Preparing the package..."));
    DataPackage package(dataDirectory, pilot.Name());
    if (!package.Write()) {
        // The returned number speaks for the send alone: 0 for sent, kCancelled, or an error
        // number. A package that could not be written is therefore thrown, and reaches the same
        // handler in SendAndReport as an error from the library.
        throw kytdb::KytError(
            1, tr("The data package could not be written, so nothing was sent. %1").arg(package.Problem()));
    }
    const auto options = MKyt::GetDatabase().Options();
    platform::EmailMessage message;
    message.UseSSL = options->SMTPUseSSL();
    message.setServer(options->SMTPServer());
    message.setServerPort(options->SMTPUseSSL() ? options->SMTPUseSSLPort() : options->SMTPServerPort());
    // The account as the window holds it: read from the keyring when the window opened, or typed since.
    if (options->SMTPAuthentication() != kytdb::eSMTPAuthenticationNone) {
        message.setAuthenticationUsername(txtUserName->text());
        message.setAuthenticationPassword(txtPassword->text());
    }
    message.setFrom(pilot.Name());
    message.setFromEmailAddress(pilot.Settings()->EmailAddress());
    message.setSubject(Subject());
    message.setSendToEmailAddress(address);
    message.setBody(PackageInstructions(package.FileName()));
    message.AddAttachment(package.Path());
    if (!m_caFile.isEmpty()) message.setCAFile(m_caFile);
    const int32_t result = RunSend(message, address);
    // Read once RunSend has returned, when the worker has ended and no longer works on the
    // message.
    log = message.Log();
    return result;
}

int32_t frmEmailPackage::RunSend(platform::EmailMessage& message, const QString& address) {
    int32_t result = 0;
    // The worker holds references to the message and to a local variable, so this method may not
    // return before the thread has ended.
    std::unique_ptr<QThread> worker(QThread::create([&message, &result] { result = message.Send(); }));
    QEventLoop waiting;
    // The signal is sent from the worker's thread and so is queued for this one. Even a send that
    // ends before exec starts is not missed: the quit waits in the queue until the loop runs.
    connect(worker.get(), &QThread::finished, &waiting, &QEventLoop::quit);
    QTimer progress;
    connect(&progress, &QTimer::timeout, this, [&] { ShowProgress(message, address); });
    // Set before the loop starts, as done and cmdClose_Click can be called from inside it.
    // Disabling the tabs rules out a second send and changes to the account, while the close
    // button lies outside them and stays usable as the cancel button.
    m_sending = &message;
    tabMain->setEnabled(false);
    cmdClose->setText(tr("Cancel"));
    // The timer's first tick comes after 200 ms, so the text is shown once at the start.
    ShowProgress(message, address);
    progress.start(kProgressMs);
    worker->start();
    waiting.exec();
    // The finished signal comes while the thread is still winding up. Waiting for its real end is
    // needed before the result is read and the thread object destroyed.
    worker->wait();
    // Has to be empty before SendAndReport calls done or accept, which would otherwise try to
    // cancel a send that is over.
    m_sending = nullptr;
    tabMain->setEnabled(true);
    cmdClose->setText(tr("Close"));
    lblProgress->clear();
    return result;
}

void frmEmailPackage::ShowProgress(const platform::EmailMessage& message, const QString& address) {
    constexpr int64_t kKilobyte = 1024;
    const int64_t sent = message.BytesSent();
    const int64_t total = message.BytesToSend();
    // Until both counts are above zero there is no progress to give in numbers, so the text names
    // the address alone.
    if (sent <= 0 || total <= 0) {
        lblProgress->setText(tr("Sending the package to '%1'...").arg(address));
        return;
    }
    // Both figures are rounded up to whole kilobytes: 1 byte shows as 1 KB and 1025 bytes as 2. A
    // package of 2500 bytes ends at "3 of 3", and a started send does not show 0.
    lblProgress->setText(tr("Sending the package to '%1': %2 of %3 KB sent.")
                             .arg(address)
                             .arg((sent + kKilobyte - 1) / kKilobyte)
                             .arg((total + kKilobyte - 1) / kKilobyte));
}

void frmEmailPackage::RememberRecipient(const QString& address) {
    // An address that is in the list already is taken out before it is added, so that it does not
    // stand there twice.
    if (m_recipients.Exists(address)) m_recipients.Delete(address);
    m_recipients.Add(address, 1);
}

QString frmEmailPackage::PackageInstructions(const QString& packageFileName) {
    // The mail's body is fixed English text that does not pass through tr, so it does not follow
    // the language of the sender's window. The empty strings become blank lines.
    const QStringList lines{
        QStringLiteral("To import the attached KYT Package Update:"),
        QString(),
        QStringLiteral("1. Double-click the '") + packageFileName + QStringLiteral("' attachment"),
        QStringLiteral("2. Select the 'Open It' option"),
        QStringLiteral("3. Select the 'OK' button"),
        QStringLiteral("4. Select the 'Yes' button to import the KYT package"),
        QString(),
        QStringLiteral("If you receive a 'Windows cannot open this file' or a similar message please ensure KYT has "
                       "been installed on the computer."),
    };
    return lines.join(QString::fromLatin1(kCRLF));
}

}  // namespace kyt
