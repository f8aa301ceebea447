/*
 * Shows the totals of one settings object on tab pages, a grid to each, and writes them back when
 * the user accepts. The constructor only builds the pages; Initialize takes the settings and has
 * Load fill the grids and the two approach boxes from the first object. OK then closes open edits,
 * refuses duplicate days, rehearses the writing on a scratch object and only after that stores
 * into both the settings shown and the object kept for copying. StoreTotals does the rehearsal and
 * both real writes, so all three go through the same steps in the same order.
 */
#include "kyt/setup/frmSetupRegulation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "kyt/setup/ApproachCurrencyBox.h"
#include "kyt/setup/DutyTotalsGrid.h"
#include "kyt/setup/DutyUnitsGrid.h"
#include "kyt/setup/FlightTotalsGrid.h"
#include "kyt/setup/InstrumentApproachesGrid.h"
#include "kyt/setup/NumberTotalsGrid.h"
#include "kyt/setup/NumberTotalsGrids.h"
#include "kyt/setup/SetupNumbers.h"
#include "kyt/toolkit/MsgBoxStyle.h"
#include "kyt/toolkit/ProgramErrors.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/Twips.h"
#include "kytdb/settings/PilotSettings.h"

namespace kyt {

namespace {

QPushButton* NewButton(QWidget* parent, const QString& text, const char* name, const Twips::Rect& place) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    Twips::SetGeometry(*button, place);
    return button;
}

// Being a template, it hands back the grid's own type, so a new grid can be named and assigned to
// its member in one expression without a cast.
template <class Grid>
Grid* Named(Grid* grid, const char* name) {
    grid->setObjectName(QString::fromLatin1(name));
    return grid;
}

// Takes the name as a QString, unlike the two helpers above, because the labels of the approaches
// sentence get names put together at run time.
QLabel* NewLabel(QWidget* parent, const QString& text, const QString& name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

frmSetupRegulation::frmSetupRegulation(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmSetupRegulation"));
    setWindowTitle(tr("Setup Regulation"));
    // Tahoma where the system has it, else a narrow face of about its width, so that the captions fit the columns.
    QFont tahoma;
    tahoma.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial"),
                        QStringLiteral("DejaVu Sans Condensed")});
    tahoma.setPointSize(8);
    setFont(tahoma);
    Twips::SetWindowSize(*this, 10170, 6555);
    setFixedSize(size());

    tabMain = new QTabWidget(this);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    // The tabs end at 60 + 5880 = 5940, which leaves 135 twips above the buttons at 6075; those
    // end at 6450 in a window 6555 high.
    Twips::SetGeometry(*tabMain, {60, 60, 10050, 5880});

    // A page's tab index is its place in the order of the AddPage calls, so Duty Totals is 0 and
    // Duty Unit Names is 1. Load picks tabs by index constants, which have to be kept in step if
    // pages are moved or inserted.
    QWidget* page = NewPage();
    grdDutyTotals = Named(new DutyTotalsGrid(page), "grdDutyTotals");
    AddPage(page, tr("Duty Totals "), {grdDutyTotals});

    page = NewPage();
    lblDutyUnitsBreakdown = NewLabel(page,
                                     tr("Duty units allow duty time to be broken down into smaller units that can be "
                                        "exported via a CSV file. Below are the names given to the fields."),
                                     QStringLiteral("lblDutyUnitsBreakdown"));
    lblDutyUnitsBreakdown->setWordWrap(true);
    grdDutyUnits = Named(new DutyUnitsGrid(page), "grdDutyUnits");
    AddPage(page, tr("Duty Unit Names "), {lblDutyUnitsBreakdown, grdDutyUnits});

    page = NewPage();
    grdAircraftTypeTotals = Named(NumberTotalsGrids::NewAircraftTypeTotals(page), "grdAircraftTypeTotals");
    AddPage(page, tr("Aircraft Type Totals "), {grdAircraftTypeTotals});

    page = NewPage();
    grdFlightTotals = Named(new FlightTotalsGrid(page), "grdFlightTotals");
    AddPage(page, tr("Flight Totals "), {grdFlightTotals});

    page = NewPage();
    grdSectorTotals = Named(NumberTotalsGrids::NewSectorTotals(page), "grdSectorTotals");
    AddPage(page, tr("Sectors Totals "), {grdSectorTotals});

    page = NewPage();
    grdTakeoffsAndLandings = Named(NumberTotalsGrids::NewFlightTakeoffsAndLandings(page), "grdTakeoffsAndLandings");
    // The doubled ampersand shows as a single one; a lone one would be taken as the mark of a
    // shortcut key.
    AddPage(page, tr("Flight Takeoffs && Landings Totals "), {grdTakeoffsAndLandings});

    page = NewPage();
    grdInstrumentTimes = Named(NumberTotalsGrids::NewInstrumentTimes(page), "grdInstrumentTimes");
    AddPage(page, tr("Instrument Totals "), {grdInstrumentTimes});

    page = NewPage();
    grdNightFlightTotals = Named(NumberTotalsGrids::NewNightFlightTotals(page), "grdNightFlightTotals");
    AddPage(page, tr("Night Flight Totals "), {grdNightFlightTotals});

    page = NewPage();
    grdNightTakeoffsAndLandings =
        Named(NumberTotalsGrids::NewNightTakeoffsAndLandings(page), "grdNightTakeoffsAndLandings");
    AddPage(page, tr("Night Takeoffs && Landings Totals "), {grdNightTakeoffsAndLandings});

    page = NewPage();
    grdInstrumentApproaches = Named(new InstrumentApproachesGrid(page), "grdInstrumentApproaches");
    AddPage(page, tr("Instrument Checks "), {grdInstrumentApproaches, NewApproachesSentence(page)});
    // Has to follow NewApproachesSentence, which creates the two line edits that are dereferenced
    // here.
    MakeApproachCurrencyBoxes();

    cmdOK = NewButton(this, tr("&OK"), "cmdOK", {7440, 6075, 1215, 375});
    cmdCancel = NewButton(this, tr("&Cancel"), "cmdCancel", {8835, 6075, 1215, 375});
    connect(cmdOK, &QPushButton::clicked, this, &frmSetupRegulation::OK);
    // Esc and the close box reject the window as this button does.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmSetupRegulation::~frmSetupRegulation() = default;

// With tabMain as parent the page is owned from the start, and addTab later moves it into the tab
// widget's own stack. It remains a descendant of tabMain, which CommitOpenEdits relies on to find
// the grids.
QWidget* frmSetupRegulation::NewPage() {
    return new QWidget(tabMain);
}

// The cast gives null for anything that is not a RegulationGrid. A grid therefore gets stretch 1
// and takes the spare height of the page, while a label or the approaches sentence gets 0 and
// keeps to the height it needs.
void frmSetupRegulation::AddPage(QWidget* page, const QString& caption, const std::vector<QWidget*>& contents) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    for (QWidget* widget : contents) layout->addWidget(widget, qobject_cast<RegulationGrid*>(widget) ? 1 : 0);
    tabMain->addTab(page, caption);
}

// Builds one line that reads as a sentence with two gaps to fill in. The widgets are owned by the
// returned row, and the row by the page.
QWidget* frmSetupRegulation::NewApproachesSentence(QWidget* page) {
    auto* sentence = new QWidget(page);
    auto* layout = new QHBoxLayout(sentence);
    layout->setContentsMargins(0, 0, 0, 0);
    const std::array<QString, 3> texts{tr("Instrument approaches are current when at least "),
                                       tr("approaches are completed in any"), tr("days")};
    txtInstrumentApproachesCurrentMinRequired = new QLineEdit(sentence);
    txtInstrumentApproachesCurrentMinRequired->setObjectName(
        QStringLiteral("txtInstrumentApproachesCurrentMinRequired"));
    txtInstrumentApproachesCurrentRequiredInDays = new QLineEdit(sentence);
    txtInstrumentApproachesCurrentRequiredInDays->setObjectName(
        QStringLiteral("txtInstrumentApproachesCurrentRequiredInDays"));
    const std::array<QLineEdit*, 2> boxes{txtInstrumentApproachesCurrentMinRequired,
                                          txtInstrumentApproachesCurrentRequiredInDays};
    for (size_t i = 0; i < texts.size(); ++i) {
        m_lblInstrumentApproachesCurrent[i] =
            NewLabel(sentence, texts[i], QStringLiteral("lblInstrumentApproachesCurrent(%1)").arg(i));
        layout->addWidget(m_lblInstrumentApproachesCurrent[i]);
        // There are three texts but two boxes, so the order is text, box, text, box, text; the
        // last round, with i at 2, stops here.
        if (i >= boxes.size()) continue;
        // 615 twips are 41 pixels at 96 dots to the inch.
        boxes[i]->setFixedWidth(Twips::ToPixels(615));
        boxes[i]->setAlignment(Qt::AlignRight);
        layout->addWidget(boxes[i]);
    }
    layout->addStretch(1);
    return sentence;
}

// Ties each line edit to one value of the settings: a caption naming the value, a function that
// reads it and one that writes it. Both values are written as int16_t. Filling and storing go
// through these objects, not through the line edits directly.
void frmSetupRegulation::MakeApproachCurrencyBoxes() {
    using kytdb::PilotSettings;
    m_approachesRequired = std::make_unique<ApproachCurrencyBox>(
        *txtInstrumentApproachesCurrentMinRequired, tr("The number of instrument approaches required"),
        [](const PilotSettings& s) { return s.InstrumentApproachesCurrentMinRequired(); },
        [](PilotSettings& s, int16_t value) { s.setInstrumentApproachesCurrentMinRequired(value); });
    m_approachesRequiredInDays = std::make_unique<ApproachCurrencyBox>(
        *txtInstrumentApproachesCurrentRequiredInDays, tr("The days in which instrument approaches are required"),
        [](const PilotSettings& s) { return s.InstrumentApproachesCurrentMinRequiredInDays(); },
        [](PilotSettings& s, int16_t value) { s.setInstrumentApproachesCurrentMinRequiredInDays(value); });
}

// Valid indexes are 0 to 2, one for each piece of text in the sentence; any other raises the
// subscript error before the array is touched.
QLabel* frmSetupRegulation::lblInstrumentApproachesCurrent(int index) const {
    if (index < 0 || index >= static_cast<int>(m_lblInstrumentApproachesCurrent.size())) {
        ProgramErrors::RaiseSubscriptOutOfRange();
    }
    return m_lblInstrumentApproachesCurrent[static_cast<size_t>(index)];
}

void frmSetupRegulation::Initialize(std::shared_ptr<kytdb::PilotSettings> objPilotSettings,
                                    std::shared_ptr<kytdb::PilotSettings> objPilotSettingsForCopying, bool bEditable) {
    if (!objPilotSettings || !objPilotSettingsForCopying) {
        ProgramErrors::RaiseMisuse(QStringLiteral("frmSetupRegulation needs both settings objects"));
    }
    // A second call is refused, so the grids cannot be refilled from other settings while they
    // hold the user's edits. The test reads m_settings, which is why it stands before the
    // assignments.
    if (m_settings) ProgramErrors::RaiseMisuse(QStringLiteral("frmSetupRegulation is initialised once"));
    m_settings = std::move(objPilotSettings);
    m_settingsForCopying = std::move(objPilotSettingsForCopying);
    m_editable = bEditable;
    // Only the first object is shown. The one for copying is not read here and just receives the
    // same values when the user accepts.
    Load();
}

void frmSetupRegulation::Load() {
    // The rule set's totals are the user's to change only under the user's own rule set; the flight totals follow
    // their own flags, and the approaches are the crew member's whatever the rule set.
    const std::vector<std::pair<RegulationGrid*, bool>> grids{
        {grdDutyTotals, m_editable},         {grdFlightTotals, true},
        {grdAircraftTypeTotals, m_editable}, {grdDutyUnits, m_editable},
        {grdInstrumentApproaches, true},     {grdNightFlightTotals, m_editable},
        {grdSectorTotals, m_editable},       {grdTakeoffsAndLandings, m_editable},
        {grdInstrumentTimes, m_editable},    {grdNightTakeoffsAndLandings, m_editable},
    };
    // Disabled grids are filled too, so the user can still see the totals of a rule set that is
    // not editable. With m_editable false, eight of the ten grids are disabled, and flight totals
    // and approaches stay open.
    for (const auto& [grid, enabled] : grids) {
        grid->setEnabled(enabled);
        grid->Fill(m_settings);
        // The two boxes belong to the approaches page and are filled along with its grid; they are
        // not switched by m_editable.
        if (grid == grdInstrumentApproaches) {
            m_approachesRequired->Fill(m_settings);
            m_approachesRequiredInDays->Fill(m_settings);
        }
    }
    // The duty unit names are kept with the totals but not set up here.
    tabMain->setTabVisible(kDutyUnitNamesTab, false);
    tabMain->setCurrentIndex(kDutyTotalsTab);
}

// The order matters: a value still in an open cell editor must reach its grid before the grids are
// searched and stored. Each refusal returns before the real writes and leaves the dialog open for
// correction.
void frmSetupRegulation::OK() {
    if (!m_settings || !CommitOpenEdits()) return;
    m_approachesRequired->Settle();
    m_approachesRequiredInDays->Settle();
    // Duplicates are looked for first, and the rehearsal is skipped if there are any, so the user
    // gets one message at a time.
    if (RefuseDuplicateDays() || !ValuesCanBeStored()) return;
    QString writing;
    try {
        StoreTotals(*m_settings, writing);
        StoreTotals(*m_settingsForCopying, writing);
    } catch (const kytdb::KytError& error) {
        // Not met once the values passed the trial above; told rather than let out of the handler.
        Prompts().MsgBox(error.Description(), kytOKOnly | kytCritical);
        return;
    }
    accept();
}

// Stops at the first grid that will not take its edit, and OK then ends without a message of its
// own. Grids committed before that one stay committed. The search goes through all levels below
// tabMain, so the grid on the hidden tab is covered as well.
bool frmSetupRegulation::CommitOpenEdits() {
    for (auto* grid : tabMain->findChildren<RegulationGrid*>()) {
        if (grid->IsEditing() && !grid->CommitEdit()) return false;
    }
    return true;
}

// Returns true when the user was told of a duplicate, which means OK must stop. Duty totals are
// looked at before flight totals, and only the first find is reported.
bool frmSetupRegulation::RefuseDuplicateDays() {
    struct Check {
        RegulationGrid* grid;
        int daysColumn;
        QString message;
    };
    const std::array<Check, 2> checks{{
        {grdDutyTotals, DutyTotalsGrid::kDays,
         tr(" has been entered twice for two of the duty totals. Please ensure there are no duplicate days and try "
            "again.")},
        {grdFlightTotals, FlightTotalsGrid::kDays,
         tr(" has been entered twice for two of the flight totals. Please ensure there are no duplicate days and "
            "try again.")},
    }};
    for (const Check& check : checks) {
        // The test is whether a value came back, not what it is, so a result of 0 would be
        // reported like any other number.
        if (const auto days = check.grid->FindDuplicateDays(check.daysColumn)) {
            // The number opens the sentence, which is why each message begins with a space: for 28
            // it starts "28 has been entered twice".
            Prompts().MsgBox(SetupNumbers::Shortest(*days) + check.message, kytOKOnly | kytExclamation);
            return true;
        }
    }
    return false;
}

bool frmSetupRegulation::ValuesCanBeStored() {
    // A settings object of its own takes the values first: what it refuses, the crew member's objects would.
    const auto trial = kytdb::NewPilotSettings();
    QString writing;
    try {
        // The scratch object is dropped on return, so a refusal half-way through leaves neither of
        // the real objects partly written.
        StoreTotals(*trial, writing);
        return true;
    } catch (const kytdb::KytError& error) {
        // Here writing fills the first place in the message, to say which value was being stored.
        // Passing both texts to one arg call replaces them in a single pass, so a percent sign and
        // digit in the first is not taken for a placeholder.
        Prompts().MsgBox(tr("%1 holds a value that cannot be stored (%2). Nothing has been changed: please correct "
                            "the value, or press Cancel.")
                             .arg(writing, error.Description()),
                         kytOKOnly | kytExclamation);
        return false;
    }
}

// Says nothing to the grids about which of them are editable; all ten and both boxes are asked to
// store. A new grid has to be added here and to the list in Load, or it would be shown without
// being saved, or saved without having been filled.
void frmSetupRegulation::StoreTotals(kytdb::PilotSettings& target, QString& writing) const {
    grdDutyTotals->Store(target, writing);
    grdFlightTotals->Store(target, writing);
    grdAircraftTypeTotals->Store(target, writing);
    grdDutyUnits->Store(target, writing);
    grdNightFlightTotals->Store(target, writing);
    grdInstrumentApproaches->Store(target, writing);
    m_approachesRequired->Store(target, writing);
    m_approachesRequiredInDays->Store(target, writing);
    grdSectorTotals->Store(target, writing);
    grdTakeoffsAndLandings->Store(target, writing);
    grdInstrumentTimes->Store(target, writing);
    grdNightTakeoffsAndLandings->Store(target, writing);
}

}  // namespace kyt
