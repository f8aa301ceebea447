/*
 * Shows one crew member the notices addressed to them and lets them open and accept each one. Load
 * comes first, as it stores the notices and the pilot that FillList reads with. The rows are never
 * sorted here, so row n always belongs to m_list[n - 1], and the row tag is free to record that
 * the notice was opened. A document is opened first and then accepted with the button, while a
 * memo is accepted in its own window; both paths redraw the row and close the dialog once every
 * listed notice is accepted.
 */
#include "kyt/notifications/frmNotificationsForCrewMember.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

#include "kyt/app/DocumentOpener.h"
#include "kyt/app/LibraryErrors.h"
#include "kyt/notifications/NotificationLook.h"
#include "kyt/notifications/frmNotificationMemo.h"
#include "kyt/toolkit/HeaderViewColumns.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kyt/toolkit/WindowLook.h"
#include "kytdb/api/Notification.h"
#include "kytdb/api/NotificationCrewMember.h"
#include "kytdb/api/Notifications.h"
#include "platform/grid/KytGrid.h"

namespace kyt {
namespace {

using Twips::Place;

// In twips; the grid leaves a margin of 120 on either side: 120 + 7560 + 120 = 7800.
constexpr int32_t kDesignWidth = 7800;
constexpr int32_t kDesignHeight = 4800;
// The row tag that ApplyButtonRule looks for before it enables Accept for a document.
const QString kOpened = QStringLiteral("opened");

}  // namespace

frmNotificationsForCrewMember::frmNotificationsForCrewMember(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint) {
    setObjectName(QStringLiteral("frmNotificationsForCrewMember"));
    setFont(WindowLook::ProgramFont(8.4));
    setWindowTitle(QStringLiteral("New Notifications"));
    Twips::SetWindowSize(*this, kDesignWidth, kDesignHeight);
    BuildControls();
    m_anchor.Initialize(this);
    m_anchor.AddControl(grdNotifications, kytAnchorLeft | kytAnchorTop | kytAnchorRight | kytAnchorBottom);
    m_anchor.AddControl(cmdOpen, kytAnchorBottom);
    m_anchor.AddControl(cmdAccept, kytAnchorBottom);
    m_anchor.AddControl(cmdIgnore, kytAnchorBottom | kytAnchorRight);
    const QString app = QString::fromLatin1(SettingsKeys::kAppName);
    m_formRestore.Initialize(this, app, false, QString(), true);
    m_headersRestore.Initialize(m_columns, app, QString());
    // Connected last on purpose: adding the first item to the combo box changes its current index,
    // and FillList would then run while m_notifications is still null.
    ConnectCommands();
}

frmNotificationsForCrewMember::~frmNotificationsForCrewMember() = default;

void frmNotificationsForCrewMember::BuildControls() {
    cmbFilter = Place(new QComboBox(this), "cmbFilter", {120, 120, 3600, 315});
    cmbFilter->addItem(QStringLiteral("Display Unaccepted Notifications"));
    cmbFilter->addItem(QStringLiteral("Display Accepted Notifications"));
    grdNotifications = Place(new platform::KytGrid(this), "grdNotifications", {120, 540, 7560, 3540});
    grdNotifications->AddHeader(QStringLiteral("Title"), 180);
    grdNotifications->AddHeader(QStringLiteral("Created Date"), 100);
    grdNotifications->AddHeader(QStringLiteral("Acceptance Date"), 200);
    grdNotifications->setDefaultRowHeight(25);
    m_columns = new HeaderViewColumns(grdNotifications->View()->horizontalHeader(), QStringLiteral("grdNotifications"));
    cmdOpen = Place(new QPushButton(QStringLiteral("&Open"), this), "cmdOpen", {120, 4260, 1215, 375});
    cmdAccept = Place(new QPushButton(QStringLiteral("Accept"), this), "cmdAccept", {1440, 4260, 1215, 375});
    cmdIgnore = Place(new QPushButton(QStringLiteral("Ignore"), this), "cmdIgnore", {6465, 4260, 1215, 375});
    // Both stay off until ApplyButtonRule finds a selected row that allows them.
    cmdOpen->setEnabled(false);
    cmdAccept->setEnabled(false);
    for (QPushButton* button : {cmdOpen, cmdAccept, cmdIgnore}) button->setAutoDefault(false);
}

void frmNotificationsForCrewMember::ConnectCommands() {
    connect(cmbFilter, &QComboBox::currentIndexChanged, this, &frmNotificationsForCrewMember::FillList);
    connect(grdNotifications, &platform::KytGrid::currentCellChanged, this, [this](int row, int, int previousRow) {
        // Moving between the cells of one row selects the same notice, so the buttons need no new
        // check.
        if (row != previousRow) ApplyButtonRule();
    });
    connect(grdNotifications, &platform::KytGrid::cellDoubleClicked, this, [this] { cmdOpen_Click(); });
    connect(grdNotifications, &platform::KytGrid::keyPressed, this, [this](QKeyEvent* event) {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return;
        event->accept();
        cmdOpen_Click();
    });
    connect(cmdOpen, &QPushButton::clicked, this, &frmNotificationsForCrewMember::cmdOpen_Click);
    connect(cmdAccept, &QPushButton::clicked, this, &frmNotificationsForCrewMember::cmdAccept_Click);
    connect(cmdIgnore, &QPushButton::clicked, this, &frmNotificationsForCrewMember::cmdIgnore_Click);
}

int frmNotificationsForCrewMember::Load(std::shared_ptr<kytdb::Notifications> notifications,
                                        std::shared_ptr<kytdb::Pilot> pilot) {
    m_notifications = std::move(notifications);
    m_pilot = std::move(pilot);
    {
        // FillList is called just below; with the signal let through, a change from index 1 back
        // to 0 would read the list twice.
        const QSignalBlocker quiet(cmbFilter);
        cmbFilter->setCurrentIndex(kUnaccepted);
    }
    FillList();
    // The number of notices listed. A failed read leaves m_list alone, so a first load that fails
    // also gives 0.
    return int(m_list.size());
}

// The list is read before the rows go: one the library cannot read leaves the rows, and the filter, as they were.
void frmNotificationsForCrewMember::FillList() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    LibraryErrors::Run([this] {
        const int filter = cmbFilter->currentIndex();
        const auto list = filter == kAccepted ? m_notifications->AcceptedForCrewMember(m_pilot)
                                              : m_notifications->PendingAcceptanceForCrewMember(m_pilot);
        grdNotifications->ClearRows();
        m_list.clear();
        m_listedFilter = filter;
        for (const auto& member : *list) {
            const int row = grdNotifications->AddRow();
            // The notice must be in m_list before ShowAcceptance looks it up by row: the first row
            // is 1 and its notice m_list[0].
            m_list.push_back(member);
            const auto notice = member->ParentAlert();
            grdNotifications->setCellText(row, kTitle, notice->Title());
            grdNotifications->setCellText(row, kCreatedDate, NotificationLook::ListDate(notice->DateCreated()));
            ShowAcceptance(row);
        }
    });
    {
        const QSignalBlocker quiet(cmbFilter);
        cmbFilter->setCurrentIndex(m_listedFilter);
    }
    // Selects the first notice so that it can be opened at once. The rule is then applied
    // directly, because an empty list, or a selection that stays on the same row, gives no row
    // change to trigger it.
    if (!m_list.empty()) grdNotifications->setCurrentCell(1, kTitle);
    ApplyButtonRule();
    QGuiApplication::restoreOverrideCursor();
}

// Expects a row already in m_list. A notice that is pending but not overdue gets neither text nor
// icon.
void frmNotificationsForCrewMember::ShowAcceptance(int row) {
    const auto& member = m_list[size_t(row - 1)];
    if (member->HasAccepted()) {
        grdNotifications->setCellText(row, kAcceptanceDate, NotificationLook::ListDate(member->AcceptedDate()));
        grdNotifications->setCellIcon(row, kAcceptanceDate, NotificationLook::TickImage());
    } else if (member->IsOverdue()) {
        grdNotifications->setCellText(row, kAcceptanceDate, QStringLiteral("Notification is overdue"));
        grdNotifications->setCellIcon(row, kAcceptanceDate, NotificationLook::WarningImage());
    }
}

std::shared_ptr<kytdb::NotificationCrewMember> frmNotificationsForCrewMember::SelectedMember() const {
    const int row = grdNotifications->SelectedRow();
    if (row < 1 || row > int(m_list.size())) return nullptr;
    return m_list[size_t(row - 1)];
}

// Accept is for a document the crew member has opened here; a memo is accepted in its own window.
void frmNotificationsForCrewMember::ApplyButtonRule() {
    const int row = grdNotifications->SelectedRow();
    const auto member = SelectedMember();
    cmdOpen->setEnabled(member != nullptr);
    // The member is tested first, so with nothing selected neither the tag of an invalid row nor a
    // null member is read.
    cmdAccept->setEnabled(member && grdNotifications->RowTag(row) == kOpened && !member->HasAccepted() &&
                          member->ParentAlert()->TheType() == kytdb::dbNotificationTypeDocumentChange);
}

bool frmNotificationsForCrewMember::AllAccepted() const {
    // An empty list counts as all accepted. The callers of CloseWhenAllAccepted have just handled
    // a selected row, so there the list holds at least one notice.
    return std::all_of(m_list.begin(), m_list.end(), [](const auto& member) { return member->HasAccepted(); });
}

void frmNotificationsForCrewMember::CloseWhenAllAccepted() {
    if (AllAccepted()) accept();
}

bool frmNotificationsForCrewMember::NotificationsCleared() const {
    if (!m_notifications || !m_pilot) return true;
    bool cleared = false;
    // A notice file that cannot be read lets no one in.
    LibraryErrors::Run([&] {
        cleared = true;
        // Asked of the library and not taken from m_list, which may be holding the accepted
        // notices.
        const auto pending = m_notifications->PendingAcceptanceForCrewMember(m_pilot);
        for (const auto& member : *pending) {
            // Only overdue notices count: a single one among several pending makes the answer
            // false, while pending ones still within their time do not.
            if (member->IsOverdue()) cleared = false;
        }
    });
    return cleared;
}

void frmNotificationsForCrewMember::cmdOpen_Click() {
    const int row = grdNotifications->SelectedRow();
    const auto member = SelectedMember();
    if (!member) {
        Prompts().MsgBox(QStringLiteral("Please first select an item to open and then try again."), kytInformation);
        return;
    }
    const auto notice = member->ParentAlert();
    // Memos branch off here because their text is held in the notice itself and there is no
    // document to open.
    if (notice->TheType() == kytdb::dbNotificationTypeMemo) {
        OpenMemo(row);
        return;
    }
    // Marked only once the document was shown, so that Accept never stands for a document not seen.
    if (!DocumentOpener::OpenDocument(this, notice->DocumentLink().trimmed())) return;
    grdNotifications->setRowTag(row, kOpened);
    ApplyButtonRule();
}

void frmNotificationsForCrewMember::OpenMemo(int row) {
    // The tag does not enable Accept for a memo, since ApplyButtonRule also asks for the document
    // type.
    grdNotifications->setRowTag(row, kOpened);
    frmNotificationMemo memo(this);
    memo.Load(m_list[size_t(row - 1)]);
    Prompts().ShowModal(memo);
    // The memo window works on the same member object, so an acceptance given there can be read
    // here as soon as it closes.
    if (m_list[size_t(row - 1)]->HasAccepted()) ShowAcceptance(row);
    ApplyButtonRule();
    CloseWhenAllAccepted();
}

void frmNotificationsForCrewMember::cmdAccept_Click() {
    const int row = grdNotifications->SelectedRow();
    const auto member = SelectedMember();
    if (!member) return;
    // The result is not looked at: the steps below go by the member's own state, which decides
    // both what the row shows and whether the window closes.
    LibraryErrors::Run([&] { member->Accept(); });
    ShowAcceptance(row);
    ApplyButtonRule();
    CloseWhenAllAccepted();
}

void frmNotificationsForCrewMember::cmdIgnore_Click() {
    // One overdue notice is enough to refuse, however many of the others are accepted or still in
    // time.
    const bool overdue =
        std::any_of(m_list.begin(), m_list.end(), [](const auto& member) { return member->IsOverdue(); });
    if (overdue) {
        Prompts().MsgBox(QStringLiteral("You must open and accept the overdue notification/s before continuing."),
                         kytExclamation);
        return;
    }
    // Ends with the rejected result, unlike CloseWhenAllAccepted, so the two ways out can be told
    // apart.
    reject();
}

// Esc is Ignore, which an overdue notice refuses; the close box is never refused.
void frmNotificationsForCrewMember::keyPressEvent(QKeyEvent* event) {
    // Caught before the base class sees it, because QDialog itself rejects on Esc and would skip
    // the overdue check.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdIgnore_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace kyt
