#include "kyt/transfer/frmFAIDExport.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include "kyt/app/LibraryErrors.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/toolkit/SettingsStore.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kyt/toolkit/WindowLook.h"
#include "kyt/transfer/ExportDetails.h"
#include "kyt/transfer/FAIDExport.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytError.h"

namespace kyt {
namespace {

using Twips::Place;

const QString kTitle = QStringLiteral("FAID Export");
const QString kTrue = QStringLiteral("True");
constexpr int kDefaultDays = 90;
constexpr int32_t kAnchorAll = kytAnchorLeft | kytAnchorTop | kytAnchorRight | kytAnchorBottom;
constexpr int32_t kAnchorAcrossBottom = kytAnchorLeft | kytAnchorRight | kytAnchorBottom;
constexpr int32_t kAnchorAcross = kytAnchorLeft | kytAnchorRight;
constexpr int32_t kAnchorBottomRight = kytAnchorRight | kytAnchorBottom;

QString AppName() {
    return QString::fromLatin1(SettingsKeys::kAppName);
}

QString Stored(const SettingsKeys::Key& key, const QString& defaultValue) {
    return SettingsStore::GetSetting(AppName(), QString::fromLatin1(key.section), QString::fromLatin1(key.key),
                                     defaultValue);
}

void Store(const SettingsKeys::Key& key, const QString& value) {
    SettingsStore::SaveSetting(AppName(), QString::fromLatin1(key.section), QString::fromLatin1(key.key), value);
}

QLabel* DetailLabel(QWidget* parent, const QString& text, const char* name, int32_t top) {
    return Place(new QLabel(text, parent), name, {240, top, 1500, 255});
}

}  // namespace

frmFAIDExport::frmFAIDExport(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmFAIDExport"));
    setWindowTitle(kTitle);
    setFont(WindowLook::ProgramFont(8));
    Twips::SetWindowSize(*this, 6180, 6300);
    BuildControls();
    AnchorControls();
    m_sizeRestrictor.Initialize(this);
    m_formRestore.Initialize(this, AppName(), false, QString(), true);
    connect(chkSelectAll, &QCheckBox::clicked, this, &frmFAIDExport::chkSelectAll_Click);
    connect(cmdBrowse, &QPushButton::clicked, this,
            [this] { ExportDetails::BrowseKeepingFileName(this, *txtExportFilePath); });
    connect(cmdExport, &QPushButton::clicked, this, &frmFAIDExport::cmdExport_Click);
    WindowLook::CentreOnScreen(*this);
}

frmFAIDExport::~frmFAIDExport() = default;

void frmFAIDExport::BuildControls() {
    chkSelectAll = Place(new QCheckBox(QStringLiteral("Select / Deselect All Pilots"), this), "chkSelectAll",
                         {120, 120, 3600, 255});
    lvwPilots = Place(new QTreeWidget(this), "lvwPilots", {120, 450, 5940, 3120});
    lvwPilots->setHeaderLabels({QStringLiteral("Pilot")});
    lvwPilots->setRootIsDecorated(false);
    lvwPilots->header()->setStretchLastSection(true);

    fraExportDetails =
        Place(new QGroupBox(QStringLiteral("Export Details"), this), "fraExportDetails", {120, 3690, 5940, 1560});
    QFont bold = fraExportDetails->font();
    bold.setBold(true);
    fraExportDetails->setFont(bold);
    lblExportFilePath = DetailLabel(fraExportDetails, QStringLiteral("Export &File:"), "lblExportFilePath", 375);
    txtExportFilePath = Place(new QLineEdit(fraExportDetails), "txtExportFilePath", {1800, 330, 3495, 330});
    cmdBrowse = Place(new QPushButton(QStringLiteral("..."), fraExportDetails), "cmdBrowse", {5355, 330, 435, 330});
    lblBeginningDate = DetailLabel(fraExportDetails, QStringLiteral("&Beginning:"), "lblBeginningDate", 795);
    dtpBeginningDate = ExportDetails::NewDatePicker(fraExportDetails, "dtpBeginningDate");
    Twips::SetGeometry(*dtpBeginningDate, {1800, 750, 1800, 330});
    lblEndingDate = DetailLabel(fraExportDetails, QStringLiteral("&Ending:"), "lblEndingDate", 1215);
    dtpEndingDate = ExportDetails::NewDatePicker(fraExportDetails, "dtpEndingDate");
    Twips::SetGeometry(*dtpEndingDate, {1800, 1170, 1800, 330});
    for (QWidget* control : fraExportDetails->findChildren<QWidget*>()) control->setFont(font());
    lblExportFilePath->setBuddy(txtExportFilePath);
    lblBeginningDate->setBuddy(dtpBeginningDate);
    lblEndingDate->setBuddy(dtpEndingDate);
    ExportDetails::SelectAllOnFocus(*txtExportFilePath);

    prgExport = Place(new QProgressBar(this), "prgExport", {120, 5400, 4425, 255});
    prgExport->setRange(0, 100);
    prgExport->setVisible(false);
    cmdExport = Place(new QPushButton(QStringLiteral("&Export"), this), "cmdExport", {4845, 5820, 1215, 375});
    cmdExport->setDefault(true);
    cmdBrowse->setAutoDefault(false);
}

void frmFAIDExport::AnchorControls() {
    m_anchor.Initialize(this);
    m_anchor.AddControl(lvwPilots, kAnchorAll);
    m_anchor.AddControl(fraExportDetails, kAnchorAcrossBottom);
    m_anchor.AddControl(prgExport, kAnchorAcrossBottom);
    m_anchor.AddControl(txtExportFilePath, kAnchorAcross);
    m_anchor.AddControl(cmdBrowse, kytAnchorRight);
    m_anchor.AddControl(cmdExport, kAnchorBottomRight);
}

QString frmFAIDExport::DefaultExportFilePath() {
    return QDir::homePath() + QStringLiteral("/Faid/roster.avr");
}

void frmFAIDExport::Load() {
    const QDate today = Prompts().Now().date();
    dtpEndingDate->setDate(today);
    dtpBeginningDate->setDate(today.addDays(-kDefaultDays));
    txtExportFilePath->setText(Stored(SettingsKeys::kExportFilePath, DefaultExportFilePath()));
    lvwPilots->clear();
    LibraryErrors::Run([this] {
        const auto pilots = kytdb::KytDatabase().Pilots()->All();
        for (const auto& pilot : *pilots) {
            auto* item = new QTreeWidgetItem(lvwPilots, {pilot->Name()});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        }
    });
    chkSelectAll->setChecked(
        Stored(SettingsKeys::kSelectAll, QString::fromLatin1(SettingsKeys::kSelectAll.defaultValue))
            .compare(kTrue, Qt::CaseInsensitive) == 0);
    if (chkSelectAll->isChecked()) chkSelectAll_Click();
}

QStringList frmFAIDExport::CheckedPilots() const {
    QStringList names;
    for (int i = 0; i < lvwPilots->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvwPilots->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked) names << item->text(0);
    }
    return names;
}

void frmFAIDExport::chkSelectAll_Click() {
    const Qt::CheckState state = chkSelectAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < lvwPilots->topLevelItemCount(); ++i) lvwPilots->topLevelItem(i)->setCheckState(0, state);
}

bool frmFAIDExport::ValidateEntries() {
    return ExportDetails::FolderExists(*txtExportFilePath) &&
           ExportDetails::FileNameHasExtension(*txtExportFilePath, kTitle) &&
           ExportDetails::TargetAllowed(*txtExportFilePath, kTitle) &&
           ExportDetails::DatesInOrder(*dtpBeginningDate, *dtpEndingDate, kTitle);
}

void frmFAIDExport::cmdExport_Click() {
    if (!ValidateEntries()) return;
    const QStringList pilots = CheckedPilots();
    if (pilots.isEmpty()) {
        Prompts().MsgBox(QStringLiteral("Please select a pilot to export"), kytCritical, kTitle);
        return;
    }
    prgExport->setValue(0);
    prgExport->setVisible(true);
    SetBusy(true);
    bool written = false;
    try {
        written = RunExport(pilots);
    } catch (const kytdb::KytError& error) {
        SetBusy(false);
        ExportDetails::ShowExportFailed(error.Description(), kTitle);
        return;
    }
    SetBusy(false);
    if (written)
        Prompts().MsgBox(QStringLiteral("The export has been successfully completed."), kytInformation, kTitle);
}

bool frmFAIDExport::RunExport(const QStringList& pilots) {
    FAIDExport exporter;
    connect(&exporter, &FAIDExport::Percentage, prgExport, &QProgressBar::setValue);
    exporter.BeginningDate = ExportDetails::WholeDate(*dtpBeginningDate);
    exporter.EndingDate = ExportDetails::WholeDate(*dtpEndingDate);
    exporter.ExportFilePath = txtExportFilePath->text();
    if (!exporter.Export(pilots)) return false;
    Store(SettingsKeys::kExportFilePath, exporter.ExportFilePath);
    return true;
}

// Another click while the export lets the window repaint would start a second export over the first.
void frmFAIDExport::SetBusy(bool busy) {
    m_busy = busy;
    for (QWidget* control : std::initializer_list<QWidget*>{chkSelectAll, lvwPilots, fraExportDetails, cmdExport}) {
        control->setEnabled(!busy);
    }
}

void frmFAIDExport::done(int result) {
    if (m_busy) return;
    Store(SettingsKeys::kSelectAll, chkSelectAll->isChecked() ? kTrue : QStringLiteral("False"));
    QDialog::done(result);
}

}  // namespace kyt
