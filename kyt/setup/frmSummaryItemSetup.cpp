#include "kyt/setup/frmSummaryItemSetup.h"

#include <QPushButton>

#include "kyt/app/LibraryErrors.h"
#include "kyt/app/MKyt.h"
#include "kyt/toolkit/AnchoredControl.h"
#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kyt/toolkit/WindowLook.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/settings/SummaryItemSetup.h"
#include "kytdb/settings/SummaryItemSetups.h"
#include "platform/grid/KytGrid.h"

namespace kyt {
namespace {

using platform::GridAlignment;
using Twips::Place;

constexpr int32_t kDesignWidth = 5805;
constexpr int32_t kDesignHeight = 5865;

}  // namespace

frmSummaryItemSetup::frmSummaryItemSetup(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmSummaryItemSetup"));
    setFont(WindowLook::ProgramFont(8.4));
    setWindowTitle(QStringLiteral("Summary Items Setup"));
    Twips::SetWindowSize(*this, kDesignWidth, kDesignHeight);
    BuildControls();
}

frmSummaryItemSetup::~frmSummaryItemSetup() = default;

void frmSummaryItemSetup::BuildControls() {
    grdSummaryItemsSetup =
        Place(new platform::KytGrid(this), "grdSummaryItemsSetup", {120, 120, kDesignWidth - 240, 4995});
    cmdShiftUp = Place(new QPushButton(this), "cmdShiftUp", {120, 5250, 480, 480});
    cmdShiftDown = Place(new QPushButton(this), "cmdShiftDown", {660, 5250, 480, 480});
    cmdShiftUp->setIcon(WindowLook::ArrowPicture(true));
    cmdShiftDown->setIcon(WindowLook::ArrowPicture(false));
    cmdShiftUp->setToolTip(QStringLiteral("Move up"));
    cmdShiftDown->setToolTip(QStringLiteral("Move down"));
    cmdOK = Place(new QPushButton(QStringLiteral("&OK"), this), "cmdOK", {3120, 5310, 1215, 375});
    cmdCancel = Place(new QPushButton(QStringLiteral("&Cancel"), this), "cmdCancel", {4470, 5310, 1215, 375});
    for (QPushButton* button : {cmdShiftUp, cmdShiftDown, cmdOK, cmdCancel}) button->setAutoDefault(false);
    connect(cmdShiftUp, &QPushButton::clicked, this, [this] { MoveSelectedRow(-1); });
    connect(cmdShiftDown, &QPushButton::clicked, this, [this] { MoveSelectedRow(1); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { LibraryErrors::Run([this] { SaveSetups(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdSummaryItemsSetup, &platform::KytGrid::headerClicked, this,
            [this](int column) { SortByColumn(column); });
}

void frmSummaryItemSetup::Form_Load() {
    m_anchor.Initialize(this);
    m_anchor.AddControl(grdSummaryItemsSetup, kytAnchorLeft | kytAnchorTop | kytAnchorRight | kytAnchorBottom);
    m_anchor.AddControl(cmdOK, kytAnchorRight | kytAnchorBottom);
    m_anchor.AddControl(cmdCancel, kytAnchorRight | kytAnchorBottom);
    m_anchor.AddControl(cmdShiftUp, kytAnchorBottom);
    m_anchor.AddControl(cmdShiftDown, kytAnchorBottom);
    m_formRestore.Initialize(this, QString::fromLatin1(SettingsKeys::kAppName), false, QString(), true);
    grdSummaryItemsSetup->ClearHeaders();
    grdSummaryItemsSetup->AddHeader(QStringLiteral("Name"), 300, GridAlignment::Left);
    grdSummaryItemsSetup->AddHeader(QStringLiteral("Display"), 50, GridAlignment::Left);
    m_setups.clear();
    LibraryErrors::Run([this] {
        const auto setups = MKyt::GetDatabase().SummaryItemSetups();
        for (const auto& setup : *setups) {
            ShowSetupRow(grdSummaryItemsSetup->AddRow(), *setup);
            m_setups.insert(SetupKey(*setup), setup);
        }
    });
}

QString frmSummaryItemSetup::SetupKey(const kytdb::SummaryItemSetup& setup) {
    return QString::number(static_cast<int>(setup.TheType())) + u'_' + QString::number(setup.TypeIndex());
}

void frmSummaryItemSetup::ShowSetupRow(int row, const kytdb::SummaryItemSetup& setup) {
    grdSummaryItemsSetup->setRowTag(row, SetupKey(setup));
    grdSummaryItemsSetup->setCellText(row, kName, setup.TypeDescriptionAndIndex());
    grdSummaryItemsSetup->setCellEditor(row, kDisplay, platform::GridEditorKind::CheckBox);
    grdSummaryItemsSetup->setCellChecked(row, kDisplay, setup.Visible());
}

void frmSummaryItemSetup::MoveSelectedRow(int step) {
    const int row = grdSummaryItemsSetup->SelectedRow();
    const int target = row + step;
    if (row == 0 || target < 1 || target > grdSummaryItemsSetup->RowCount()) return;
    grdSummaryItemsSetup->ClearSelection();
    const auto setup = m_setups.value(grdSummaryItemsSetup->RowTag(row));
    if (!setup) return;
    setup->setVisible(grdSummaryItemsSetup->CellChecked(row, kDisplay));
    grdSummaryItemsSetup->RemoveRow(row);
    const int moved = grdSummaryItemsSetup->InsertRow(target);
    ShowSetupRow(moved, *setup);
    grdSummaryItemsSetup->setCurrentCell(moved, kName);
    grdSummaryItemsSetup->setRowSelected(moved, true);
}

void frmSummaryItemSetup::SortByColumn(int column) {
    grdSummaryItemsSetup->SortRows(column, static_cast<platform::GridSortOrder>(m_sortOrder));
    m_sortOrder = 1 - m_sortOrder;
}

void frmSummaryItemSetup::SaveSetups() {
    for (int row = 1; row <= grdSummaryItemsSetup->RowCount(); ++row) {
        const auto setup = m_setups.value(grdSummaryItemsSetup->RowTag(row));
        if (!setup) continue;
        setup->setVisible(grdSummaryItemsSetup->CellChecked(row, kDisplay));
        setup->setVisibleIndex(static_cast<int16_t>(row));
        setup->Save();
    }
    accept();
}

}  // namespace kyt
