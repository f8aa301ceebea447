/*
 * Shows the currency checks due at one date as a two-level tree, with one node for each group and
 * one child for each due check. Initialize is the way in: it stops when nothing is due, otherwise
 * it sets the window up once, fills the tree and writes the note. A new sort type is stored, then
 * the tree is rebuilt from a fresh query. Whether the tree is expanded lives in the stored
 * setting, not in the check box, and is applied again whenever the window is shown or activated.
 */
#include "kyt/reports/frmCurrencyChk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "kyt/app/LibraryErrors.h"
#include "kyt/app/MKyt.h"
#include "kyt/app/Main_Interact.h"
#include "kyt/reports/AllPilotsReports.h"
#include "kyt/toolkit/AnchoredControl.h"
#include "kyt/toolkit/ChoiceLists.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/toolkit/SettingsStore.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kyt/toolkit/WindowLook.h"
#include "kytdb/core/EnumMatrix.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/settings/CurrencyCheckDate.h"
#include "kytdb/settings/PilotCurrencyCheck.h"

namespace kyt {
namespace {

using Twips::Place;

// Twips, 1440 to the inch, so the window is 4.25 by 3.75 inches. The placements below keep a
// margin of 120 at the right: 3600 + 2400 and 4860 + 1140 both end at 6000.
constexpr int32_t kDesignWidth = 6120;
constexpr int32_t kDesignHeight = 5400;
// Positions in the list that ChoiceLists gives; FillTree treats every other position as grouping
// by expiry date. The same number is what the setting stores, so reordering that list changes both
// the grouping and the meaning of stored values.
constexpr int kSortPilot = 0;
constexpr int kSortCheck = 1;

QString App() {
    return QString::fromLatin1(SettingsKeys::kAppName);
}

QString Stored(const SettingsKeys::Key& key) {
    return SettingsStore::GetSetting(App(), QString::fromLatin1(key.section), QString::fromLatin1(key.key),
                                     QString::fromLatin1(key.defaultValue));
}

void Store(const SettingsKeys::Key& key, const QString& value) {
    SettingsStore::SaveSetting(App(), QString::fromLatin1(key.section), QString::fromLatin1(key.key), value);
}

bool StoredExpanded() {
    // Any spelling of the word in capitals or small letters counts; every other stored text means
    // collapsed.
    return Stored(SettingsKeys::kDisplayExpandedList).compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

// A group text that reads as a date shows as the short date, so that one date typed in two ways is one group.
QString GroupText(const QString& text) {
    const auto date = kytdb::CurrencyCheckDate::Parse(text);
    return date ? DisplayFormat::ShortDate(kytdb::OleDate::ToDate(*date)) : text;
}

}  // namespace

frmCurrencyChk::frmCurrencyChk(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmCurrencyChk"));
    setFont(WindowLook::ProgramFont(8.4));
    setWindowTitle(QStringLiteral("Currency Checks"));
    Twips::SetWindowSize(*this, kDesignWidth, kDesignHeight);
    BuildControls();
}

frmCurrencyChk::~frmCurrencyChk() = default;

void frmCurrencyChk::BuildControls() {
    lblSortBy =
        Place(new QLabel(QStringLiteral("Sort Currency Warnings by:"), this), "lblSortBy", {120, 150, 2400, 285});
    cmbSortType = Place(new QComboBox(this), "cmbSortType", {3600, 120, 2400, 315});
    chkDisplayExpanded = Place(new QCheckBox(QStringLiteral("Display Currency Checks List Expanded"), this),
                               "chkDisplayExpanded", {120, 540, 5880, 285});
    // The text stands left of the box, and the two stay together at the left.
    chkDisplayExpanded->setLayoutDirection(Qt::RightToLeft);
    // At the full placed width the box would stand at the far right edge, so the control shrinks
    // to its own text. The direction is set first.
    chkDisplayExpanded->resize(chkDisplayExpanded->sizeHint().width(), chkDisplayExpanded->height());
    tvwChecks = Place(new QTreeWidget(this), "tvwChecks", {120, 900, 5880, 3780});
    tvwChecks->setHeaderHidden(true);
    lblNote = Place(new QLabel(this), "lblNote", {120, 4800, 3300, 450});
    lblNote->setWordWrap(true);
    cmdOK = Place(new QPushButton(QStringLiteral("OK"), this), "cmdOK", {3600, 4830, 1140, 375});
    cmdPrint = Place(new QPushButton(QStringLiteral("Print"), this), "cmdPrint", {4860, 4830, 1140, 375});
    cmdOK->setDefault(true);
    // Keeps OK the default button even while Print has the focus, so Enter does not start a print.
    cmdPrint->setAutoDefault(false);
    cmdPrint->setEnabled(AllPilotsReports::IsAvailable(AllPilotsReports::kytReportCurrencyChecksDue));
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { LibraryErrors::Run([this] { cmdPrint_Click(); }); });
    connect(cmbSortType, &QComboBox::currentIndexChanged, this,
            [this] { LibraryErrors::Run([this] { cmbSortType_Click(); }); });
    // The clicked signal is not sent by setChecked, so event() can refresh the box without storing
    // the setting again.
    connect(chkDisplayExpanded, &QCheckBox::clicked, this, [this] { chkDisplayExpanded_Click(); });
}

void frmCurrencyChk::SetUp() {
    // A second Initialize on the same window must not add the sort types or the anchors again.
    if (std::exchange(m_setUp, true)) return;
    m_anchor.Initialize(this);
    m_anchor.AddControl(tvwChecks, kytAnchorLeft | kytAnchorTop | kytAnchorRight | kytAnchorBottom);
    m_anchor.AddControl(lblNote, kytAnchorLeft | kytAnchorRight | kytAnchorBottom);
    m_anchor.AddControl(cmdOK, kytAnchorRight | kytAnchorBottom);
    m_anchor.AddControl(cmdPrint, kytAnchorRight | kytAnchorBottom);
    m_anchor.AddControl(cmbSortType, kytAnchorRight | kytAnchorTop);
    m_anchor.AddControl(chkDisplayExpanded, kytAnchorLeft | kytAnchorTop);
    m_sizeRestrictor.Initialize(this);
    m_formRestore.Initialize(this, App(), false, QString(), true);
    // Adding the first item moves the box from no selection to index 0 and signals a change.
    // Without this flag the handler would store 0 over the user's choice before it is read below.
    m_loading = true;
    const auto& sortTypes = ChoiceLists::CurrencySortTypes();
    for (int16_t position = 1; position <= sortTypes.Count(); ++position)
        cmbSortType->addItem(sortTypes.Description(sortTypes.Item(position)));
    const int stored = Stored(SettingsKeys::kCurrencyCheckSortIndex).toInt();
    // Text that is not a number reads as 0, and an index outside the list, such as -1, falls back
    // to the first entry.
    cmbSortType->setCurrentIndex(stored >= 0 && stored < cmbSortType->count() ? stored : 0);
    m_loading = false;
}

bool frmCurrencyChk::Initialize(double workDate, bool displayMessage) {
    // Must be set before FillTree, which queries by this member; cmdPrint_Click later prints for
    // the same date.
    m_workDate = workDate;
    if (MKyt::CurrencyChecksDue(workDate).empty()) {
        if (displayMessage)
            Prompts().MsgBox(QStringLiteral("All pilots are up to date."), kytInformation, QStringLiteral("Currency"));
        return false;
    }
    SetUp();
    FillTree();
    lblNote->setText(QStringLiteral("Calculations are based on: ") +
                     QLocale().toString(kytdb::OleDate::ToDate(workDate), QLocale::LongFormat));
    return true;
}

QString frmCurrencyChk::GroupKey(const QString& text) {
    // The prefix gives even a group without text a key that is not empty: "ABC" becomes "_ABC" and
    // no text becomes "_".
    return u'_' + text;
}

QTreeWidgetItem* frmCurrencyChk::GroupNode(const QString& key) const {
    return m_groups.value(key, nullptr);
}

void frmCurrencyChk::FillTree() {
    const auto due = MKyt::CurrencyChecksDue(m_workDate);
    const int sortType = cmbSortType->currentIndex();
    // Clearing the tree deletes its items, so the map of plain pointers to them has to be emptied
    // with it. Nodes obtained from GroupNode are invalid after this too.
    tvwChecks->clear();
    m_groups.clear();
    for (const auto& entry : due) {
        const auto& check = *entry.check;
        const QString dueText = DisplayFormat::DaysDueText(check.DaysDue(m_workDate));
        QString group;
        QString text;
        if (sortType == kSortPilot) {
            group = entry.pilotName;
            text = check.Name() + QStringLiteral(" - ") + dueText;
        } else if (sortType == kSortCheck) {
            group = check.Name();
            text = entry.pilotName + QStringLiteral(" - ") + dueText;
        } else {
            group = check.ExpiryDate();
            text = entry.pilotName + QStringLiteral(" - ") + check.Name();
        }
        group = GroupText(group);
        // A key not seen before is inserted as nullptr, and the reference lets the next line put
        // the new node straight into the map. Groups therefore stand in the order in which their
        // first due check comes.
        QTreeWidgetItem*& node = m_groups[GroupKey(group)];
        if (node == nullptr) node = new QTreeWidgetItem(tvwChecks, {group});
        new QTreeWidgetItem(node, {text});
    }
}

void frmCurrencyChk::cmbSortType_Click() {
    if (m_loading) return;
    Store(SettingsKeys::kCurrencyCheckSortIndex, QString::number(cmbSortType->currentIndex()));
    FillTree();
    // The rebuilt nodes start collapsed, so the stored choice has to be applied again.
    ApplyExpanded();
}

void frmCurrencyChk::chkDisplayExpanded_Click() {
    // Stored first, because ApplyExpanded reads the setting and not the box.
    Store(SettingsKeys::kDisplayExpandedList,
          chkDisplayExpanded->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    ApplyExpanded();
}

void frmCurrencyChk::ApplyExpanded() {
    if (StoredExpanded()) {
        tvwChecks->expandAll();
    } else {
        tvwChecks->collapseAll();
    }
}

bool frmCurrencyChk::event(QEvent* event) {
    // Activation counts as well as showing, so groups opened or closed by hand return to the
    // stored state when the user comes back to the window.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) {
        chkDisplayExpanded->setChecked(StoredExpanded());
        ApplyExpanded();
    }
    return QDialog::event(event);
}

void frmCurrencyChk::cmdPrint_Click() {
    if (!Main_Interact::AuthorizeAdministrator()) return;
    AllPilotsReports().DoPrint(AllPilotsReports::kytReportCurrencyChecksDue, m_workDate, this);
}

}  // namespace kyt
