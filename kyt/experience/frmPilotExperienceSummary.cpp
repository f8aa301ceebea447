/*
 * Shows a crew member's flying hours per aircraft type as at a date, in a grid with a totals row
 * and two grand figures below it. The constructor only lays out empty controls; Load must follow,
 * since the headers, the rows, the remark edits and printing all work from the crew member it is
 * given. Load builds the headers, restores the saved layout and then fills the rows, whose cells
 * are addressed by column numbers that depend on the order of the headers. After that, the grid's
 * edit event writes a changed remark straight back to the library.
 */
#include "kyt/experience/frmPilotExperienceSummary.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "kyt/app/ExperienceSummaryPrinter.h"
#include "kyt/app/LibraryErrors.h"
#include "kyt/app/MKyt.h"
#include "kyt/experience/ExperienceGrid.h"
#include "kyt/toolkit/AnchoredControl.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/HeaderViewColumns.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kyt/toolkit/WindowLook.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/Windows1252.h"
#include "kytdb/data/PilotAircraftTypeSet.h"
#include "kytdb/data/PilotExperience.h"
#include "kytdb/records/Constants.h"
#include "kytdb/settings/PilotSettings.h"
#include "platform/grid/KytGrid.h"

namespace kyt {
namespace {

using platform::GridAlignment;
using Twips::Place;

constexpr int32_t kAnchorAll = kytAnchorLeft | kytAnchorTop | kytAnchorRight | kytAnchorBottom;
constexpr int32_t kAnchorBottomRight = kytAnchorRight | kytAnchorBottom;
// The window's designed size in twips, also its smallest.
constexpr int32_t kDesignWidth = 9330;
constexpr int32_t kDesignHeight = 6615;
// The two figures under the grid: the caption ends where the figure begins, "Hours" follows it.
constexpr int32_t kFigureLeft = 6990;
constexpr int32_t kFigureWidth = 1320;
// The parts of a line are 90 apart: the caption runs from 1560 to 6900, the figure from 6990 to
// 8310, and the unit starts at 8400.
constexpr int32_t kHoursLeft = kFigureLeft + kFigureWidth + 90;
constexpr int32_t kCaptionLeft = 1560;
constexpr int32_t kCaptionWidth = kFigureLeft - 90 - kCaptionLeft;
constexpr int32_t kFirstLineTop = 5430;
constexpr int32_t kLineHeight = 285;
// The second line starts at 5430 + 375 = 5805 and ends at 6090, just above the Print button at
// 6120.
constexpr int32_t kLineStep = 375;
// The trailing space holds the digits off the right edge of the sunken frame. Fill ends its
// figures the same way, so they line up with this one.
const QString kStartFigure = QStringLiteral("0.0 ");

QLabel* BoldLabel(QWidget* parent, const char* name, const QString& caption, const Twips::Rect& place) {
    QLabel* label = Place(new QLabel(caption, parent), name, place);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
    return label;
}

QLabel* FigureLabel(QWidget* parent, const char* name, int32_t top) {
    QLabel* label = BoldLabel(parent, name, kStartFigure, {kFigureLeft, top, kFigureWidth, kLineHeight});
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

}  // namespace

// BuildControls has to come before AnchorControls and the connections, which use the pointers it
// sets. The window gets its designed size first, because the controls are placed for that size.
frmPilotExperienceSummary::frmPilotExperienceSummary(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmPilotExperienceSummary"));
    setFont(WindowLook::ProgramFont(8.4));
    Twips::SetWindowSize(*this, kDesignWidth, kDesignHeight);
    BuildControls();
    AnchorControls();
    m_sizeRestrictor.Initialize(this);
    connect(grdTotals, &platform::KytGrid::editEnding, this, &frmPilotExperienceSummary::grdTotals_EditEnding);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPilotExperienceSummary::cmdPrint_Click);
    // Asked once, at construction; Load does not ask again.
    cmdPrint->setEnabled(ExperienceSummaryPrinter::Current().IsAvailable());
}

frmPilotExperienceSummary::~frmPilotExperienceSummary() = default;

void frmPilotExperienceSummary::BuildControls() {
    grdTotals = Place(new platform::KytGrid(this), "grdTotals", {120, 120, kDesignWidth - 240, 5190});
    m_columns = new HeaderViewColumns(grdTotals->View()->horizontalHeader(), QStringLiteral("grdTotals"));
    cmdPrint = Place(new QPushButton(QStringLiteral("Print"), this), "cmdPrint", {120, 6120, 1215, 375});
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in the
    // grid could then start a print.
    cmdPrint->setAutoDefault(false);
    const int32_t secondTop = kFirstLineTop + kLineStep;
    lblTotalAeronauticalExperienceLabel =
        BoldLabel(this, "lblTotalAeronauticalExperienceLabel",
                  QStringLiteral("Total Aeronautical Experience (50% Co-Pilot Time):"),
                  {kCaptionLeft, kFirstLineTop, kCaptionWidth, kLineHeight});
    lblTotalAeronauticalExperience = FigureLabel(this, "lblTotalAeronauticalExperience", kFirstLineTop);
    lblGrandTotalFlyingHoursLabel =
        BoldLabel(this, "lblGrandTotalFlyingHoursLabel", QStringLiteral("Grand Total Flying Hours (Bold Totals):"),
                  {kCaptionLeft, secondTop, kCaptionWidth, kLineHeight});
    lblGrandTotalFlyingHours = FigureLabel(this, "lblGrandTotalFlyingHours", secondTop);
    const int32_t hoursWidth = kDesignWidth - 120 - kHoursLeft;
    lblHours[0] =
        BoldLabel(this, "lblHours0", QStringLiteral("Hours"), {kHoursLeft, kFirstLineTop, hoursWidth, kLineHeight});
    lblHours[1] =
        BoldLabel(this, "lblHours1", QStringLiteral("Hours"), {kHoursLeft, secondTop, hoursWidth, kLineHeight});
    // BoldLabel aligns to the right, which suits the captions; the units have to start right after
    // their figures.
    for (QLabel* hours : lblHours) hours->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
}

void frmPilotExperienceSummary::AnchorControls() {
    m_anchor.Initialize(this);
    m_anchor.AddControl(grdTotals, kAnchorAll);
    for (QWidget* label : std::initializer_list<QWidget*>{lblTotalAeronauticalExperienceLabel,
                                                          lblTotalAeronauticalExperience, lblGrandTotalFlyingHoursLabel,
                                                          lblGrandTotalFlyingHours, lblHours[0], lblHours[1]})
        m_anchor.AddControl(label, kAnchorBottomRight);
    m_anchor.AddControl(cmdPrint, kytAnchorBottom);
}

// Keeps a share of the crew member, because remark edits and printing still need it after this
// call has returned.
bool frmPilotExperienceSummary::Load(std::shared_ptr<kytdb::Pilot> pilot, double date) {
    m_pilot = std::move(pilot);
    m_date = date;
    return LibraryErrors::Run([this] {
        BuildHeaders();
        const QString app = QString::fromLatin1(SettingsKeys::kAppName);
        // Placement and widths are each crew member's own.
        m_formRestore.Initialize(this, app, true, m_pilot->Name(), true);
        // Works on the columns that BuildHeaders has just made, so it cannot come before that
        // call.
        m_headersRestore.Initialize(m_columns, app, m_pilot->Name());
        Fill();
        setWindowTitle(QStringLiteral("Summary of Experience - ") + m_pilot->Name() + QStringLiteral(" as at ") +
                       DisplayFormat::MediumDate(kytdb::OleDate::ToDate(m_date)));
    });
}

// The leading captions must stand in the order of the Column enum, because cells are addressed by
// those numbers. The first caption is column 1, kAircraftType, the fourth is column 4, kRemarks,
// and the figures then start at column 5, kFirstFigure.
void frmPilotExperienceSummary::BuildHeaders() {
    grdTotals->ClearHeaders();
    const std::pair<const char*, int> leading[] = {
        {"Aircraft Type", 100}, {"Total Time On Type", 75}, {"Date Last Flown", 100}, {"Remarks", 200}};
    for (const auto& [caption, width] : leading)
        grdTotals->AddHeader(QString::fromLatin1(caption), width, GridAlignment::Center);
    // The captions depend on the crew member's settings, which is why the headers are built in
    // Load and not in the constructor.
    ExperienceGrid::AddFigureHeaders(*grdTotals, *m_pilot->Settings());
}

// Adds the optional brought-forward line, one line per aircraft type and then the totals. The
// totals and the two grand figures are asked of the library for the same date as the lines; they
// are not added up from the cells.
void frmPilotExperienceSummary::Fill() {
    // The grid paints once, when it is full.
    grdTotals->setRedraw(false);
    const auto types = m_pilot->AircraftTypes();
    // Hours brought forward as one sum belong to no aircraft type, so they need a line of their
    // own.
    if (m_pilot->Settings()->PastExperienceHoursTotalling() == kytdb::dbPastExperienceTotalsBroughtForward)
        AddRow(QString::fromLatin1(kBroughtForward), 0.0, QString(), *types->BroughtForward(), false);
    const int16_t count = types->Count();
    // The set counts from 1: three types have the positions 1, 2 and 3.
    for (int16_t position = 1; position <= count; ++position) {
        const auto type = types->Item(position);
        AddRow(type->TheType(), type->LastFlown(), type->Remarks(), *type->Experience(m_date), false);
    }
    // Sorting comes before the totals row is added; afterwards it could move that row in among the
    // aircraft types.
    grdTotals->SortRows(kAircraftType, platform::GridSortOrder::Ascending);
    const auto experience = m_pilot->Experience(m_date);
    AddRow(QString(), 0.0, QString(), *experience->GrandTotals(), true);
    grdTotals->setRedraw(true);
    lblGrandTotalFlyingHours->setText(DisplayFormat::OneDecimal(experience->GrandTotalFlyingHours()) + u' ');
    lblTotalAeronauticalExperience->setText(DisplayFormat::OneDecimal(experience->TotalAeronauticalExperience()) +
                                            u' ');
}

// For the totals row the name, date and remark are ignored, and its total time, date and remarks
// cells stay empty. In the other rows a date of 0.0 means none, and the cell is left blank instead
// of showing the day from which OLE dates count.
void frmPilotExperienceSummary::AddRow(const QString& name, double date, const QString& remark,
                                       const kytdb::PilotFlightHours& hours, bool totals) {
    const int row = grdTotals->AddRow();
    if (totals) {
        grdTotals->setCellText(row, kAircraftType, QStringLiteral("Totals:"));
        grdTotals->setCellBold(row, kAircraftType, true);
        grdTotals->setCellBackColor(row, kAircraftType, ExperienceGrid::kTotalsColour);
    } else {
        grdTotals->setCellText(row, kAircraftType, name);
        grdTotals->setCellText(row, kTotalTime, DisplayFormat::OneDecimal(hours.TotalFlightHours()));
        grdTotals->setCellAlignment(row, kTotalTime, GridAlignment::Right);
        if (date != 0.0)
            grdTotals->setCellText(row, kDateLastFlown, DisplayFormat::MediumDate(kytdb::OleDate::ToDate(date)));
        grdTotals->setCellAlignment(row, kDateLastFlown, GridAlignment::Right);
        grdTotals->setCellText(row, kRemarks, remark);
        // The brought-forward line stands for no aircraft type: a remark typed there would have nowhere to go.
        if (name != QString::fromLatin1(kBroughtForward))
            grdTotals->setCellEditor(row, kRemarks, platform::GridEditorKind::Text,
                                     MKyt::GetDatabase().Constants()->AircraftTypeRemarkLength());
    }
    ExperienceGrid::WriteFigures(*grdTotals, row, kFirstFigure, ExperienceFigures::Figures(hours));
    if (!totals) return;
    // Both ends belong to the range. These are the bold totals that the caption under the grid
    // speaks of; figure columns outside the range stay plain.
    for (int column = kFirstDayNight; column <= kLastDayNight; ++column) {
        grdTotals->setCellBold(row, column, true);
        grdTotals->setCellBackColor(row, column, ExperienceGrid::kTotalsColour);
    }
}

// Decides whether a typed remark is accepted. A character outside Windows-1252, such as a Cyrillic
// letter, is turned down before the library is touched; otherwise the outcome of the save settles
// it.
void frmPilotExperienceSummary::grdTotals_EditEnding(platform::GridEditEnding* edit) {
    if (edit->column != kRemarks) return;
    if (!kytdb::Windows1252::CanEncode(edit->text)) {
        Prompts().MsgBox(QStringLiteral("The remark holds characters that cannot be stored. Please change them and try "
                                        "again."),
                         kytInformation);
        edit->cancel = true;
        return;
    }
    // The first column is the key to the record. AddRow gives neither the brought-forward row nor
    // the totals row a remark editor, so the name read here is that of an aircraft type.
    const QString name = grdTotals->CellText(edit->row, kAircraftType);
    // A remark the library refused is not left in the grid as if it were stored.
    edit->cancel = !LibraryErrors::Run([&] {
        const auto type = m_pilot->AircraftTypes()->Item(name);
        type->setRemarks(edit->text);
        type->Save();
    });
}

// The printer is handed the crew member and the date given to Load, not the cells of the grid.
void frmPilotExperienceSummary::cmdPrint_Click() {
    LibraryErrors::Run([this] { ExperienceSummaryPrinter::Current().Print(m_pilot, m_date, 0.0, this); });
}

}  // namespace kyt
