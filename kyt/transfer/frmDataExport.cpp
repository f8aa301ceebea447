/*
 * Asks for a date range and a place to export to, runs a DataExport over them and offers to open
 * what was written. One of the two Initialize methods has to be called before the window is used,
 * as the mode it sets decides which stored location is offered, which entries are checked and how
 * the closing question is worded. A click on Export passes through ValidateEntries, SetBusy and
 * RunExport in that order, and a KytError from the export ends in a message with the window ready
 * for another try. The export runs on the window's own thread, so the busy flag is what keeps a
 * second click or a close from cutting in.
 */
#include "kyt/transfer/frmDataExport.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

#include "kyt/app/Main_module.h"
#include "kyt/toolkit/ListedMessage.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/toolkit/SettingsStore.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kyt/toolkit/WindowLook.h"
#include "kyt/transfer/DataExport.h"
#include "kyt/transfer/ExportDetails.h"
#include "kytdb/core/KytError.h"

namespace kyt {
namespace {

using Twips::Place;

const QString kTitle = QStringLiteral("Data Export");
constexpr int kDefaultDays = 30;

// The data folder goes in as the default value, so the box has a usable place in it until an
// export has stored one under this key.
QString StoredLocation(const SettingsKeys::Key& key) {
    return SettingsStore::GetSetting(QString::fromLatin1(SettingsKeys::kAppName), QString::fromLatin1(key.section),
                                     QString::fromLatin1(key.key), Main_module::DataFolder());
}

void StoreLocation(const SettingsKeys::Key& key, const QString& location) {
    SettingsStore::SaveSetting(QString::fromLatin1(SettingsKeys::kAppName), QString::fromLatin1(key.section),
                               QString::fromLatin1(key.key), location);
}

// The two modes store different things, a file path and a folder, so each has its own key and an
// export in one mode leaves the place offered by the other alone.
const SettingsKeys::Key& LocationKey(int32_t mode) {
    return mode == DataExport::kytOnePilot ? SettingsKeys::kDataExportFilePath : SettingsKeys::kDataExportFolder;
}

// Files kept at the user's word are named: an export that kept some never passes for a whole one.
ListedMessage KeptFilesMessage(const QStringList& kept) {
    // The head stays empty here, because RunExport words it by whether anything was written beside
    // the files that were kept.
    ListedMessage message;
    for (const QString& path : kept)
        message.items << u'\'' + QDir::toNativeSeparators(path) + QStringLiteral("' was kept as it is.");
    message.more = QStringLiteral("files");
    return message;
}

}  // namespace

frmDataExport::frmDataExport(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmDataExport"));
    setWindowTitle(kTitle);
    setFont(WindowLook::ProgramFont(8));
    Twips::SetWindowSize(*this, 6180, 3810);
    // The controls stand at fixed places, so the window is held to the size just set.
    setFixedSize(size());
    BuildControls();
    connect(cmdBrowse, &QPushButton::clicked, this,
            [this] { ExportDetails::BrowseKeepingFileName(this, *txtExportLocation); });
    connect(cmdOpen, &QPushButton::clicked, this, &frmDataExport::cmdOpen_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmDataExport::cmdExport_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    WindowLook::CentreOnScreen(*this);
}

frmDataExport::~frmDataExport() = default;

void frmDataExport::BuildControls() {
    lblTitle = Place(new QLabel(kTitle, this), "lblTitle", {0, 0, 6180, 660});
    // A label leaves its background unpainted by default; without this the white set in the
    // palette below would not show.
    lblTitle->setAutoFillBackground(true);
    QPalette white = lblTitle->palette();
    white.setColor(QPalette::Window, Qt::white);
    lblTitle->setPalette(white);
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(12);
    lblTitle->setFont(titleFont);
    lblTitle->setIndent(Twips::ToPixels(240));

    fraExportDetails =
        Place(new QGroupBox(QStringLiteral("Export Details"), this), "fraExportDetails", {120, 780, 5940, 1740});
    QFont bold = fraExportDetails->font();
    bold.setBold(true);
    fraExportDetails->setFont(bold);
    lblBeginningDate =
        Place(new QLabel(QStringLiteral("&Beginning:"), fraExportDetails), "lblBeginningDate", {240, 375, 1500, 255});
    dtpBeginningDate = ExportDetails::NewDatePicker(fraExportDetails, "dtpBeginningDate");
    Twips::SetGeometry(*dtpBeginningDate, {1800, 330, 1800, 330});
    lblEndingDate =
        Place(new QLabel(QStringLiteral("&Ending:"), fraExportDetails), "lblEndingDate", {240, 795, 1500, 255});
    dtpEndingDate = ExportDetails::NewDatePicker(fraExportDetails, "dtpEndingDate");
    Twips::SetGeometry(*dtpEndingDate, {1800, 750, 1800, 330});
    lblExportLocation = Place(new QLabel(QStringLiteral("Export &Location:"), fraExportDetails), "lblExportLocation",
                              {240, 1215, 1500, 255});
    txtExportLocation = Place(new QLineEdit(fraExportDetails), "txtExportLocation", {1800, 1170, 3495, 330});
    cmdBrowse = Place(new QPushButton(QStringLiteral("..."), fraExportDetails), "cmdBrowse", {5355, 1170, 435, 330});
    // The bold font is meant for the frame's title, but child widgets inherit it, so each is given
    // the window's font again. This has to follow the creation of the last control in the frame.
    // The search goes down through all levels and so reaches the edit line inside a date box too.
    for (QWidget* control : fraExportDetails->findChildren<QWidget*>()) control->setFont(font());
    // The letters marked with & work as shortcuts once a label has a buddy to pass the focus to.
    lblBeginningDate->setBuddy(dtpBeginningDate);
    lblEndingDate->setBuddy(dtpEndingDate);
    lblExportLocation->setBuddy(txtExportLocation);
    ExportDetails::SelectAllOnFocus(*txtExportLocation);

    prgExport = Place(new QProgressBar(this), "prgExport", {120, 2640, 5940, 255});
    prgExport->setRange(0, 100);
    prgExport->setVisible(false);
    cmdOpen = Place(new QPushButton(QStringLiteral("&Open..."), this), "cmdOpen", {120, 3300, 1215, 375});
    cmdExport = Place(new QPushButton(QStringLiteral("&Export"), this), "cmdExport", {3540, 3300, 1215, 375});
    cmdClose = Place(new QPushButton(QStringLiteral("Close"), this), "cmdClose", {4845, 3300, 1215, 375});
    cmdExport->setDefault(true);
    // Push buttons in a dialog are auto-default, which lets the focused one take over the Enter
    // key. With that off for the other three, Enter stays with Export.
    cmdOpen->setAutoDefault(false);
    cmdClose->setAutoDefault(false);
    cmdBrowse->setAutoDefault(false);
}

void frmDataExport::SetDefaultDates() {
    // The day is read once for both boxes, so midnight cannot fall between them. With 2024-03-31
    // as today, the range begins on 2024-03-01.
    const QDate today = Prompts().Now().date();
    dtpEndingDate->setDate(today);
    dtpBeginningDate->setDate(today.addDays(-kDefaultDays));
}

void frmDataExport::Initialize(std::shared_ptr<kytdb::Pilot> objPilot) {
    m_pilot = std::move(objPilot);
    m_mode = DataExport::kytOnePilot;
    // The mode has to be set before LocationKey is asked below, else the location of the other
    // mode would be shown.
    SetDefaultDates();
    txtExportLocation->setText(StoredLocation(LocationKey(m_mode)));
}

void frmDataExport::InitializeForAllPilots() {
    // Lets go of a crew member from an earlier Initialize, so that the exporter is handed none in
    // this mode.
    m_pilot.reset();
    m_mode = DataExport::kytAllPilots;
    SetDefaultDates();
    txtExportLocation->setReadOnly(true);
    txtExportLocation->setText(StoredLocation(LocationKey(m_mode)));
}

void frmDataExport::cmdOpen_Click() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Opens whatever the box names, a file or a folder by mode. RunExport calls this directly as
    // well, so it also works while the button itself is disabled.
    Prompts().OpenDocument(QUrl::fromLocalFile(txtExportLocation->text()));
    QApplication::restoreOverrideCursor();
}

bool frmDataExport::ValidateEntries() {
    // The checks run from the folder to the file name to the dates, and the first that fails ends
    // them. The two checks on a file are left out for all crew members, where the box holds a
    // folder.
    if (!ExportDetails::FolderExists(*txtExportLocation)) return false;
    if (m_mode == DataExport::kytOnePilot && (!ExportDetails::FileNameHasExtension(*txtExportLocation, kTitle) ||
                                              !ExportDetails::TargetAllowed(*txtExportLocation, kTitle))) {
        return false;
    }
    return ExportDetails::DatesInOrder(*dtpBeginningDate, *dtpEndingDate, kTitle);
}

void frmDataExport::cmdExport_Click() {
    if (!ValidateEntries()) return;
    SetBusy(true);
    prgExport->setValue(0);
    prgExport->setVisible(true);
    try {
        RunExport();
    } catch (const kytdb::KytError& error) {
        // The window is put back to normal before the message comes up. After a success it is the
        // other way round: the closing question is asked from inside RunExport, while the window
        // is still busy.
        prgExport->setVisible(false);
        SetBusy(false);
        ExportDetails::ShowExportFailed(error.Description(), kTitle);
        return;
    }
    prgExport->setVisible(false);
    SetBusy(false);
}

void frmDataExport::RunExport() {
    // Read once, so that the location stored below is the one the files went to.
    const QString location = txtExportLocation->text();
    DataExport exporter;
    exporter.Pilot = m_pilot;
    exporter.ExportMode = m_mode;
    exporter.BeginningDate = ExportDetails::WholeDate(*dtpBeginningDate);
    exporter.EndingDate = ExportDetails::WholeDate(*dtpEndingDate);
    exporter.ExportLocation = location;
    // Export does its work before it returns, so the bar is moved during the call; the connection
    // ends with the local exporter.
    connect(&exporter, &DataExport::Percentage, prgExport, &QProgressBar::setValue);
    exporter.Export();
    // A run that wrote no file, or that ended in an exception, leaves the location remembered
    // before it in place.
    if (exporter.WrittenFiles() > 0) StoreLocation(LocationKey(m_mode), location);
    const QString replaced = ExportDetails::ReplacedCharactersText(exporter.ReplacedCharacters());
    const QString question =
        m_mode == DataExport::kytOnePilot
            ? QStringLiteral("Would you like to open the exported file?")
            : QStringLiteral("Would you like to open the directory containing the exported files?");
    ListedMessage message = KeptFilesMessage(exporter.KeptFiles());
    // With nothing written there is nothing to open, so this ending tells of the kept files
    // without the question.
    if (exporter.WrittenFiles() == 0) {
        message.head = QStringLiteral("Nothing was exported:");
        if (!message.items.isEmpty()) message.Show(kytInformation, kTitle);
        return;
    }
    if (!message.items.isEmpty()) {
        message.head = QStringLiteral("The export has been completed, but not every file was written:");
        message.tail = replaced + question;
        if (message.Show(kytQuestion | kytYesNo, kTitle) == kytYes) cmdOpen_Click();
        return;
    }
    // The word "successfully" is dropped when characters had to be replaced, since the files then
    // differ from the stored text.
    const QString completed = replaced.isEmpty() ? QStringLiteral("The export has been successfully completed. ")
                                                 : QStringLiteral("The export has been completed. ") + replaced;
    if (Prompts().MsgBox(completed + question, kytQuestion | kytYesNo, kTitle) == kytYes) cmdOpen_Click();
}

void frmDataExport::reject() {
    // Escape and the title bar's close button arrive here too, and SetBusy cannot disable those,
    // so the flag has to stop them.
    if (!m_busy) QDialog::reject();
}

// Another click while the export lets the window repaint would start a second export over the first.
void frmDataExport::SetBusy(bool busy) {
    m_busy = busy;
    // The date boxes, the location and the browse button lie inside the frame and are disabled
    // with it. The list's type is spelt out because the pointers are of different classes.
    for (QWidget* control : std::initializer_list<QWidget*>{fraExportDetails, cmdOpen, cmdExport, cmdClose}) {
        control->setEnabled(!busy);
    }
}

}  // namespace kyt
