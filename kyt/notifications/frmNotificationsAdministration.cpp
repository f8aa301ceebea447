/*
 * Lists the crew notices of the database in a grid, either those still waiting or those accepted
 * by all, and opens the editor on one of them or deletes it. New, Edit and Delete do not patch the
 * rows: each hands back to FillList, which reads the chosen list again and rebuilds the grid. The
 * rows and m_list are filled together, and a row's tag leads back to its notice after sorting.
 * m_listedFilter records which list the rows really hold, so that the combo box can be set back
 * when a read fails.
 */
#include "kyt/notifications/frmNotificationsAdministration.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

#include "kyt/app/LibraryErrors.h"
#include "kyt/app/MKyt.h"
#include "kyt/notifications/NotificationLook.h"
#include "kyt/notifications/frmNotification.h"
#include "kyt/toolkit/HeaderViewColumns.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kyt/toolkit/WindowLook.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Notification.h"
#include "kytdb/api/NotificationCrewMember.h"
#include "kytdb/api/NotificationCrewMembers.h"
#include "kytdb/api/Notifications.h"
#include "kytdb/api/Pilot.h"
#include "platform/grid/KytGrid.h"

namespace kyt {
namespace {

using platform::GridSortKind;
using platform::GridSortOrder;
using Twips::Place;

constexpr int32_t kAnchorAll = kytAnchorLeft | kytAnchorTop | kytAnchorRight | kytAnchorBottom;
// In twips, 1440 to the inch. The grid and the right edge of Close both stop 120 short of this
// width: 120 + 11400 = 10305 + 1215 = 11520.
constexpr int32_t kDesignWidth = 11640;
constexpr int32_t kDesignHeight = 5400;
// Status is wider than the others: it names the crew members who have still to accept.
constexpr int kColumnWidths[] = {180, 100, 100, 100, 280};
// Captions and widths follow the order of the Column enum, whose values start at 1, so entry 0
// belongs to kTitle. A further column needs an entry in both arrays, an enum value and a higher
// limit in the loop of BuildControls.
const char* const kCaptions[] = {"Title", "Created Date", "Acceptance Date", "Acceptance Days", "Status"};

// The names of the addressees who have not accepted, in addressee order.
QString PendingNames(const kytdb::Notification& notification) {
    QStringList names;
    const auto members = notification.CrewMembers();
    for (const auto& member : *members) {
        // An addressee without a pilot is passed over, so the text can name fewer people than are
        // pending.
        if (!member->HasAccepted() && member->Pilot()) names << member->Pilot()->Name();
    }
    return names.join(QStringLiteral(", "));
}

}  // namespace

frmNotificationsAdministration::frmNotificationsAdministration(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint) {
    setObjectName(QStringLiteral("frmNotificationsAdministration"));
    setFont(WindowLook::ProgramFont(8.4));
    setWindowTitle(QStringLiteral("Notifications Administration"));
    Twips::SetWindowSize(*this, kDesignWidth, kDesignHeight);
    // Has to come first: the anchors, the restoring of the headers and the connections all use the
    // controls and the m_columns made here.
    BuildControls();
    AnchorControls();
    const QString app = QString::fromLatin1(SettingsKeys::kAppName);
    m_formRestore.Initialize(this, app, false, QString(), true);
    m_headersRestore.Initialize(m_columns, app, QString());
    ConnectCommands();
    // FillList takes the combo index as the filter, so the items must stay in the order of the
    // Filter enum.
    cmbFilter->addItem(QStringLiteral("Display Unaccepted Notifications"));
    cmbFilter->addItem(QStringLiteral("Display Notifications Accepted by All"));
    cmbFilter->setCurrentIndex(kUnaccepted);
    FillList();
}

frmNotificationsAdministration::~frmNotificationsAdministration() = default;

void frmNotificationsAdministration::BuildControls() {
    cmbFilter = Place(new QComboBox(this), "cmbFilter", {120, 120, 3600, 315});
    grdNotifications = Place(new platform::KytGrid(this), "grdNotifications", {120, 540, 11400, 4140});
    for (int column = 0; column < 5; ++column)
        grdNotifications->AddHeader(QString::fromLatin1(kCaptions[column]), kColumnWidths[column]);
    grdNotifications->setDefaultRowHeight(25);
    m_columns = new HeaderViewColumns(grdNotifications->View()->horizontalHeader(), QStringLiteral("grdNotifications"));
    cmdNew = Place(new QPushButton(QStringLiteral("&New"), this), "cmdNew", {120, 4860, 1215, 375});
    cmdEdit = Place(new QPushButton(QStringLiteral("&Edit"), this), "cmdEdit", {1440, 4860, 1215, 375});
    cmdDelete = Place(new QPushButton(QStringLiteral("Delete"), this), "cmdDelete", {2760, 4860, 1215, 375});
    cmdClose = Place(new QPushButton(QStringLiteral("Close"), this), "cmdClose", {10305, 4860, 1215, 375});
    // Buttons in a QDialog are auto-default, so Enter could press one of them. Without that, Enter
    // in the grid is free to open the selected notice.
    for (QPushButton* button : {cmdNew, cmdEdit, cmdDelete, cmdClose}) button->setAutoDefault(false);
}

void frmNotificationsAdministration::AnchorControls() {
    m_anchor.Initialize(this);
    m_anchor.AddControl(grdNotifications, kAnchorAll);
    for (QWidget* control : std::initializer_list<QWidget*>{cmdNew, cmdEdit, cmdDelete})
        m_anchor.AddControl(control, kytAnchorBottom);
    m_anchor.AddControl(cmdClose, kytAnchorBottom | kytAnchorRight);
}

void frmNotificationsAdministration::ConnectCommands() {
    connect(cmbFilter, &QComboBox::currentIndexChanged, this, &frmNotificationsAdministration::FillList);
    connect(cmdNew, &QPushButton::clicked, this, &frmNotificationsAdministration::cmdNew_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmNotificationsAdministration::cmdEdit_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmNotificationsAdministration::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdNotifications, &platform::KytGrid::cellDoubleClicked, this, [this] { cmdEdit_Click(); });
    connect(grdNotifications, &platform::KytGrid::keyPressed, this, [this](QKeyEvent* event) {
        // Return is the main key, Enter the one on the keypad.
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return;
        event->accept();
        cmdEdit_Click();
    });
    connect(grdNotifications, &platform::KytGrid::headerClicked, this, &frmNotificationsAdministration::SortBy);
}

// A list the library cannot read leaves the rows, and the filter, as they were.
void frmNotificationsAdministration::FillList() {
    // Override cursors are stacked, so this one needs the matching restore at the end; an early
    // return in between would leave the wait cursor showing.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    LibraryErrors::Run([this] {
        const int filter = cmbFilter->currentIndex();
        const auto notifications = MKyt::GetDatabase().Notifications();
        // Fetched before anything is cleared: a failure here skips the lines below, which change
        // the grid, m_list and m_listedFilter.
        const auto list = filter == kAcceptedByAll ? notifications->Accepted() : notifications->PendingAcceptance();
        grdNotifications->setRedraw(false);
        grdNotifications->ClearRows();
        m_list.clear();
        m_listedFilter = filter;
        for (const auto& notification : *list) AddRow(notification);
    });
    // Outside the lambda, so that drawing is switched on again even when adding a row failed
    // halfway.
    grdNotifications->setRedraw(true);
    {
        // Without the blocker, setting the index back would signal a change and call FillList
        // again. For example, the user picks index 1 and the read fails: m_listedFilter is still
        // 0, and the combo quietly returns to 0.
        const QSignalBlocker quiet(cmbFilter);
        cmbFilter->setCurrentIndex(m_listedFilter);
    }
    QGuiApplication::restoreOverrideCursor();
}

void frmNotificationsAdministration::AddRow(const std::shared_ptr<kytdb::Notification>& notification) {
    platform::KytGrid& grid = *grdNotifications;
    const int row = grid.AddRow();
    // Must precede the push_back, since the present size is the index the notice is about to get:
    // row 1 is tagged "0", row 2 "1".
    grid.setRowTag(row, QString::number(m_list.size()));
    m_list.push_back(notification);
    grid.setCellText(row, kTitle, notification->Title());
    grid.setCellText(row, kCreatedDate, NotificationLook::ListDate(notification->DateCreated()));
    grid.setCellText(row, kAcceptanceDate, NotificationLook::ListDate(notification->AcceptanceDate()));
    grid.setCellText(row, kAcceptanceDays, notification->AcceptanceDueInDaysAsString());
    ShowStatus(row, *notification);
}

void frmNotificationsAdministration::ShowStatus(int row, const kytdb::Notification& notification) {
    const auto members = notification.CrewMembers();
    // The order of the tests decides what is shown. With one addressee accepted, one overdue and
    // one merely pending, the row reports the overdue one and names nobody; names appear only when
    // no one is overdue.
    if (members->AllAccepted()) {
        grdNotifications->setCellText(row, kStatus, QStringLiteral("All Crew Accepted"));
        grdNotifications->setCellIcon(row, kStatus, NotificationLook::TickImage());
    } else if (members->OneIsOverdue()) {
        grdNotifications->setCellText(row, kStatus, QStringLiteral("A crew member is overdue"));
        grdNotifications->setCellIcon(row, kStatus, NotificationLook::WarningImage());
    } else {
        grdNotifications->setCellText(row, kStatus,
                                      QStringLiteral("Pending Acceptance: ") + PendingNames(notification));
    }
}

std::shared_ptr<kytdb::Notification> frmNotificationsAdministration::SelectedNotification() const {
    const int row = grdNotifications->SelectedRow();
    if (row < 1) return nullptr;
    bool read = false;
    // The row number changes with sorting but the tag does not: if the fifth notice is sorted to
    // the top, row 1 carries tag "4" and gives m_list[4]. A tag that is not a number leaves read
    // false and yields nullptr.
    const int index = grdNotifications->RowTag(row).toInt(&read);
    if (!read || index < 0 || index >= int(m_list.size())) return nullptr;
    return m_list[size_t(index)];
}

void frmNotificationsAdministration::SortBy(int column) {
    // A second click on the same header flips the order between 0 (ascending) and 1 (descending);
    // another column starts at 0. m_sortColumn begins at 0, which is no column, so the first click
    // on Title sorts ascending.
    m_sortOrder = column == m_sortColumn ? 1 - m_sortOrder : 0;
    m_sortColumn = column;
    // Acceptance Days is not sorted, but the click has already been remembered above. Title,
    // Acceptance Days, Title therefore sorts the titles ascending twice instead of reversing them.
    if (column == kAcceptanceDays || column < kTitle || column > kStatus) return;
    // Compared as text, dates would be ordered by their leading characters and not by time.
    const bool date = column == kCreatedDate || column == kAcceptanceDate;
    grdNotifications->SortRows(column, m_sortOrder == 0 ? GridSortOrder::Ascending : GridSortOrder::Descending,
                               date ? GridSortKind::Date : GridSortKind::Text);
}

void frmNotificationsAdministration::cmdNew_Click() {
    std::shared_ptr<kytdb::Notification> notification;
    // On failure the pointer is still null, so the return keeps it from reaching the editor.
    if (!LibraryErrors::Run([&] { notification = MKyt::GetDatabase().Notifications()->Add(); })) return;
    OpenEditor(notification);
    // Runs however the editor was closed, since OpenEditor does not pass its result back.
    FillList();
}

void frmNotificationsAdministration::cmdEdit_Click() {
    const auto notification = SelectedNotification();
    if (!notification) {
        Prompts().MsgBox(QStringLiteral("Please first select an item to open and then try again."), kytInformation);
        return;
    }
    OpenEditor(notification);
    FillList();
}

void frmNotificationsAdministration::OpenEditor(const std::shared_ptr<kytdb::Notification>& notification) {
    frmNotification editor(this);
    // Load has already told the user when it returns false, so the window is simply not shown.
    if (editor.Load(notification)) Prompts().ShowModal(editor);
}

void frmNotificationsAdministration::cmdDelete_Click() {
    const auto notification = SelectedNotification();
    if (!notification) {
        Prompts().MsgBox(QStringLiteral("Please first select an item to delete and then try again."), kytInformation);
        return;
    }
    const QString question = QStringLiteral("Are you sure you want to delete the selected notification '") +
                             notification->Title() + QStringLiteral("'?");
    // The second button, No, is preselected, so a hasty Enter deletes nothing.
    if (Prompts().MsgBox(question, kytYesNo | kytQuestion | kytDefaultButton2) != kytYes) return;
    // The result is not needed: the refill below asks the library again whether or not the
    // deletion succeeded.
    LibraryErrors::Run([&] { MKyt::GetDatabase().Notifications()->Delete(notification); });
    FillList();
}

}  // namespace kyt
