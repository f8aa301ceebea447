/*
 * Edits one crew member's currency checks and comments. The constructor builds the window; Load
 * must follow before a command is used, since it sets m_pilot and m_settings and fills the
 * controls. After that the user works on the grid rows, and Delete and the move buttons change
 * nothing else. Store checks the entries, has ApplyRows fit the list of checks to the rows, and
 * saves; OK and Print both go through it. Copying applies the rows to a separate settings object
 * and leaves m_settings alone.
 */
#include "kyt/reports/frmCurrency.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>

#include "kyt/app/CopySettingsWindow.h"
#include "kyt/app/LibraryErrors.h"
#include "kyt/app/MKyt.h"
#include "kyt/reports/MPrint.h"
#include "kyt/toolkit/AnchoredControl.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/HeaderViewColumns.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kyt/toolkit/WindowLook.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/Windows1252.h"
#include "kytdb/records/Constants.h"
#include "kytdb/settings/PilotCurrencyChecks.h"
#include "kytdb/settings/PilotDetails.h"
#include "kytdb/settings/PilotSettings.h"
#include "platform/grid/KytGrid.h"

namespace kyt {
namespace {

using platform::GridEditorKind;

constexpr int32_t kAnchorAll = kytAnchorLeft | kytAnchorTop | kytAnchorRight | kytAnchorBottom;
constexpr int32_t kAnchorBottomLeft = kytAnchorBottom;
constexpr int32_t kAnchorBottomRight = kytAnchorBottom | kytAnchorRight;
constexpr int32_t kAnchorRight = kytAnchorRight;
// The window's designed size, in twips; also its smallest.
constexpr int32_t kDesignWidth = 9600;
constexpr int32_t kDesignHeight = 6420;
// The columns' first widths, in pixels, until the user sets others: together as wide as the grid, the name column
// wide enough for the longest name the file holds.
constexpr int kColumnWidths[] = {150, 110, 110, 140};
const QColor kAlertText(255, 255, 255);
const QColor kAlertLow(255, 153, 51);
const QColor kAlertHigh(255, 0, 0);
const QString kTitle = QStringLiteral("Currency Checks");
// The row tag of a required check. MakeRow writes it, and Delete and ApplyRows compare with it, so
// they must share this text.
const QString kRequired = QStringLiteral("True");

using Twips::Place;

// The comments are kept with Windows line ends, as the settings file has always held them; the box shows "\n".
QString ShownComments(QString stored) {
    // The pairs go first: were a lone "\r" replaced first, each "\r\n" would turn into two line
    // breaks.
    return stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

// Expects bare "\n" line ends, as the box returns them; a "\r\n" passed in would gain a second
// "\r". The stored form is the longer one: "a\nb" has 3 characters shown and 4 stored.
QString StoredComments(QString shown) {
    return shown.replace(u'\n', QStringLiteral("\r\n"));
}

std::shared_ptr<kytdb::Constants> Limits() {
    return MKyt::GetDatabase().Constants();
}

}  // namespace

// BuildControls has to come before the anchoring, the connections and the label text, which all
// use the controls it makes. Nothing of the crew member is read here; that waits for Load.
frmCurrency::frmCurrency(double workingDate, bool usedAdminPassword, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_workingDate(workingDate),
      m_usedAdminPassword(usedAdminPassword) {
    setObjectName(QStringLiteral("frmCurrency"));
    setFont(WindowLook::ProgramFont(8.4));
    Twips::SetWindowSize(*this, kDesignWidth, kDesignHeight);
    BuildControls();
    AnchorControls();
    m_sizeRestrictor.Initialize(this);
    ConnectCommands();
    setWindowTitle(QStringLiteral("Pilot/Crew Currency"));
    tabCurrency->setCurrentIndex(0);
    lblCalculationInfo->setText(
        QStringLiteral("Calculations are based on the work date: _date")
            .replace(QStringLiteral("_date"), DisplayFormat::ShortDate(kytdb::OleDate::ToDate(m_workingDate))));
    cmdCopyChecks->setEnabled(m_usedAdminPassword && CopySettingsWindow::Current().IsAvailable());
}

frmCurrency::~frmCurrency() = default;

void frmCurrency::BuildControls() {
    tabCurrency = Place(new QTabWidget(this), "tabCurrency", {120, 120, 9360, 5640});
    auto* currency = new QWidget;
    auto* comments = new QWidget;
    tabCurrency->addTab(currency, QStringLiteral("Currency"));
    tabCurrency->addTab(comments, QStringLiteral("Comments"));
    // The pages take their size from the tab control only once it is laid out; the controls on them are placed
    // in the pages' designed size.
    Twips::SetGeometry(*currency, {0, 0, 9330, 5250});
    Twips::SetGeometry(*comments, {0, 0, 9330, 5250});
    BuildCurrencyTab(currency);
    BuildCommentsTab(comments);
    cmdPrint = Place(new QPushButton(QStringLiteral("Print"), this), "cmdPrint", {120, 5910, 1215, 375});
    cmdSave = Place(new QPushButton(QStringLiteral("&OK"), this), "cmdSave", {6960, 5910, 1215, 375});
    cmdCancel = Place(new QPushButton(QStringLiteral("&Cancel"), this), "cmdCancel", {8265, 5910, 1215, 375});
    // Qt makes the push buttons of a dialog auto-default, so Enter could press one while the user
    // is typing. This is switched off here and for the buttons on the Currency page.
    cmdSave->setAutoDefault(false);
    cmdPrint->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
}

void frmCurrency::BuildCurrencyTab(QWidget* page) {
    fraCurrency = Place(new QGroupBox(QStringLiteral("Date Checks"), page), "fraCurrency", {120, 90, 9060, 5040});
    lblCalculationInfo =
        Place(new QLabel(QStringLiteral("Calculations are based on the work date: _date"), fraCurrency),
              "lblCalculationInfo", {180, 300, 7980, 255});
    grdCurrency = Place(new platform::KytGrid(fraCurrency), "grdCurrency", {180, 630, 7980, 3780});
    // The order must match the column numbers from kName to kComments used by the rest of the
    // code, and that of kColumnWidths: entry 0 is grid column 1.
    const char* const captions[] = {"Name", "Expiry Date", "Date Completed", "Comments"};
    for (int column = 0; column < 4; ++column)
        grdCurrency->AddHeader(QString::fromLatin1(captions[column]), kColumnWidths[column]);
    m_columns = new HeaderViewColumns(grdCurrency->View()->horizontalHeader(), QStringLiteral("grdCurrency"));
    cmdCurrencyMoveUp = Place(new QPushButton(fraCurrency), "cmdCurrencyMoveUp", {8280, 630, 600, 600});
    cmdCurrencyMoveDown = Place(new QPushButton(fraCurrency), "cmdCurrencyMoveDown", {8280, 1335, 600, 600});
    cmdCurrencyMoveUp->setIcon(WindowLook::ArrowPicture(true));
    cmdCurrencyMoveDown->setIcon(WindowLook::ArrowPicture(false));
    for (QPushButton* move : {cmdCurrencyMoveUp, cmdCurrencyMoveDown}) {
        move->setIconSize(QSize(32, 32));
        move->setAutoDefault(false);
    }
    cmdCurrencyMoveUp->setToolTip(QStringLiteral("Move up"));
    cmdCurrencyMoveDown->setToolTip(QStringLiteral("Move down"));
    cmdAddCheck = Place(new QPushButton(QStringLiteral("Add"), fraCurrency), "cmdAddCheck", {180, 4530, 1215, 375});
    cmdDeleteCheck =
        Place(new QPushButton(QStringLiteral("Delete"), fraCurrency), "cmdDeleteCheck", {1500, 4530, 1215, 375});
    cmdCopyChecks = Place(new QPushButton(QStringLiteral("Copy Currency Check Names"), fraCurrency), "cmdCopyChecks",
                          {5220, 4530, 2940, 375});
    for (QPushButton* button : {cmdAddCheck, cmdDeleteCheck, cmdCopyChecks}) button->setAutoDefault(false);
}

void frmCurrency::BuildCommentsTab(QWidget* page) {
    fraComments = Place(new QGroupBox(QStringLiteral("Comments"), page), "fraComments", {120, 90, 9060, 5040});
    txtComments = Place(new QPlainTextEdit(fraComments), "txtComments", {180, 300, 8700, 4605});
}

void frmCurrency::AnchorControls() {
    m_anchor.Initialize(this);
    for (QWidget* control :
         std::initializer_list<QWidget*>{tabCurrency, fraCurrency, fraComments, grdCurrency, txtComments})
        m_anchor.AddControl(control, kAnchorAll);
    for (QWidget* control : std::initializer_list<QWidget*>{cmdAddCheck, cmdDeleteCheck, cmdPrint})
        m_anchor.AddControl(control, kAnchorBottomLeft);
    for (QWidget* control : std::initializer_list<QWidget*>{cmdSave, cmdCancel, cmdCopyChecks})
        m_anchor.AddControl(control, kAnchorBottomRight);
    m_anchor.AddControl(cmdCurrencyMoveUp, kAnchorRight);
    m_anchor.AddControl(cmdCurrencyMoveDown, kAnchorRight);
}

void frmCurrency::ConnectCommands() {
    // Add is wrapped here because it calls the library without a guard of its own. Store, Print
    // and Copy have theirs, and Delete and the moves touch only the grid.
    connect(cmdAddCheck, &QPushButton::clicked, this, [this] { LibraryErrors::Run([this] { cmdAddCheck_Click(); }); });
    connect(cmdDeleteCheck, &QPushButton::clicked, this, &frmCurrency::cmdDeleteCheck_Click);
    connect(cmdCurrencyMoveUp, &QPushButton::clicked, this, [this] { MoveSelectedRow(-1); });
    connect(cmdCurrencyMoveDown, &QPushButton::clicked, this, [this] { MoveSelectedRow(1); });
    connect(cmdSave, &QPushButton::clicked, this, &frmCurrency::cmdSave_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmCurrency::cmdPrint_Click);
    connect(cmdCopyChecks, &QPushButton::clicked, this, &frmCurrency::cmdCopyChecks_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(txtComments, &QPlainTextEdit::textChanged, this, &frmCurrency::LimitComments);
}

// The settings object taken here is the one Store later changes and saves. Alerts are worked out
// for workDate, while the label and the printed report use the constructor's date, so the two
// agree only if the caller gives the same date to both.
bool frmCurrency::Load(std::shared_ptr<kytdb::Pilot> pilot, double workDate) {
    return LibraryErrors::Run([&] {
        m_pilot = std::move(pilot);
        m_settings = m_pilot->Settings();
        FillGrid(workDate);
        txtComments->setPlainText(ShownComments(m_settings->Details()->Comments()));
        const double lastUpdated = m_settings->CurrencyChecks()->LastUpdated();
        if (lastUpdated > 0) {
            setWindowTitle(windowTitle() + QStringLiteral(" - Last Updated ") +
                           DisplayFormat::ShortDate(kytdb::OleDate::ToDate(lastUpdated)));
        }
        const QString app = QString::fromLatin1(SettingsKeys::kAppName);
        // The restorers are set up here and not in the constructor because they are given the crew
        // member's name, which is known only now.
        m_formRestore.Initialize(this, app, false, m_pilot->Name(), true);
        m_headersRestore.Initialize(m_columns, app, m_pilot->Name());
    });
}

void frmCurrency::FillGrid(double workDate) {
    grdCurrency->ClearRows();
    for (const auto& check : *m_settings->CurrencyChecks()) {
        MakeRow(*check);
        // MakeRow appends, so the row count is the number of the row just made. Alerts are shown
        // only from here: editing an expiry date later does not work out its colour again.
        ShowAlert(grdCurrency->RowCount(), check->AlertLevel(workDate));
    }
}

void frmCurrency::MakeRow(const kytdb::PilotCurrencyCheck& check) {
    const auto limits = Limits();
    const int row = grdCurrency->AddRow();
    grdCurrency->setRowTag(row, check.IsRequired() ? kRequired : QStringLiteral("False"));
    // One entry per grid column, in column order, with the text and the longest length its editor
    // accepts. The loop reads column n from entry n - 1.
    const std::pair<QString, int> cells[] = {{check.Name(), limits->PilotCurrencyNameLength()},
                                             {check.ExpiryDate(), limits->PilotCurrencyExpiryDateLength()},
                                             {check.CompletedDate(), limits->PilotCurrencyCompletedDateLength()},
                                             {check.Comments(), limits->PilotCurrencyCommentsMaxLength()}};
    for (int column = kName; column <= kComments; ++column) {
        grdCurrency->setCellText(row, column, cells[column - 1].first);
        grdCurrency->setCellEditor(row, column, GridEditorKind::Text, cells[column - 1].second);
    }
    // A required check keeps its name: the library knows it by that name.
    grdCurrency->setCellLocked(row, kName, check.IsRequired());
}

void frmCurrency::ShowAlert(int row, int level) {
    if (level == kytdb::dbPilotCurrencyCheckAlertNone) return;
    grdCurrency->setCellBackColor(row, kExpiryDate,
                                  level == kytdb::dbPilotCurrencyCheckAlertHigh ? kAlertHigh : kAlertLow);
    grdCurrency->setCellForeColor(row, kExpiryDate, kAlertText);
    grdCurrency->setCellBold(row, kExpiryDate, true);
}

// Measures the text as it will be stored, where a line break counts twice, and removes characters
// backwards from the cursor until it fits. With a limit of 5, typing "d" after "ab\nc" gives 6
// stored characters; the "d" goes, 5 remain and the cursor ends at position 4.
void frmCurrency::LimitComments() {
    const int limit = Limits()->PilotCommentsLength();
    QString shown = txtComments->toPlainText();
    if (StoredComments(shown).size() <= limit) return;
    // What was just typed or pasted goes again, as far as it passes the limit.
    int cursor = txtComments->textCursor().position();
    while (StoredComments(shown).size() > limit) {
        // With the cursor at the start there is nothing before it to remove, so characters go from
        // the end instead.
        const int at = cursor > 0 ? --cursor : static_cast<int>(shown.size()) - 1;
        shown.remove(at, 1);
    }
    // setPlainText would emit textChanged and call this method again. It also moves the cursor to
    // the start, hence the restore below.
    const QSignalBlocker quiet(txtComments);
    txtComments->setPlainText(shown);
    QTextCursor place = txtComments->textCursor();
    place.setPosition(std::min(cursor, static_cast<int>(shown.size())));
    txtComments->setTextCursor(place);
}

// The limit is tested on the rows in the grid, not on the list of checks: with a limit of 10 and
// 10 rows, the next one is refused.
void frmCurrency::cmdAddCheck_Click() {
    const int limit = Limits()->MaxCurrencyChecks();
    if (grdCurrency->RowCount() + 1 > limit) {
        Prompts().MsgBox(QStringLiteral("The maximum limit of %1 currency checks has been reached.\n"
                                        "Please delete a currency check and try again.")
                             .arg(limit),
                         kytInformation, kTitle);
        return;
    }
    MakeRow(*m_settings->CurrencyChecks()->Add(QStringLiteral("New Currency Check")));
}

void frmCurrency::cmdDeleteCheck_Click() {
    const int row = grdCurrency->SelectedRow();
    if (row == platform::kNoCell) {
        Prompts().MsgBox(QStringLiteral("Please select a currency check to delete."), kytInformation, kTitle);
        return;
    }
    if (grdCurrency->RowTag(row) == kRequired) {
        Prompts().MsgBox(QStringLiteral("'") + grdCurrency->CellText(row, kName) +
                             QStringLiteral("' is a required currency check and cannot be deleted."),
                         kytInformation, kTitle);
        return;
    }
    // Only the row goes here; the list of checks is cut to the number of rows when ApplyRows runs.
    grdCurrency->RemoveRow(row);
}

// The step is -1 for up and 1 for down. Moving row 1 up gives 0, which is no row, and is ignored
// without a message, as is moving the last row down. The new order reaches the settings because
// ApplyRows writes the rows by position.
void frmCurrency::MoveSelectedRow(int step) {
    const int row = grdCurrency->SelectedRow();
    if (row == platform::kNoCell) {
        Prompts().MsgBox(QStringLiteral("Please select a row to move and then try again"), kytExclamation);
        return;
    }
    const int to = row + step;
    if (to < 1 || to > grdCurrency->RowCount()) return;
    grdCurrency->MoveRow(row, to);
}

// Tests one cell and, when it fails, shows its page and selects it before the message, then gives
// the grid the focus. A blank name is tested first, so a cell never raises two messages. Trimming
// serves the test alone; the text is stored as typed.
bool frmCurrency::EntryValid(int row, int column) {
    const QString text = grdCurrency->CellText(row, column);
    QString problem;
    if (column == kName && text.trimmed().isEmpty()) {
        // The library reads a crew member's checks back only as far as they have names.
        problem = QStringLiteral("Please enter a name for every currency check.");
    } else if (!kytdb::Windows1252::CanEncode(text)) {
        problem = QStringLiteral("'") + text +
                  QStringLiteral("' holds characters that cannot be stored. Please change them and try again.");
    }
    if (problem.isEmpty()) return true;
    tabCurrency->setCurrentIndex(0);
    grdCurrency->ClearSelection();
    grdCurrency->setCurrentCell(row, column);
    Prompts().MsgBox(problem, kytInformation, kTitle);
    grdCurrency->setFocus();
    return false;
}

bool frmCurrency::EntriesValid() {
    // An open cell editor is committed first, so that the text being typed is checked and stored
    // as well.
    if (grdCurrency->IsEditing()) grdCurrency->CommitEdit();
    for (int row = 1; row <= grdCurrency->RowCount(); ++row) {
        for (int column = kName; column <= kComments; ++column) {
            if (!EntryValid(row, column)) return false;
        }
    }
    if (kytdb::Windows1252::CanEncode(txtComments->toPlainText())) return true;
    tabCurrency->setCurrentIndex(1);
    Prompts().MsgBox(QStringLiteral("The comments hold characters that cannot be stored. Please change them and try "
                                    "again."),
                     kytInformation, kTitle);
    txtComments->setFocus();
    return false;
}

// Fits the list of checks to the rows by position: row n overwrites item n, rows past the end add
// items, and items past the last row are deleted. If B is deleted from A, B, C, item 2 takes C's
// values and item 3 goes. All five fields are written because the item may have held another
// check. Only the settings passed in are changed, which lets the copy command use it too.
void frmCurrency::ApplyRows(kytdb::PilotSettings& settings) const {
    const auto checks = settings.CurrencyChecks();
    checks->setLastUpdated(kytdb::OleDate::FromDate(Prompts().Now().date()));
    for (int row = 1; row <= grdCurrency->RowCount(); ++row) {
        const auto check = row <= checks->Count() ? checks->Item(row) : checks->Add(QString());
        check->setName(grdCurrency->CellText(row, kName));
        check->setExpiryDate(grdCurrency->CellText(row, kExpiryDate));
        check->setCompletedDate(grdCurrency->CellText(row, kDateCompleted));
        check->setComments(grdCurrency->CellText(row, kComments));
        check->setIsRequired(grdCurrency->RowTag(row) == kRequired);
    }
    while (checks->Count() > grdCurrency->RowCount()) {
        // The check left over may be one that a row no longer marks required; the list refuses to drop those.
        const auto extra = checks->Item(checks->Count());
        extra->setIsRequired(false);
        checks->Delete(extra);
    }
}

// Entries are checked before anything is written, so a rejected one leaves m_settings as it was.
// On false the callers keep the window open and go no further.
bool frmCurrency::Store() {
    if (!EntriesValid()) return false;
    return LibraryErrors::Run([this] {
        ApplyRows(*m_settings);
        m_settings->Details()->setComments(StoredComments(txtComments->toPlainText()));
        m_settings->Save();
    });
}

void frmCurrency::cmdSave_Click() {
    if (Store()) accept();
}

// The report is built from the pilot and not from the grid, so the entries are saved first, and
// nothing is printed if that fails. A later Cancel does not take this save back.
void frmCurrency::cmdPrint_Click() {
    if (!Store()) return;
    LibraryErrors::Run([this] { MPrint::PrintCurrencyChecksReport(m_pilot, m_workingDate, this); });
}

void frmCurrency::cmdCopyChecks_Click() {
    if (grdCurrency->IsEditing()) grdCurrency->CommitEdit();
    LibraryErrors::Run([this] {
        // A settings object of its own: the crew member's own stay as they are until the window is saved.
        const auto settings = m_pilot->Settings();
        // The rows are laid over these settings, so the copy window is given what the grid shows
        // now, saved or not.
        ApplyRows(*settings);
        CopySettingsWindow::Current().Show(this, settings, true);
    });
}

}  // namespace kyt
