/*
 * Shows the aircraft register as an editable grid and writes the rows back when the window closes
 * with OK or its close box. The constructor builds the controls and columns and fills the rows;
 * each row's tag carries the aircraft's ID, which later links the row to its aircraft again.
 * SaveAndClose commits an open edit, runs CheckRows over the cell texts and only then lets
 * SaveRows change the register. Deleting a stored aircraft skips this path and acts on the
 * register directly. The add-only flag narrows what can be edited and checked, and makes the
 * window report its result through NewAircraft.
 */
#include "kyt/setup/frmAircraft.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "kyt/app/MKyt.h"
#include "kyt/toolkit/AnchoredControl.h"
#include "kyt/toolkit/ChoiceLists.h"
#include "kyt/toolkit/GridColumnHeaders.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/WindowLook.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/core/EnumMatrix.h"
#include "kytdb/data/Aircraft.h"
#include "kytdb/data/AircraftSet.h"
#include "platform/grid/KytGrid.h"

namespace kyt {
namespace {

using platform::GridEditorKind;

// Grid columns count from 1, and the numbers follow the order in which BuildColumns adds the
// headers. Loops from kType to kEngines and the step to the next cell after an edit rely on the
// values being consecutive.
enum Column : int { kType = 1, kRegistration = 2, kEngineType = 3, kEngines = 4 };
constexpr int kTextLength = 20;
// The least width of the two engine columns, but the greatest starting width of the type and
// registration columns.
constexpr int kColumnWidth = 85;
constexpr int kMinimumWidth = 60;
constexpr int kCellPadding = 12;
// The frame and the vertical scroll bar.
constexpr int kScrollBarRoom = 22;

const QString kTitle = QStringLiteral("Aircraft");

std::shared_ptr<kytdb::AircraftSet> Register() {
    return MKyt::GetDatabase().Aircraft();
}

QPushButton* NewButton(QWidget* parent, const QString& text, const char* name, const Twips::Rect& place) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    Twips::SetGeometry(*button, place);
    return button;
}

// Outer blanks and case don't count, so " d-abcd" and "D-ABCD" are the same registration. CheckRow
// uses this for types as well.
bool SameText(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// A registration no aircraft has, for an aircraft that gives its own up to another within one save.
QString UnusedRegistration(int16_t id) {
    // Aircraft 12 gets "~12", or "~~12" if that is taken; a further "~" goes in front until the
    // register doesn't know the text.
    QString registration = QStringLiteral("~") + QString::number(id);
    while (Register()->Exists(registration)) registration.prepend(u'~');
    return registration;
}

}  // namespace

frmAircraft::frmAircraft(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint) {
    setObjectName(QStringLiteral("frmAircraft"));
    setWindowTitle(kTitle);
    setFont(WindowLook::ProgramFont(8));
    Twips::SetWindowSize(*this, 5640, 6045);
    BuildControls();
    BuildColumns();
    // The anchor takes the controls by pointer, so BuildControls has to run before this.
    m_anchor.Initialize(this);
    m_anchor.AddControl(grdAircraft, kytAnchorLeft | kytAnchorTop | kytAnchorRight | kytAnchorBottom);
    m_anchor.AddControl(cmdAdd, kytAnchorBottom);
    m_anchor.AddControl(cmdDelete, kytAnchorBottom);
    m_anchor.AddControl(cmdOK, kytAnchorRight | kytAnchorBottom);
    m_anchor.AddControl(cmdCancel, kytAnchorRight | kytAnchorBottom);
    const QString app = QString::fromLatin1(SettingsKeys::kAppName);
    m_formRestore.Initialize(this, app, true, QString(), true);
    // The headers are wrapped only after BuildColumns has added them, so that the restore has
    // columns to work on.
    m_columns = new GridColumnHeaders(grdAircraft);
    m_headersRestore.Initialize(m_columns, app, QString());
    FillRows();
    grdAircraft->setCurrentCell(1, kType);
}

frmAircraft::~frmAircraft() = default;

void frmAircraft::BuildControls() {
    grdAircraft = new platform::KytGrid(this);
    grdAircraft->setObjectName(QStringLiteral("grdAircraft"));
    Twips::SetGeometry(*grdAircraft, {120, 60, 5415, 5415});
    cmdAdd = NewButton(this, QStringLiteral("&Add"), "cmdAdd", {120, 5580, 1035, 375});
    cmdDelete = NewButton(this, QStringLiteral("Delete"), "cmdDelete", {1260, 5580, 1095, 375});
    cmdOK = NewButton(this, QStringLiteral("&OK"), "cmdOK", {3360, 5580, 1035, 375});
    cmdCancel = NewButton(this, QStringLiteral("Cancel"), "cmdCancel", {4500, 5580, 1095, 375});
    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuAddAircraft = mnuPopup->addAction(QStringLiteral("Add Aircraft"));
    mnuAddAircraft->setObjectName(QStringLiteral("mnuAddAircraft"));
    mnuDeleteAircraft = mnuPopup->addAction(QStringLiteral("Delete Aircraft"));
    mnuDeleteAircraft->setObjectName(QStringLiteral("mnuDeleteAircraft"));

    connect(cmdAdd, &QPushButton::clicked, this, [this] { Add(); });
    connect(mnuAddAircraft, &QAction::triggered, this, [this] { Add(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { Delete(); });
    connect(mnuDeleteAircraft, &QAction::triggered, this, [this] { Delete(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { SaveAndClose(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    // After an accepted edit the current cell moves one column to the right: from 2 to 3, while
    // from 4 the minimum of 5 and 4 keeps it in the last column. A cancelled edit leaves the
    // current cell alone.
    connect(grdAircraft, &platform::KytGrid::editEnding, this, [this](platform::GridEditEnding* edit) {
        if (!edit->cancel) grdAircraft->setCurrentCell(edit->row, std::min<int>(edit->column + 1, kEngines));
    });
    connect(grdAircraft, &platform::KytGrid::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint& position) {
                if (button != Qt::RightButton) return;
                // Delete is offered only when the click hit a cell, and not in add-only mode. It
                // is set at each right click because the answer depends on the position.
                mnuDeleteAircraft->setEnabled(!m_addOnly && grdAircraft->CellAt(position, nullptr, nullptr));
                mnuPopup->popup(grdAircraft->mapToGlobal(position));
            });
}

// The two engine columns take the room their longest choice needs at the font in use; the type and the
// registration share what is left of the grid's width.
void frmAircraft::BuildColumns() {
    const QFontMetrics metrics(grdAircraft->font());
    const auto fit = [&metrics](const kytdb::EnumMatrix& choices) {
        // Starting from kColumnWidth keeps a column of short choices from becoming narrower than
        // that.
        int width = kColumnWidth;
        for (const QString& text : choices.Enumerator())
            width = std::max(width, metrics.horizontalAdvance(text) + kCellPadding);
        return width;
    };
    const int engineType = fit(ChoiceLists::EngineTypes());
    const int engines = fit(ChoiceLists::EngineConfigurations());
    // With a grid 361 wide and engine columns of 120 and 85, 361 - 22 - 120 - 85 leaves 134, so
    // each of the two gets 67. Engine columns of 150 and 100 would leave 44 each, which is raised
    // to 60. The calls below cap a larger share at 85.
    const int shared = std::max(kMinimumWidth, (grdAircraft->width() - kScrollBarRoom - engineType - engines) / 2);
    grdAircraft->AddHeader(QStringLiteral("Type"), std::min(shared, kColumnWidth), platform::GridAlignment::Left);
    grdAircraft->AddHeader(QStringLiteral("Registration"), std::min(shared, kColumnWidth),
                           platform::GridAlignment::Left);
    grdAircraft->AddHeader(QStringLiteral("Engine Type"), engineType, platform::GridAlignment::Left);
    grdAircraft->AddHeader(QStringLiteral("Engines"), engines, platform::GridAlignment::Left);
}

// Rows are appended to those already there, so a refill has to clear the grid first, as Delete
// does. The register's items count from 1.
void frmAircraft::FillRows() {
    const auto aircraft = Register();
    const int16_t count = aircraft->Count();
    for (int16_t i = 1; i <= count; ++i) AddAircraftRow(*aircraft->Item(i));
}

// A row for the aircraft; its tag is the aircraft's identity, empty for one not in the register.
int frmAircraft::AddAircraftRow(const kytdb::Aircraft& aircraft) {
    const auto& engineTypes = ChoiceLists::EngineTypes();
    const auto& configurations = ChoiceLists::EngineConfigurations();
    // An engine type the list does not know shows, and is saved, as a turbine.
    const int16_t engineType = engineTypes.Exists(int16_t(aircraft.EngineType())) ? int16_t(aircraft.EngineType())
                                                                                  : int16_t(kytdb::kytTurbineEngine);
    const int row = grdAircraft->AddRow();
    grdAircraft->setRowTag(row, aircraft.ID() != 0 ? QString::number(aircraft.ID()) : QString());
    grdAircraft->setCellEditor(row, kType, GridEditorKind::Text, kTextLength);
    grdAircraft->setCellText(row, kType, aircraft.TheType());
    grdAircraft->setCellEditor(row, kRegistration, GridEditorKind::Text, kTextLength);
    grdAircraft->setCellText(row, kRegistration, aircraft.Registration());
    grdAircraft->setCellEditor(row, kEngineType, GridEditorKind::List);
    grdAircraft->setCellList(row, kEngineType, engineTypes.Enumerator());
    // The cell holds the description of the choice, not its number; SaveRows turns the text back
    // with EnumValue, so both must use the same choice list.
    grdAircraft->setCellText(row, kEngineType, engineTypes.Description(engineType));
    grdAircraft->setCellEditor(row, kEngines, GridEditorKind::List);
    grdAircraft->setCellList(row, kEngines, configurations.Enumerator());
    grdAircraft->setCellText(row, kEngines, configurations.Description(int16_t(aircraft.Engines())));
    return row;
}

bool frmAircraft::IsNewRow(int row) const {
    return grdAircraft->RowTag(row).isEmpty();
}

// The existing rows are locked before the new one is added, so the loop leaves the new row open
// for editing. The flag set first also makes Add and Delete return at once if they are called
// directly, whatever the state of their buttons and menu entries.
void frmAircraft::AddNewAircraft(const QString& strRegistration) {
    m_addOnly = true;
    cmdAdd->hide();
    cmdDelete->hide();
    mnuAddAircraft->setEnabled(false);
    mnuDeleteAircraft->setEnabled(false);
    for (int row = 1; row <= grdAircraft->RowCount(); ++row) {
        for (int column = kType; column <= kEngines; ++column) grdAircraft->setCellLocked(row, column, true);
    }
    // A default aircraft provides the starting values of the row; the caller's registration then
    // replaces its text.
    const int row = AddAircraftRow(kytdb::Aircraft());
    grdAircraft->setCellText(row, kRegistration, strRegistration);
    grdAircraft->setCurrentCell(row, kType);
}

void frmAircraft::Add() {
    if (m_addOnly) return;
    const int row = AddAircraftRow(kytdb::Aircraft());
    grdAircraft->setCurrentCell(row, kType);
    grdAircraft->setFocus();
}

// Looks the aircraft up by the ID in the row's tag rather than by the registration cell, which the
// user may have changed. Gives null when the register holds no aircraft with that ID.
std::shared_ptr<kytdb::Aircraft> frmAircraft::RowAircraft(int row) const {
    const int16_t id = grdAircraft->RowTag(row).toShort();
    const auto aircraft = Register();
    const int16_t count = aircraft->Count();
    for (int16_t i = 1; i <= count; ++i) {
        auto found = aircraft->Item(i);
        if (found->ID() == id) return found;
    }
    return nullptr;
}

void frmAircraft::Delete() {
    if (m_addOnly) return;
    const int row = grdAircraft->CurrentRow();
    if (row == platform::kNoCell) {
        Prompts().MsgBox(QStringLiteral("Please select an aircraft to delete"), kytInformation, kTitle);
        return;
    }
    // A new row stands for nothing stored, so it goes without a question or a call to the
    // register.
    if (IsNewRow(row)) {
        grdAircraft->RemoveRow(row);
        return;
    }
    const auto aircraft = RowAircraft(row);
    const QString registration = grdAircraft->CellText(row, kRegistration);
    if (aircraft && !aircraft->IsDeletable()) {
        // One refusal has two explanations: with a single aircraft in the register the text names
        // the minimum of one, otherwise it names the use in the logbook.
        const QString text =
            Register()->Count() == 1
                ? QStringLiteral("There must be at least 1 aircraft available in the aircraft list")
                : QStringLiteral("The selected aircraft '") + registration +
                      QStringLiteral("' can not be deleted because it has been referenced in the logbook.");
        Prompts().MsgBox(text, kytCritical, kTitle);
        grdAircraft->setFocus();
        return;
    }
    // The second button is the default, so pressing Enter at once doesn't confirm the deletion.
    if (Prompts().MsgBox(QStringLiteral("Are you sure you want to delete the aircraft '") + registration + u'\'',
                         kytYesNo | kytQuestion | kytDefaultButton2, kTitle) != kytYes)
        return;
    // The aircraft is null if the register no longer holds the row's ID; then there is nothing to
    // delete and the refill below just drops the row.
    if (aircraft) Register()->Delete(aircraft);
    grdAircraft->ClearRows();
    FillRows();
}

// Returns false in every case, so that CheckRow can report a problem, move to the cell at fault
// and fail in one statement.
bool frmAircraft::Refuse(const QString& text, int row, int column) {
    Prompts().MsgBox(text, kytInformation, kTitle);
    grdAircraft->setCurrentCell(row, column);
    grdAircraft->setFocus();
    return false;
}

// Checks run from the row alone to its relation with other rows, and the first failure ends them,
// so the user sees one message at a time. Type and registration are trimmed first; a cell of
// blanks counts as empty.
bool frmAircraft::CheckRow(int row) {
    const QString type = grdAircraft->CellText(row, kType).trimmed();
    const QString registration = grdAircraft->CellText(row, kRegistration).trimmed();
    if (type.isEmpty()) return Refuse(QStringLiteral("The aircraft type is invalid, please try again."), row, kType);
    if (registration.isEmpty())
        return Refuse(QStringLiteral("The aircraft registration number is invalid, please try again."), row,
                      kRegistration);
    // Only a new row is held against the register, since an existing row would find its own
    // registration there. Clashes among the rows shown are caught by the next loop.
    if (IsNewRow(row) && Register()->Exists(registration))
        return Refuse(QStringLiteral("The aircraft with the entered registration number already exists, please try "
                                     "again"),
                      row, kRegistration);
    for (int other = 1; other <= grdAircraft->RowCount(); ++other) {
        if (other != row && SameText(grdAircraft->CellText(other, kRegistration), registration))
            return Refuse(QStringLiteral("Duplicate registration number entered, please try again."), row,
                          kRegistration);
    }
    // All rows of one type must agree on engine type and engines. If one of two "C172" rows is
    // given other engines, the row checked first is refused, with the current cell put on its
    // engines. The row itself is passed over, as are rows of other types.
    for (int other = 1; other <= grdAircraft->RowCount(); ++other) {
        if (other == row || !SameText(grdAircraft->CellText(other, kType), type)) continue;
        if (grdAircraft->CellText(other, kEngineType) != grdAircraft->CellText(row, kEngineType) ||
            grdAircraft->CellText(other, kEngines) != grdAircraft->CellText(row, kEngines))
            return Refuse(QStringLiteral("Aircraft type '") + type +
                              QStringLiteral("' has different engine configuration, please try again."),
                          row, kEngines);
    }
    return true;
}

// Every row in grid order; in add-only mode only the rows added, since the older ones cannot be changed here.
bool frmAircraft::CheckRows() {
    for (int row = 1; row <= grdAircraft->RowCount(); ++row) {
        if (m_addOnly && !IsNewRow(row)) continue;
        if (!CheckRow(row)) return false;
    }
    return true;
}

// Saves every row into the aircraft it stands for. An aircraft whose new registration another still holds waits
// until that one has moved on; where rows exchanged registrations, one of them first takes a registration nobody
// has. Returns the aircraft saved from the last new row.
std::shared_ptr<kytdb::Aircraft> frmAircraft::SaveRows() {
    // The first loop copies the cells of all rows into aircraft objects without saving; the second
    // saves them in an order the registrations allow. Collecting them all first is what lets the
    // second loop see which of them wait for each other.
    const auto& engineTypes = ChoiceLists::EngineTypes();
    const auto& configurations = ChoiceLists::EngineConfigurations();
    std::vector<std::shared_ptr<kytdb::Aircraft>> pending;
    std::shared_ptr<kytdb::Aircraft> added;
    for (int row = 1; row <= grdAircraft->RowCount(); ++row) {
        auto aircraft = IsNewRow(row) ? nullptr : RowAircraft(row);
        // A row whose ID the register no longer holds is saved as a new aircraft, but only rows
        // with an empty tag set the returned one.
        if (!aircraft) aircraft = std::make_shared<kytdb::Aircraft>();
        if (IsNewRow(row)) added = aircraft;
        aircraft->setTheType(grdAircraft->CellText(row, kType));
        aircraft->setRegistration(grdAircraft->CellText(row, kRegistration));
        aircraft->setEngineType(
            static_cast<kytdb::EngineTypeEnum>(engineTypes.EnumValue(grdAircraft->CellText(row, kEngineType))));
        aircraft->setEngines(static_cast<kytdb::EngineConfigurationEnum>(
            configurations.EnumValue(grdAircraft->CellText(row, kEngines))));
        pending.push_back(std::move(aircraft));
    }
    // Asks the register again at each call, because every save can free a registration. An
    // aircraft that keeps its own registration isn't blocked by itself, since the IDs match.
    const auto heldByAnother = [](const kytdb::Aircraft& aircraft) {
        const auto aircraftSet = Register();
        return aircraftSet->Exists(aircraft.Registration()) &&
               aircraftSet->Item(aircraft.Registration())->ID() != aircraft.ID();
    };
    while (!pending.empty()) {
        // If aircraft 1 goes from X to Y and aircraft 2 from Y to Z, aircraft 1 is blocked while 2
        // holds Y. Aircraft 2 is saved first, and the next round finds Y free for aircraft 1.
        auto free = std::find_if(pending.begin(), pending.end(), [&](const auto& a) { return !heldByAnother(*a); });
        if (free != pending.end()) {
            (*free)->Save();
            // The search starts over after the erase, which invalidates the iterator and may
            // follow a save that unblocked an earlier entry.
            pending.erase(free);
            continue;
        }
        // Reached only when every pending aircraft is blocked. One that is already stored is
        // needed here, because only such an aircraft can hold a registration and give it up.
        auto stored = std::find_if(pending.begin(), pending.end(), [](const auto& a) { return a->ID() != 0; });
        if (stored == pending.end()) {
            // Nothing here holds the registration: the register refuses it as it stands.
            pending.front()->Save();
            pending.erase(pending.begin());
            continue;
        }
        // If aircraft 1 and 2 swap X and Y, a copy of aircraft 1 is saved as "~1", which frees X.
        // Aircraft 2 then takes X, and aircraft 1 can take Y. Working on a copy keeps the wanted
        // registration in the pending object, which stays in the list for its final save.
        kytdb::Aircraft aside = **stored;
        aside.setRegistration(UnusedRegistration(aside.ID()));
        aside.Save();
    }
    return added;
}

bool frmAircraft::SaveAndClose() {
    // A text still being typed isn't in its cell yet, so it is committed before the checks read
    // the cells.
    if (grdAircraft->IsEditing()) grdAircraft->CommitEdit();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool passed = CheckRows();
    std::shared_ptr<kytdb::Aircraft> added;
    try {
        if (passed) added = SaveRows();
    } catch (...) {
        // An error from a save goes on to the caller, but the wait cursor must be taken off first
        // or it would stay for the whole application. The window isn't closed in that case, as
        // accept is never reached.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    if (!passed) return false;
    if (m_addOnly) emit NewAircraft(added);
    // Set before accept, so that a close event arriving from now on is let through instead of
    // starting another save.
    m_closing = true;
    accept();
    return true;
}

// Cancel ends here, as does Esc through QDialog. In add-only mode the listener gets a null
// aircraft, so it hears of the outcome either way.
void frmAircraft::reject() {
    if (m_addOnly) emit NewAircraft(nullptr);
    m_closing = true;
    QDialog::reject();
}

void frmAircraft::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    grdAircraft->setFocus();
}

// The close box closes as OK does, with the checks and the save.
void frmAircraft::closeEvent(QCloseEvent* event) {
    if (m_closing) {
        event->accept();
        return;
    }
    // The event is refused first, because a failed check must leave the window open; when the save
    // succeeds, accept closes it instead.
    event->ignore();
    SaveAndClose();
}

}  // namespace kyt
