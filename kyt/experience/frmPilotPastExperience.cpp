/*
 * Edits a crew member's starting hours as at a reference date, either in one brought-forward row
 * or in one row per aircraft type above a totals row. Load picks the mode and fills the grid, and
 * switching the mode fills it afresh. Typed figures live only in the cells until the window
 * closes: done calls Store, which checks the rows and writes them, unless the Cancel button was
 * used. Each row's tag holds the name its aircraft type is stored under and is empty for a new
 * one; renaming, deleting, checking and storing all go by it.
 */
#include "kyt/experience/frmPilotPastExperience.h"

#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include "kyt/app/ExperienceText.h"
#include "kyt/app/LibraryErrors.h"
#include "kyt/app/MKyt.h"
#include "kyt/experience/ExperienceGrid.h"
#include "kyt/toolkit/AnchoredControl.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/FittingDateEdit.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/toolkit/TextNumber.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kyt/toolkit/WindowLook.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/Windows1252.h"
#include "kytdb/data/PilotAircraftTypeSet.h"
#include "kytdb/records/Constants.h"
#include "kytdb/settings/PilotSettings.h"
#include "platform/grid/KytGrid.h"

namespace kyt {
namespace {

using platform::GridAlignment;
using platform::GridEditorKind;
using Twips::Place;

constexpr int32_t kAnchorAll = kytAnchorLeft | kytAnchorTop | kytAnchorRight | kytAnchorBottom;
constexpr int32_t kAnchorBottomRight = kytAnchorRight | kytAnchorBottom;
// The window's designed size in twips, also its smallest.
constexpr int32_t kDesignWidth = 9930;
constexpr int32_t kDesignHeight = 6690;
// The tab pages' designed size.
constexpr int32_t kPageWidth = 9630;
constexpr int32_t kPageHeight = 5430;
const QString kTotals = QStringLiteral("Totals:");

QString Title() {
    return QString::fromLatin1(frmPilotPastExperience::kTitle);
}

// What an hour cell holds: the number its text begins with, 0 when none.
float CellHours(const QString& text) {
    return static_cast<float>(TextNumber::Leading(text));
}

}  // namespace

// The signals are connected last, so that setting up the controls cannot run a handler that needs
// the crew member, which only Load supplies.
frmPilotPastExperience::frmPilotPastExperience(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmPilotPastExperience"));
    setFont(WindowLook::ProgramFont(8.4));
    Twips::SetWindowSize(*this, kDesignWidth, kDesignHeight);
    BuildControls();
    AnchorControls();
    m_sizeRestrictor.Initialize(this);
    ConnectCommands();
}

frmPilotPastExperience::~frmPilotPastExperience() = default;

void frmPilotPastExperience::BuildControls() {
    tabMain = Place(new QTabWidget(this), "tabMain", {120, 120, kDesignWidth - 240, 5850});
    auto* pastExperience = new QWidget;
    auto* importDetails = new QWidget;
    tabMain->addTab(pastExperience, QStringLiteral("Past Experience"));
    tabMain->addTab(importDetails, QStringLiteral("Previous Version Import Details"));
    // The pages take their size from the tab control only once it is laid out; their controls are placed in the
    // pages' designed size.
    Twips::SetGeometry(*pastExperience, {0, 0, kPageWidth, kPageHeight});
    Twips::SetGeometry(*importDetails, {0, 0, kPageWidth, kPageHeight});
    BuildPastExperienceTab(pastExperience);
    BuildImportDetailsTab(importDetails);
    // Both buttons are placed from the right edge: OK covers 7260 to 8475 and Cancel 8595 to 9810,
    // which leaves 120 between them and 120 to the edge.
    cmdOK = Place(new QPushButton(QStringLiteral("OK"), this), "cmdOK", {kDesignWidth - 2670, 6120, 1215, 375});
    cmdCancel =
        Place(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel", {kDesignWidth - 1335, 6120, 1215, 375});
    // Keeps Enter from closing the window through OK while the user is still typing in the grid.
    for (QPushButton* button : {cmdOK, cmdCancel}) button->setAutoDefault(false);
    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuAddAircraftType = mnuPopup->addAction(QStringLiteral("Add Aircraft Type"));
    mnuAddAircraftType->setObjectName(QStringLiteral("mnuAddAircraftType"));
    mnuDeleteAircraftType = mnuPopup->addAction(QStringLiteral("Delete Aircraft Type"));
    mnuDeleteAircraftType->setObjectName(QStringLiteral("mnuDeleteAircraftType"));
}

void frmPilotPastExperience::BuildPastExperienceTab(QWidget* page) {
    // Both options have the page as their parent, which makes Qt treat them as one exclusive pair:
    // checking one unchecks the other.
    optTotalHours = Place(new QRadioButton(QStringLiteral("Total Hours - Brought Forward"), page), "optTotalHours",
                          {240, 180, 4500, 285});
    optAircraftTypeTotalHours =
        Place(new QRadioButton(QStringLiteral("Aircraft Type Total Hours - Brought Forward"), page),
              "optAircraftTypeTotalHours", {240, 480, 4500, 285});
    lblReferenceDate = Place(new QLabel(QStringLiteral("Reference Date:"), page), "lblReferenceDate",
                             {kPageWidth - 3360, 210, 1500, 285});
    lblReferenceDate->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
    dtpReferenceDate = Place(new FittingDateEdit(page), "dtpReferenceDate", {kPageWidth - 1800, 180, 1560, 315});
    dtpReferenceDate->setCalendarPopup(true);
    dtpReferenceDate->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    // The mark _reference_date is a placeholder; UpdateStartingHoursCaption puts the chosen date
    // in its place, so the two spellings must agree.
    lblStartingHours =
        Place(new QLabel(QStringLiteral("Starting Hours: (The hours completed at the end of _reference_date)"), page),
              "lblStartingHours", {kPageWidth - 6240, 810, 6000, 285});
    lblStartingHours->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
    grdStartingHours = Place(new platform::KytGrid(page), "grdStartingHours", {240, 1170, kPageWidth - 480, 3630});
    cmdAddAircraftType =
        Place(new QPushButton(QStringLiteral("Add"), page), "cmdAddAircraftType", {240, 4920, 1215, 375});
    cmdDeleteAircraftType =
        Place(new QPushButton(QStringLiteral("Delete"), page), "cmdDeleteAircraftType", {1560, 4920, 1215, 375});
    for (QPushButton* button : {cmdAddAircraftType, cmdDeleteAircraftType}) button->setAutoDefault(false);
}

void frmPilotPastExperience::BuildImportDetailsTab(QWidget* page) {
    lblImportDetailsDescription = Place(
        new QLabel(QStringLiteral("Below are the details imported from the non logbook version of KYT. Use the "
                                  "information below or your logbook records to fill out the starting hours in the "
                                  "'Past Experience' tab. This information is used to generate the Summary of "
                                  "Experience report."),
                   page),
        "lblImportDetailsDescription", {240, 180, kPageWidth - 480, 960});
    lblImportDetailsDescription->setWordWrap(true);
    txtImportDetails = Place(new QPlainTextEdit(page), "txtImportDetails", {240, 1230, kPageWidth - 480, 4050});
    // For reading only: Store takes nothing from this text.
    txtImportDetails->setReadOnly(true);
    txtImportDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// One anchor object looks after the window's own controls and those inside the tab pages. The grid
// and the import text grow with the space they are given, the buttons follow the bottom edge and
// the date controls the right edge.
void frmPilotPastExperience::AnchorControls() {
    m_anchor.Initialize(this);
    for (QWidget* control : std::initializer_list<QWidget*>{tabMain, grdStartingHours, txtImportDetails})
        m_anchor.AddControl(control, kAnchorAll);
    m_anchor.AddControl(cmdOK, kAnchorBottomRight);
    m_anchor.AddControl(cmdCancel, kAnchorBottomRight);
    m_anchor.AddControl(cmdAddAircraftType, kytAnchorBottom);
    m_anchor.AddControl(cmdDeleteAircraftType, kytAnchorBottom);
    for (QWidget* control : std::initializer_list<QWidget*>{dtpReferenceDate, lblReferenceDate, lblStartingHours})
        m_anchor.AddControl(control, kytAnchorRight);
}

void frmPilotPastExperience::ConnectCommands() {
    // A change of option makes both buttons emit toggled, one with false and one with true. Acting
    // on true alone fills the grid once, when the new option is already the checked one.
    connect(optTotalHours, &QRadioButton::toggled, this, [this](bool on) {
        if (on) SetMode(false);
    });
    connect(optAircraftTypeTotalHours, &QRadioButton::toggled, this, [this](bool on) {
        if (on) SetMode(true);
    });
    // The buttons and the popup entries share their handlers, so the checks made there hold for
    // both routes.
    connect(cmdAddAircraftType, &QPushButton::clicked, this, &frmPilotPastExperience::cmdAddAircraftType_Click);
    connect(mnuAddAircraftType, &QAction::triggered, this, &frmPilotPastExperience::cmdAddAircraftType_Click);
    connect(cmdDeleteAircraftType, &QPushButton::clicked, this, &frmPilotPastExperience::cmdDeleteAircraftType_Click);
    connect(mnuDeleteAircraftType, &QAction::triggered, this, &frmPilotPastExperience::cmdDeleteAircraftType_Click);
    connect(dtpReferenceDate, &QDateEdit::dateChanged, this, [this] { UpdateStartingHoursCaption(); });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        // Must be set before reject, which runs done at once. Escape and the title bar's close
        // button also go through reject but leave the flag unset, so closing that way stores the
        // hours.
        m_cancel = true;
        reject();
    });
    connect(grdStartingHours, &platform::KytGrid::editStarting, this,
            &frmPilotPastExperience::grdStartingHours_EditStarting);
    connect(grdStartingHours, &platform::KytGrid::editEnding, this,
            &frmPilotPastExperience::grdStartingHours_EditEnding);
    connect(grdStartingHours, &platform::KytGrid::cellTextChanged, this, [this] {
        // In the other mode the single row holds the brought-forward hours. ComputeTotals takes
        // the last row for the totals, so it would add up no rows and write 0.0 over those hours.
        if (PerAircraftType()) ComputeTotals();
    });
    connect(grdStartingHours, &platform::KytGrid::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint& position) {
                grdStartingHours_MouseDown(button, position);
            });
}

// The crew member is kept first, because the settings, the grid and the import text are all read
// from it. The option is set before the grid is filled, because FillGrid asks PerAircraftType
// which rows to build.
bool frmPilotPastExperience::Load(std::shared_ptr<kytdb::Pilot> pilot, double workDate) {
    m_pilot = std::move(pilot);
    return LibraryErrors::Run([&] {
        const QString app = QString::fromLatin1(SettingsKeys::kAppName);
        m_formRestore.Initialize(this, app, true, m_pilot->Name(), true);
        setWindowTitle(QStringLiteral("Past Experience - ") + m_pilot->Name());
        const auto settings = m_pilot->Settings();
        {
            // The grid is filled once below, not by the option's own signal.
            const QSignalBlocker quiet(optTotalHours);
            const QSignalBlocker alsoQuiet(optAircraftTypeTotalHours);
            // Only the single-sum setting selects the first option; any other value counts as per
            // aircraft type.
            const bool perType =
                settings->PastExperienceHoursTotalling() != kytdb::dbPastExperienceTotalsBroughtForward;
            (perType ? optAircraftTypeTotalHours : optTotalHours)->setChecked(true);
        }
        SetMode(PerAircraftType());
        const double reference = settings->PastExperienceReferenceDate();
        // A stored reference date of 0.0 means that there is none, and the work date is offered
        // instead.
        dtpReferenceDate->setDate(kytdb::OleDate::ToDate(reference != 0.0 ? reference : workDate));
        // Qt does not emit dateChanged when the new date equals the one already shown, so the
        // caption is set here in any case.
        UpdateStartingHoursCaption();
        txtImportDetails->setPlainText(ExperienceText::PastExperienceText(*m_pilot, workDate));
    });
}

// The checked option is the only record of the mode inside the window; the crew member's setting
// changes only in Store.
bool frmPilotPastExperience::PerAircraftType() const {
    return optAircraftTypeTotalHours->isChecked();
}

// The brought-forward mode has exactly one row, so there is nothing to add or delete in it.
void frmPilotPastExperience::SetMode(bool perAircraftType) {
    cmdAddAircraftType->setEnabled(perAircraftType);
    cmdDeleteAircraftType->setEnabled(perAircraftType);
    // Hours typed but not stored go; deletions already made stay made.
    LibraryErrors::Run([this] { FillGrid(); });
}

// Sets up the row layout that the other methods count on. In brought-forward mode there is just
// row 1 and no totals. Otherwise the aircraft types take rows 1 to RowCount() - 1 and the totals
// take the last one: with three types the totals are in row 4.
void frmPilotPastExperience::FillGrid() {
    grdStartingHours->ClearHeaders();
    grdStartingHours->AddHeader(QStringLiteral("Aircraft Type"), 100, GridAlignment::Center);
    ExperienceGrid::AddFigureHeaders(*grdStartingHours, *m_pilot->Settings());
    const auto types = m_pilot->AircraftTypes();
    if (!PerAircraftType()) {
        AddRow(QString::fromLatin1(kBroughtForward), *types->BroughtForward(), false, false, false);
        return;
    }
    const int16_t count = types->Count();
    for (int16_t position = 1; position <= count; ++position) {
        const auto type = types->Item(position);
        AddRow(type->TheType(), *type->PastExperience(), false, true, false);
    }
    // The totals row is added after the sort because it has to stay last: the other methods find
    // it by RowCount().
    grdStartingHours->SortRows(kAircraftType, platform::GridSortOrder::Ascending);
    const int totals = grdStartingHours->AddRow();
    grdStartingHours->setCellText(totals, kAircraftType, kTotals);
    grdStartingHours->setCellBold(totals, kAircraftType, true);
    grdStartingHours->setCellBackColor(totals, kAircraftType, ExperienceGrid::kTotalsColour);
    ComputeTotals();
}

// Puts a row at the end or, with insert, just above the totals. With three types and the totals in
// row 4, the new row becomes 4 and the totals move to 5.
void frmPilotPastExperience::AddRow(const QString& name, const kytdb::PilotFlightHours& hours, bool insert,
                                    bool nameEditable, bool isNew) {
    grdStartingHours->setRedraw(false);
    const int row = insert ? grdStartingHours->InsertRow(grdStartingHours->RowCount()) : grdStartingHours->AddRow();
    // An empty tag marks a row the library does not hold yet: its name may be edited, and Store
    // adds a type for it instead of looking one up.
    grdStartingHours->setRowTag(row, isNew ? QString() : name);
    // Stored aircraft types get a name editor too; grdStartingHours_EditStarting then turns the
    // edit down by the row's tag.
    if (nameEditable) {
        grdStartingHours->setCellEditor(row, kAircraftType, GridEditorKind::Text,
                                        MKyt::GetDatabase().Constants()->AircraftTypeLength());
    }
    grdStartingHours->setCellText(row, kAircraftType, name);
    ExperienceGrid::WriteFigures(*grdStartingHours, row, kFirstFigure, ExperienceFigures::Figures(hours));
    // Command time by day is the one figure that runs to thousands of hours.
    const int seCommandDay = kFirstDayNight + 4;
    const int meCommandDay = seCommandDay + 8;
    for (int column = kFirstFigure; column <= kLastColumn; ++column) {
        const bool wide = column == seCommandDay || column == meCommandDay;
        // Counting the point and one decimal, six characters reach 9999.9 and seven reach 99999.9.
        grdStartingHours->setCellEditor(row, column, GridEditorKind::Text, wide ? 7 : 6);
    }
    grdStartingHours->setRedraw(true);
}

// Adds up the text of the cells column by column, so the totals include hours that are typed but
// not yet stored. The last row receives the sum and is left out of it: 10.5 and 2.0 above it give
// 12.5. This holds only in the mode per aircraft type, and the callers make sure of that.
void frmPilotPastExperience::ComputeTotals() {
    const int totals = grdStartingHours->RowCount();
    // An empty grid has no totals row to write to.
    if (totals < 1) return;
    for (int column = kFirstFigure; column <= kLastColumn; ++column) {
        float sum = 0.0f;
        for (int row = 1; row < totals; ++row) sum += CellHours(grdStartingHours->CellText(row, column));
        grdStartingHours->setCellText(totals, column, DisplayFormat::OneDecimal(sum));
        grdStartingHours->setCellBold(totals, column, true);
        grdStartingHours->setCellAlignment(totals, column, GridAlignment::Right);
        // All the totals are bold, but only those that make up the grand total flying hours are
        // coloured.
        if (column >= kFirstDayNight && column <= kLastDayNight)
            grdStartingHours->setCellBackColor(totals, column, ExperienceGrid::kTotalsColour);
    }
}

void frmPilotPastExperience::UpdateStartingHoursCaption() {
    // The template is taken on the first call, while the label still holds the placeholder. Later
    // the label shows a date, and a replacement in that text would find nothing and leave the old
    // date standing.
    if (m_startingHoursTemplate.isEmpty()) m_startingHoursTemplate = lblStartingHours->text();
    // QString::replace changes the string it is called on, so it works on a copy and the template
    // keeps its placeholder.
    QString caption = m_startingHoursTemplate;
    lblStartingHours->setText(
        caption.replace(QStringLiteral("_reference_date"), DisplayFormat::MediumDate(dtpReferenceDate->date())));
}

// A new row can be renamed as often as needed until Store gives it a tag; from then on its name is
// fixed as well.
void frmPilotPastExperience::grdStartingHours_EditStarting(platform::GridEditStarting* edit) {
    // A stored aircraft type keeps its name: the library finds its record by it.
    if (edit->column == kAircraftType && !grdStartingHours->RowTag(edit->row).isEmpty()) edit->cancel = true;
}

// Tidies a figure before it goes into the cell: "12.5 hrs" becomes 12.5, and text that does not
// begin with a number becomes 0.0. An aircraft type's name passes unchanged and is checked only in
// RowsValid.
void frmPilotPastExperience::grdStartingHours_EditEnding(platform::GridEditEnding* edit) {
    if (edit->column >= kFirstFigure) edit->text = DisplayFormat::OneDecimal(CellHours(edit->text));
    // Moves on to the cell to the right, so that a row can be typed in one go; from the last
    // column there is no move.
    if (edit->column < grdStartingHours->ColumnCount()) grdStartingHours->setCurrentCell(edit->row, edit->column + 1);
}

void frmPilotPastExperience::cmdAddAircraftType_Click() {
    if (!PerAircraftType()) return;
    LibraryErrors::Run([this] {
        // This object only supplies the first figures of the row and is not saved here. Store asks
        // for another one when it writes the row, because the row's tag is empty.
        const auto type = m_pilot->AircraftTypes()->Add();
        AddRow(QString(), *type->PastExperience(), true, true, true);
    });
    ComputeTotals();
    grdStartingHours->ClearSelection();
    // The new row stands just above the totals, hence RowCount() - 1.
    grdStartingHours->setCurrentCell(grdStartingHours->RowCount() - 1, kAircraftType);
    grdStartingHours->setFocus();
}

// Asks first and then goes by the tag. A row that has one is deleted from the library before it
// leaves the grid, and Cancel does not bring it back; a row without one exists only in the grid
// and is simply removed.
void frmPilotPastExperience::cmdDeleteAircraftType_Click() {
    if (!PerAircraftType()) return;
    const int row = grdStartingHours->SelectedRow();
    if (row == platform::kNoCell) {
        Prompts().MsgBox(QStringLiteral("Please select an aircraft type to delete"), kytInformation, Title());
        return;
    }
    // The last row is the totals, which cannot be deleted; the request is ignored without a
    // message.
    if (row == grdStartingHours->RowCount()) return;
    const QString name = grdStartingHours->CellText(row, kAircraftType);
    if (Prompts().MsgBox(QStringLiteral("Are you sure you want to delete '") + name + u'\'', kytYesNo | kytQuestion,
                         Title()) != kytYes)
        return;
    const QString stored = grdStartingHours->RowTag(row);
    if (!stored.isEmpty()) {
        const bool deleted = LibraryErrors::Run([&] {
            const auto types = m_pilot->AircraftTypes();
            types->Delete(types->Item(stored));
        });
        // When the library refuses, the row stays, so the grid goes on showing a type that is
        // still stored.
        if (!deleted) return;
    }
    grdStartingHours->RemoveRow(row);
    ComputeTotals();
}

// The popup offers the same commands as the two buttons, so it appears only in the mode per
// aircraft type. Over the totals row its Delete entry is disabled, in line with the handler, which
// ignores that row.
void frmPilotPastExperience::grdStartingHours_MouseDown(Qt::MouseButton button, const QPoint& position) {
    if (button != Qt::RightButton || !PerAircraftType()) return;
    int row = 0;
    int column = 0;
    if (grdStartingHours->CellAt(position, &row, &column))
        mnuDeleteAircraftType->setEnabled(row != grdStartingHours->RowCount());
    // The menu wants screen coordinates, while the click arrives in those of the grid.
    mnuPopup->popup(grdStartingHours->mapToGlobal(position));
}

// Stops at the first problem, tells the user and leads to the name in question. In brought-forward
// mode last is 0, so the loop does not run and the result is true. It may ask the library, which
// is why Store calls it inside LibraryErrors::Run.
bool frmPilotPastExperience::RowsValid() {
    const int last = PerAircraftType() ? grdStartingHours->RowCount() - 1 : 0;
    for (int row = 1; row <= last; ++row) {
        const QString name = grdStartingHours->CellText(row, kAircraftType).trimmed();
        QString problem;
        if (name.isEmpty() || !kytdb::Windows1252::CanEncode(name)) {
            problem = QStringLiteral("The aircraft type is invalid, please try again.");
        } else if (grdStartingHours->RowTag(row).isEmpty() && m_pilot->AircraftTypes()->Exists(name)) {
            problem = QStringLiteral("The aircraft type exists, please try again");
        } else {
            // Runs on to the totals row, so a type called "totals:" is refused as a duplicate too.
            // Case and outer spaces do not count: "glider" and " Glider " clash.
            for (int other = 1; other <= grdStartingHours->RowCount() && problem.isEmpty(); ++other) {
                if (other != row &&
                    grdStartingHours->CellText(other, kAircraftType).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                    problem = QStringLiteral("Duplicate aircraft type entered, please try again.");
            }
        }
        if (problem.isEmpty()) continue;
        Prompts().MsgBox(problem, kytInformation, Title());
        // The user may be on the import tab, where the cell to correct is out of sight.
        tabMain->setCurrentIndex(0);
        grdStartingHours->ClearSelection();
        grdStartingHours->setCurrentCell(row, kAircraftType);
        grdStartingHours->setFocus();
        return false;
    }
    return true;
}

// The reverse of WriteFigures: figure 0 is read from column kFirstFigure, figure 1 from the next,
// and so on. Both sides must keep the same order, or hours would be stored under another heading.
std::shared_ptr<kytdb::PilotFlightHours> frmPilotPastExperience::RowHours(int row) const {
    ExperienceFigures::Line figures{};
    for (int position = 0; position < ExperienceFigures::kCount; ++position)
        figures[position] = CellHours(grdStartingHours->CellText(row, kFirstFigure + position));
    return ExperienceFigures::Hours(figures);
}

// The check of all rows comes first, so a bad name stops the work before anything is saved. The
// settings are then saved ahead of the hours, and this method does not take back earlier saves
// when a later one fails; false leaves the window open for another try.
bool frmPilotPastExperience::Store() {
    // Text in an open editor has not reached its cell yet and would be missing from both the check
    // and the save.
    if (grdStartingHours->IsEditing()) grdStartingHours->CommitEdit();
    bool valid = false;
    // Two things can go wrong here: the library may fail during the check, or the check may find a
    // bad row. Both have to stop the save.
    if (!LibraryErrors::Run([&] { valid = RowsValid(); }) || !valid) return false;
    return LibraryErrors::Run([this] {
        const bool perType = PerAircraftType();
        const auto settings = m_pilot->Settings();
        settings->setPastExperienceReferenceDate(kytdb::OleDate::FromDate(dtpReferenceDate->date()));
        settings->setPastExperienceHoursTotalling(perType ? kytdb::dbPastExperienceAircraftTypeTotalsBroughtForward
                                                          : kytdb::dbPastExperienceTotalsBroughtForward);
        settings->Save();
        const auto types = m_pilot->AircraftTypes();
        // In this mode row 1 is the only one, and the past hours of the separate aircraft types
        // are left as they are. The return below leaves just the lambda.
        if (!perType) {
            types->setBroughtForward(RowHours(1));
            types->Save();
            return;
        }
        // Ends before the last row, which holds the totals and no aircraft type.
        for (int row = 1; row < grdStartingHours->RowCount(); ++row) {
            const QString stored = grdStartingHours->RowTag(row);
            const auto type = stored.isEmpty() ? types->Add() : types->Item(stored);
            type->setTheType(grdStartingHours->CellText(row, kAircraftType));
            type->setPastExperience(RowHours(row));
            type->Save();
            // Stored now: a second attempt after a later row failed must not add it again.
            grdStartingHours->setRowTag(row, type->TheType());
        }
    });
}

// QDialog's accept and reject both end here. Returning without calling the base class keeps the
// window open, so hours that could not be stored stay in the grid.
void frmPilotPastExperience::done(int result) {
    if (!m_cancel && !Store()) return;
    QDialog::done(result);
}

}  // namespace kyt
