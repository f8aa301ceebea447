/*
 * Shows one notice in a dialog with a notice tab and a crew tab, where it can be written, viewed
 * and addressed. The constructor builds, anchors and connects the controls; Load must follow,
 * since it supplies the notice that the other steps read and change. Putting the notice's texts
 * into the boxes fires the same signals as typing, and these decide between document and memo.
 * Crew ticks change the notice in memory at once, while the other entries wait in the controls
 * until OK has checked them, copied them over and saved.
 */
#include "kyt/notifications/frmNotification.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextCursor>

#include "kyt/app/DocumentOpener.h"
#include "kyt/app/LibraryErrors.h"
#include "kyt/app/MKyt.h"
#include "kyt/app/Misc.h"
#include "kyt/notifications/NotificationLook.h"
#include "kyt/toolkit/CodePageValidator.h"
#include "kyt/toolkit/FittingDateEdit.h"
#include "kyt/toolkit/FittingLabel.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/toolkit/SettingsStore.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kyt/toolkit/WindowLook.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Notification.h"
#include "kytdb/api/NotificationCrewMember.h"
#include "kytdb/api/NotificationCrewMembers.h"
#include "kytdb/api/Notifications.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/Windows1252.h"
#include "kytdb/records/Constants.h"
#include "platform/grid/KytGrid.h"

namespace kyt {
namespace {

using platform::GridEditorKind;
using Twips::Place;

constexpr int32_t kAnchorAll = kytAnchorLeft | kytAnchorTop | kytAnchorRight | kytAnchorBottom;
constexpr int32_t kAnchorWidth = kytAnchorLeft | kytAnchorRight;
constexpr int32_t kAnchorBottomRight = kytAnchorBottom | kytAnchorRight;
constexpr int32_t kAnchorBottomWidth = kytAnchorLeft | kytAnchorRight | kytAnchorBottom;
// Sizes are in twips, 1440 to the inch: at 96 dots per inch 15 twips make one pixel, so 7440 by
// 6000 is 496 by 400 pixels.
constexpr int32_t kDesignWidth = 7440;
constexpr int32_t kDesignHeight = 6000;
const char* const kBuiltInTitles[] = {"General Notice", "General Operations", "Memo"};

std::shared_ptr<kytdb::Constants> Limits() {
    return MKyt::GetDatabase().Constants();
}

// A drive letter and a colon: a file of this computer that others on the network cannot reach.
bool OnLocalDrive(const QString& path) {
    // Judges the text alone, without asking the disk. The length test comes first so that both
    // characters exist: "C:/a.doc" passes, "//server/a.doc" fails at its first character.
    return path.size() >= 2 && path[0].isLetter() && path[0].unicode() < 128 && path[1] == u':';
}

QLabel* Caption(QWidget* page, const char* name, const QString& text, const Twips::Rect& place) {
    return Place(new QLabel(text, page), name, place);
}

}  // namespace

// The order matters: AnchorControls and ConnectCommands use the control pointers that
// BuildControls sets. No notice is held until Load, so nothing called from here may rely on one.
frmNotification::frmNotification(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint) {
    setObjectName(QStringLiteral("frmNotification"));
    setFont(WindowLook::ProgramFont(8.4));
    setWindowTitle(QStringLiteral("Notification"));
    Twips::SetWindowSize(*this, kDesignWidth, kDesignHeight);
    BuildControls();
    AnchorControls();
    ConnectCommands();
    m_formRestore.Initialize(this, QString::fromLatin1(SettingsKeys::kAppName), false, QString(), true);
    tabMain->setCurrentIndex(0);
}

frmNotification::~frmNotification() = default;

// Each rectangle is left, top, width and height in twips. Cancel ends at 6105 + 1215 = 7320, level
// with the right edge of the tabs at 120 + 7200, which leaves the same margin of 120 as on the
// left.
void frmNotification::BuildControls() {
    tabMain = Place(new QTabWidget(this), "tabMain", {120, 120, 7200, 5160});
    auto* notice = new QWidget;
    auto* crew = new QWidget;
    tabMain->addTab(notice, QStringLiteral("Notification"));
    tabMain->addTab(crew, QStringLiteral("Crew"));
    Twips::SetGeometry(*notice, {0, 0, 7170, 4770});
    Twips::SetGeometry(*crew, {0, 0, 7170, 4770});
    BuildNotificationTab(notice);
    BuildCrewTab(crew);
    cmdOK = Place(new QPushButton(QStringLiteral("&OK"), this), "cmdOK", {4800, 5460, 1215, 375});
    cmdCancel = Place(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel", {6105, 5460, 1215, 375});
    cmdOK->setDefault(true);
}

void frmNotification::BuildNotificationTab(QWidget* page) {
    Caption(page, "lblTitle", QStringLiteral("Title:"), {120, 225, 1620, 255});
    cmbTitle = Place(new QComboBox(page), "cmbTitle", {1800, 180, 5220, 315});
    cmbTitle->setEditable(true);
    // Without this, pressing Enter in the box would add the typed text to its list.
    cmbTitle->setInsertPolicy(QComboBox::NoInsert);
    cmbTitle->lineEdit()->setValidator(new CodePageValidator(cmbTitle));
    Caption(page, "lblCreatedDate", QStringLiteral("Created:"), {120, 645, 1620, 255});
    txtCreatedDate = Place(new QLineEdit(page), "txtCreatedDate", {1800, 600, 5220, 315});
    txtCreatedDate->setReadOnly(true);
    txtCreatedDate->setStyleSheet(QStringLiteral("background-color: #E0E0E0"));
    Caption(page, "lblAcceptanceDate", QStringLiteral("Acceptance Date:"), {120, 1065, 1620, 255});
    dtAcceptanceDate = Place(new FittingDateEdit(page), "dtAcceptanceDate", {1800, 1020, 2100, 315});
    dtAcceptanceDate->setCalendarPopup(true);
    dtAcceptanceDate->setToolTip(
        QStringLiteral("The date by which all crew members are expected to have accepted the notification."));
    lblDateDifference = Place(new QLabel(page), "lblDateDifference", {4020, 1065, 3000, 255});
    optDocumentLink = Place(new QRadioButton(page), "optDocumentLink", {120, 1485, 255, 255});
    lblDocument = Caption(page, "lblDocument", QStringLiteral("&Document:"), {420, 1485, 1320, 255});
    cmbDocumentLocation = Place(new QComboBox(page), "cmbDocumentLocation", {1800, 1440, 3900, 315});
    cmbDocumentLocation->setEditable(true);
    cmbDocumentLocation->setInsertPolicy(QComboBox::NoInsert);
    cmbDocumentLocation->lineEdit()->setValidator(new CodePageValidator(cmbDocumentLocation));
    // On the page they belong to, so that they show only with it.
    cmdDocumentSelect =
        Place(new QPushButton(QStringLiteral("..."), page), "cmdDocumentSelect", {5760, 1440, 375, 315});
    cmdOpenDocument = Place(new QPushButton(QStringLiteral("Open"), page), "cmdOpenDocument", {6195, 1440, 825, 315});
    // There is nothing to open yet; ApplyOpenRule turns the button on once a document is chosen
    // and its box holds text.
    cmdOpenDocument->setEnabled(false);
    // Both options are children of the same page, so Qt unchecks one when the other is checked.
    // ChooseDocument and ChooseMemo depend on this, as each checks only its own option.
    optMemo = Place(new QRadioButton(page), "optMemo", {120, 1905, 255, 255});
    lblMemo = Caption(page, "lblMemo", QStringLiteral("&Memo:"), {420, 1905, 1320, 255});
    txtMemo = Place(new QPlainTextEdit(page), "txtMemo", {1800, 1860, 5220, 2760});
    // The buddy lets Alt+D and Alt+M reach the options, whose own captions are empty. A mouse
    // click on a label is not passed to its buddy, so the event filter below handles that.
    lblDocument->setBuddy(optDocumentLink);
    lblMemo->setBuddy(optMemo);
    for (QLabel* label : {lblDocument, lblMemo}) label->installEventFilter(this);
    // A push button in a dialog is auto-default unless told otherwise, and would take the Enter
    // key from OK while it has the focus.
    for (QPushButton* button : {cmdDocumentSelect, cmdOpenDocument}) button->setAutoDefault(false);
}

void frmNotification::BuildCrewTab(QWidget* page) {
    grdCrewNotifications = Place(new platform::KytGrid(page), "grdCrewNotifications", {120, 120, 6900, 4020});
    // The headers have to be added in the order of the column numbers kTick, kName and kAccepted,
    // by which the rows are filled and read.
    grdCrewNotifications->AddHeader(QString(), 25);
    grdCrewNotifications->AddHeader(QStringLiteral("Name"), 150);
    grdCrewNotifications->AddHeader(QStringLiteral("Accepted"), 250);
    cmdSelectAll = Place(new QPushButton(QStringLiteral("Select All"), page), "cmdSelectAll", {120, 4260, 1215, 375});
    cmdDeselectAll =
        Place(new QPushButton(QStringLiteral("Deselect All"), page), "cmdDeselectAll", {1440, 4260, 1215, 375});
    // One line, condensed where the face is wider than the line's room: two would not fit its height.
    lblSelectionInfo =
        Place(new FittingLabel(QStringLiteral("(Only applies to crew that have not accepted this notification)"), page),
              "lblSelectionInfo", {2760, 4320, 4260, 255});
    for (QPushButton* button : {cmdSelectAll, cmdDeselectAll}) button->setAutoDefault(false);
}

// Needs the controls at their design places, so it follows BuildControls.
void frmNotification::AnchorControls() {
    m_anchor.Initialize(this);
    for (QWidget* control : std::initializer_list<QWidget*>{tabMain, txtMemo, grdCrewNotifications})
        m_anchor.AddControl(control, kAnchorAll);
    // Boxes held at both sides stretch, and the controls to their right move along. Widening by
    // 100 takes the document box from 3900 to 4000 and its select button from 5760 to 5860, so the
    // gap of 60 between them stays.
    for (QWidget* control : std::initializer_list<QWidget*>{cmbTitle, txtCreatedDate, cmbDocumentLocation})
        m_anchor.AddControl(control, kAnchorWidth);
    for (QWidget* control : std::initializer_list<QWidget*>{lblDateDifference, cmdDocumentSelect, cmdOpenDocument})
        m_anchor.AddControl(control, kytAnchorRight);
    m_anchor.AddControl(cmdOK, kAnchorBottomRight);
    m_anchor.AddControl(cmdCancel, kAnchorBottomRight);
    m_anchor.AddControl(cmdSelectAll, kytAnchorBottom);
    m_anchor.AddControl(cmdDeselectAll, kytAnchorBottom);
    m_anchor.AddControl(lblSelectionInfo, kAnchorBottomWidth);
}

// Connected before Load runs, because ShowNotification relies on the text signals to choose the
// option that fits the notice.
void frmNotification::ConnectCommands() {
    connect(dtAcceptanceDate, &QDateEdit::dateChanged, this, &frmNotification::ShowDueText);
    connect(optDocumentLink, &QRadioButton::clicked, this, &frmNotification::ChooseDocument);
    connect(optMemo, &QRadioButton::clicked, this, &frmNotification::ChooseMemo);
    // Typing a location or picking one from the list chooses the document option. Emptying the box
    // leaves the choice as it is, but the Open button still has to go off, hence the second call
    // in either case.
    connect(cmbDocumentLocation, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!text.isEmpty()) ChooseDocument();
        ApplyOpenRule();
    });
    // The limit is applied first, so that a text made up only of characters it removes counts as
    // empty and does not choose the memo. A read-only memo belongs to a locked notice, whose
    // choice must not change.
    connect(txtMemo, &QPlainTextEdit::textChanged, this, [this] {
        LimitMemo();
        if (!txtMemo->toPlainText().isEmpty() && !txtMemo->isReadOnly()) ChooseMemo();
    });
    connect(cmdDocumentSelect, &QPushButton::clicked, this, &frmNotification::cmdDocumentSelect_Click);
    connect(cmdOpenDocument, &QPushButton::clicked, this, &frmNotification::cmdOpenDocument_Click);
    connect(grdCrewNotifications, &platform::KytGrid::checkChanged, this, [this](int row, int column) {
        if (column == kTick) SetAddressee(row, grdCrewNotifications->CellChecked(row, kTick));
    });
    connect(cmdSelectAll, &QPushButton::clicked, this, [this] { SetAllAddressees(true); });
    connect(cmdDeselectAll, &QPushButton::clicked, this, [this] { SetAllAddressees(false); });
    connect(cmdOK, &QPushButton::clicked, this, &frmNotification::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmNotification::eventFilter(QObject* watched, QEvent* event) {
    // A click on an option's caption chooses the option, as a click on the option itself does.
    if (event->type() == QEvent::MouseButtonRelease) {
        // A locked notice has its options disabled, and its captions must then do nothing either.
        // The event is passed on afterwards, so the labels keep their usual behaviour.
        if (watched == lblDocument && optDocumentLink->isEnabled()) ChooseDocument();
        if (watched == lblMemo && optMemo->isEnabled()) ChooseMemo();
    }
    return QDialog::eventFilter(watched, event);
}

// Meant to run once for a window: it appends to the title and document lists without emptying
// them. The result is that of LibraryErrors::Run, so a caller can tell whether the notice was
// loaded.
bool frmNotification::Load(std::shared_ptr<kytdb::Notification> notification) {
    return LibraryErrors::Run([&] {
        const auto notifications = MKyt::GetDatabase().Notifications();
        for (const char* title : kBuiltInTitles) cmbTitle->addItem(QString::fromLatin1(title));
        // Each list held while it is walked: a range over a temporary's contents would outlive it.
        const auto titles = notifications->UniqueTitles();
        for (const auto& title : *titles) cmbTitle->addItem(*title);
        const auto links = notifications->UniqueDocumentLinks();
        {
            // The first link added would become the box's text and choose the document: the notice's own choice
            // is shown below, and a new one starts with neither option chosen.
            const QSignalBlocker quiet(cmbDocumentLocation);
            for (const auto& link : *links) cmbDocumentLocation->addItem(*link);
            // Adding the first link put it into the edit box. It has to be cleared, or a notice
            // with that same link would cause no text change in ShowNotification, and the document
            // option would stay unchosen.
            cmbDocumentLocation->setCurrentIndex(-1);
        }
        m_notification = std::move(notification);
        ShowNotification();
        // Locking must come after the texts are shown. A memo that was already read-only would not
        // choose its option, and EntriesValid would then refuse OK for want of a choice.
        if (m_notification->IsLocked()) Lock();
        FillCrewGrid();
    });
}

// Sets no option itself: a non-empty link chooses the document and a non-empty memo the memo,
// through the signals of their boxes. The memo is set last, so it would win if a notice held both.
// With both empty, neither option is chosen.
void frmNotification::ShowNotification() {
    const kytdb::Notification& notice = *m_notification;
    cmbTitle->setEditText(notice.Title());
    txtCreatedDate->setText(NotificationLook::LongDate(notice.DateCreated()));
    {
        // The picker starts on some date of its own: the due text follows the notice's date alone.
        const QSignalBlocker quiet(dtAcceptanceDate);
        dtAcceptanceDate->setDate(kytdb::OleDate::ToDate(notice.AcceptanceDate()));
    }
    // Called by hand because the blocked signal did not do it.
    ShowDueText();
    cmbDocumentLocation->setEditText(notice.DocumentLink());
    txtMemo->setPlainText(notice.Memo());
}

// The Open button and the crew grid are left out, so the document can still be opened and
// addressees changed. The memo becomes read-only instead of disabled, which keeps its text
// scrollable and selectable.
void frmNotification::Lock() {
    for (QWidget* control : std::initializer_list<QWidget*>{cmbTitle, dtAcceptanceDate, cmbDocumentLocation,
                                                            cmdDocumentSelect, optDocumentLink, optMemo})
        control->setEnabled(false);
    txtMemo->setReadOnly(true);
}

void frmNotification::ShowDueText() {
    // The date signal is connected in the constructor, before Load has set a notice.
    if (!m_notification) return;
    // The date in the picker counts, not the one stored in the notice, so the text follows the
    // user's choice before it is saved.
    const double picked = kytdb::OleDate::FromDate(dtAcceptanceDate->date());
    lblDateDifference->setText(QStringLiteral("Due ") + m_notification->DueInDaysAsString(picked));
}

bool frmNotification::DocumentChosen() const {
    return m_documentChosen;
}

bool frmNotification::MemoChosen() const {
    return m_memoChosen;
}

// Reached by a click on the option or its caption and by any non-empty text in the document box.
// Checking the option from code emits toggled but not clicked, so this does not call itself again.
void frmNotification::ChooseDocument() {
    m_documentChosen = true;
    m_memoChosen = false;
    optDocumentLink->setChecked(true);
    // Tied to the option's own state, so that choosing the document of a locked notice cannot make
    // its entries editable again.
    cmbDocumentLocation->setEnabled(optDocumentLink->isEnabled());
    cmdDocumentSelect->setEnabled(optDocumentLink->isEnabled());
    cmdOpenDocument->setEnabled(true);
    txtMemo->setEnabled(false);
    ApplyOpenRule();
}

// The counterpart of ChooseDocument. The document's text stays in its disabled box, so switching
// back finds it again. Enabling the memo does not lift the read-only state of a locked notice.
void frmNotification::ChooseMemo() {
    m_memoChosen = true;
    m_documentChosen = false;
    optMemo->setChecked(true);
    cmbDocumentLocation->setEnabled(false);
    cmdDocumentSelect->setEnabled(false);
    cmdOpenDocument->setEnabled(false);
    txtMemo->setEnabled(true);
    ApplyOpenRule();
}

void frmNotification::ApplyOpenRule() {
    // Spaces alone do not count as a location, in line with the trimming in cmdOpenDocument_Click
    // and EntriesValid.
    cmdOpenDocument->setEnabled(m_documentChosen && !cmbDocumentLocation->currentText().trimmed().isEmpty());
}

// The memo takes what the notice file holds: at most its length, and only characters of its code page.
void frmNotification::LimitMemo() {
    const int limit = Limits()->NotificationMemoMaxLength();
    const QString text = txtMemo->toPlainText();
    QString kept;
    for (const QChar ch : text) {
        // The line break is let through by name, so that a memo can have several lines whatever
        // the code page lookup says of it.
        if (kytdb::Windows1252::FromUnicode(ch.unicode()) || ch == u'\n') kept += ch;
    }
    // Cut after the filtering, so that removed characters do not use up the length.
    if (kept.size() > limit) kept.truncate(limit);
    // Most edits end here. Setting the text again would move the cursor and clear the undo history
    // at every keystroke.
    if (kept == text) return;
    // The cursor must not lie beyond the shortened text: with a limit of 10, a text of 12
    // characters and the cursor at 12, it goes to 10.
    const int cursor = std::min(int(kept.size()), txtMemo->textCursor().position());
    // Setting the text emits textChanged, which would run this method again from within itself.
    const QSignalBlocker quiet(txtMemo);
    txtMemo->setPlainText(kept);
    QTextCursor place = txtMemo->textCursor();
    place.setPosition(cursor);
    txtMemo->setTextCursor(place);
}

// The grid's rows and m_rowPilots are emptied and filled together, since SetAddressee finds a crew
// member by row number alone. Sorting or removing rows on one side only would tick the wrong
// person.
void frmNotification::FillCrewGrid() {
    grdCrewNotifications->setRedraw(false);
    grdCrewNotifications->ClearRows();
    m_rowPilots.clear();
    const auto crew = MKyt::GetDatabase().Pilots();
    for (const auto& pilot : *crew) AddCrewRow(pilot);
    // Addressees who have left the crew are still shown, with their acceptance.
    const auto members = m_notification->CrewMembers();
    for (const auto& member : *members) {
        // Only members that are no longer saved are added here, as the loop above already gave the
        // others a row. A member without a pilot object gets none.
        if (member->Pilot() && !member->Pilot()->IsSaved()) AddCrewRow(member->Pilot());
    }
    grdCrewNotifications->setRedraw(true);
}

// Fills one row in one of four states: not addressed, with an empty box; accepted, with the date
// and a tick picture; overdue, with a warning; or still pending, with the box ticked and the last
// column blank.
void frmNotification::AddCrewRow(const std::shared_ptr<kytdb::Pilot>& pilot) {
    platform::KytGrid& grid = *grdCrewNotifications;
    const int row = grid.AddRow();
    // Stored before the box is ticked, so that the row can already be resolved should the grid
    // report the change.
    m_rowPilots.push_back(pilot);
    grid.setCellText(row, kName, pilot->Name());
    grid.setCellEditor(row, kTick, GridEditorKind::CheckBox);
    const auto members = m_notification->CrewMembers();
    if (!members->Exists(pilot)) return;
    grid.setCellChecked(row, kTick, true);
    const auto member = members->Item(pilot);
    if (member->HasAccepted()) {
        grid.setCellText(row, kAccepted, NotificationLook::LongDate(member->AcceptedDate()));
        grid.setCellIcon(row, kAccepted, NotificationLook::TickImage());
        // An acceptance already given must not be lost by unticking the box; SetAllAddressees
        // respects this lock as well.
        grid.setCellLocked(row, kTick, true);
    } else if (member->IsOverdue()) {
        grid.setCellText(row, kAccepted, QStringLiteral("Not accepted by acceptance date"));
        grid.setCellIcon(row, kAccepted, NotificationLook::WarningImage());
    }
}

// The row's crew member is added to or taken off the notice in memory; "&OK" writes it.
void frmNotification::SetAddressee(int row, bool addressed) {
    // Grid rows count from 1 and the vector from 0, so row 1 is element 0. Row numbers outside the
    // crew are ignored.
    if (row < 1 || row > int(m_rowPilots.size())) return;
    const auto& pilot = m_rowPilots[size_t(row - 1)];
    LibraryErrors::Run([&] {
        const auto members = m_notification->CrewMembers();
        // Membership is tested first, so nobody is added twice and nobody absent is deleted. A
        // repeated call for the same state changes nothing, which SetAllAddressees and the grid's
        // own signal can both rely on.
        if (addressed && !members->Exists(pilot)) members->Add(pilot);
        if (!addressed && members->Exists(pilot)) members->Delete(pilot);
    });
}

void frmNotification::SetAllAddressees(bool addressed) {
    platform::KytGrid& grid = *grdCrewNotifications;
    for (int row = 1; row <= grid.RowCount(); ++row) {
        // Locked rows are crew members who have accepted, as the text beside the buttons says.
        // Rows already in the wanted state need no work.
        if (grid.CellLocked(row, kTick) || grid.CellChecked(row, kTick) == addressed) continue;
        grid.setCellChecked(row, kTick, addressed);
        // Called directly, so the notice is updated whether or not the grid signals a tick set
        // from code.
        SetAddressee(row, addressed);
    }
}

void frmNotification::cmdDocumentSelect_Click() {
    const auto& initDir = SettingsKeys::kNotificationDocumentInitDir;
    const QString app = QString::fromLatin1(SettingsKeys::kAppName);
    const QString startFolder =
        SettingsStore::GetSetting(app, QString::fromLatin1(initDir.section), QString::fromLatin1(initDir.key),
                                  QString::fromLatin1(initDir.defaultValue));
    const QString path = Prompts().GetOpenFileName(this, QStringLiteral("Document"), startFolder,
                                                   QStringLiteral("Microsoft Word (*.docx *.doc);;All Files (*)"));
    // A cancelled dialog gives an empty path; the box and the remembered folder then stay as they
    // were.
    if (path.isEmpty()) return;
    // This only warns: the chosen path is taken all the same.
    if (OnLocalDrive(path)) {
        Prompts().MsgBox(
            QStringLiteral(
                "Specifying a file on a local drive (C:, D: etc) is not recommended because it will not be available "
                "from other computers on the network. To ensure the document is available from other computers on "
                "the network, ensure it is specified by a UNC network path (i.e. \\\\server\\share\\file.txt). Please "
                "contact your network administrator for further assistance in setting up a file share."),
            kytExclamation);
    }
    // The next selection starts in this folder, read back through the same section and key.
    SettingsStore::SaveSetting(app, QString::fromLatin1(initDir.section), QString::fromLatin1(initDir.key),
                               Misc::GetFolderOfPath(path));
    // The box's text signal then chooses the document option and turns on Open.
    cmbDocumentLocation->setEditText(path);
}

void frmNotification::cmdOpenDocument_Click() {
    DocumentOpener::OpenDocument(this, cmbDocumentLocation->currentText().trimmed());
}

void frmNotification::cmdOK_Click() {
    // The checks run before anything is copied, so a refused entry leaves the notice's title, date
    // and text untouched. The dialog closes only when Run reports success; otherwise the entries
    // stay for another try.
    if (!EntriesValid()) return;
    if (LibraryErrors::Run([this] { StoreEntries(); })) accept();
}

// The false it returns lets EntriesValid show the message, move the focus and fail in one
// statement.
bool frmNotification::Refuse(const QString& text, QWidget* focus) {
    Prompts().MsgBox(text, kytExclamation);
    if (focus != nullptr) focus->setFocus();
    return false;
}

// Stops at the first entry that fails, so the user sees one message at a time. The date check lets
// today pass: if today is 45356, a picked 45355 is refused and 45356 accepted. A locked notice
// skips it, as its date may be past and can no longer be changed.
bool frmNotification::EntriesValid() {
    const int linkLimit = Limits()->NotificationLinkMaxLength();
    const QString location = cmbDocumentLocation->currentText().trimmed();
    if (cmbTitle->currentText().trimmed().isEmpty())
        return Refuse(QStringLiteral("Please enter a title, and then try again."), cmbTitle);
    if (location.size() > linkLimit) {
        return Refuse(QStringLiteral("The document location is too long, it cannot exceed ") +
                          QString::number(linkLimit) + QStringLiteral(" characters."),
                      cmbDocumentLocation);
    }
    // No control gets the focus here, because either option would do.
    if (!m_documentChosen && !m_memoChosen) {
        return Refuse(QStringLiteral("Please selected whether the notification refers to a document or is memo by "
                                     "selecting either the 'Document' or 'Memo' buttons."),
                      nullptr);
    }
    if (m_documentChosen && location.isEmpty())
        return Refuse(QStringLiteral("Please select or enter the location of the document and try again."),
                      cmbDocumentLocation);
    if (m_memoChosen && txtMemo->toPlainText().trimmed().isEmpty())
        return Refuse(QStringLiteral("Please enter a memo and then try again."), txtMemo);
    // The library's today, which its own check of the notice uses as well.
    if (kytdb::OleDate::FromDate(dtAcceptanceDate->date()) < kytdb::OleDate::Today() && !m_notification->IsLocked())
        return Refuse(QStringLiteral("The acceptance date cannot be in the past."), dtAcceptanceDate);
    return true;
}

// Runs inside LibraryErrors::Run and expects EntriesValid to have passed.
void frmNotification::StoreEntries() {
    kytdb::Notification& notice = *m_notification;
    // The setters are skipped for a locked notice, whose entries stay as stored.
    if (!notice.IsLocked()) {
        notice.setTitle(cmbTitle->currentText());
        notice.setAcceptanceDate(kytdb::OleDate::FromDate(dtAcceptanceDate->date()));
        // The link as the checks counted it.
        if (m_documentChosen) {
            // Only the chosen option's text is handed over; what was left in the other box is not.
            notice.setDocumentLink(cmbDocumentLocation->currentText().trimmed());
        } else if (m_memoChosen) {
            notice.setMemo(txtMemo->toPlainText());
        }
    }
    // Also reached for a locked notice, because the crew ticks have changed its addressees in
    // memory and this is what writes them.
    notice.Save();
}

}  // namespace kyt
