/*
 * Shows the day's instrument flight or simulator time and ground time as a sum, with a flight
 * check box and the period totals. The text of the two time boxes is the pane's only copy of the
 * times: Display and DisplayExplicitly write it, and the getters and Store parse it back. Each
 * change of that text reaches TimeChanged, which renews the sum and marks the pane edited unless a
 * day is being loaded. Display lowers the edited flag again once the day is shown.
 */
#include "kyt/panes/InstrumentPane.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "kyt/panes/PaneLook.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/TextNumber.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"

namespace kyt {
namespace {

// Parses the box's text afresh on each call, so there is no cached value that could differ from
// what is shown; the result is narrowed to the float that the getters return.
float Hours(const QLineEdit& box) {
    return static_cast<float>(TextNumber::Leading(box.text()));
}

}  // namespace

InstrumentPane::InstrumentPane(QWidget* parent) : IInstrumentPane(parent) {
    PaneLook::SetUpPane(*this, QStringLiteral("instrumentPane"), {0, 0, 5220, 1620});
    fraInstrumentSimulator = PaneLook::NewFrame(*this, QStringLiteral("fraInstrumentSimulator"),
                                                QStringLiteral("Instrument"), {0, 0, 5205, 1575});
    // Has to run before the connections below, because the box pointers are null until the
    // controls exist.
    CreateControls(*fraInstrumentSimulator);
    for (QLineEdit* box : {mskFlightOrSim, mskInstrumentGround}) {
        // textChanged also fires when code sets the text, unlike textEdited. The boxes are filled
        // by code, so with textEdited the sum would not follow.
        connect(box, &QLineEdit::textChanged, this, [this] { TimeChanged(); });
    }
    // toggled fires for setChecked as well as for the user's click, so the loading test is what
    // keeps Display from marking the pane edited.
    connect(chkIFCheck, &QCheckBox::toggled, this, [this] {
        if (!m_loading.Loading()) m_edited = true;
    });
}

// The controls read as an equation from left to right: flight at 285, ground at 1485, sum at 2700,
// each with its period total below. The signs sit in the gaps: the flight box ends at 285 + 675 =
// 960, "+" starts at 1170 and ground follows at 1485. The figures and periods given here are
// design texts that later calls replace.
void InstrumentPane::CreateControls(QWidget& frame) {
    const QString design = QStringLiteral("123.4");
    lblInstrumentFlightOrSim = PaneLook::NewTitle(frame, QStringLiteral("lblInstrumentFlightOrSim"),
                                                  QStringLiteral("Flight/Sim"), {285, 300, 780, 195});
    mskFlightOrSim = PaneLook::NewHoursDisplay(frame, QStringLiteral("mskFlightOrSim"), {285, 540, 675, 255});
    lblInstrumentFlightOrSimTotalLabel = PaneLook::NewTitle(frame, QStringLiteral("lblInstrumentFlightOrSimTotalLabel"),
                                                            QStringLiteral("90 Day"), {285, 900, 675, 195});
    lblFlightOrSimulatorTotal =
        PaneLook::NewValue(frame, QStringLiteral("lblFlightOrSimulatorTotal"), design, {285, 1140, 675, 285});
    lblInstrumentFlightAddSymbol = PaneLook::NewTitle(frame, QStringLiteral("lblInstrumentFlightAddSymbol"),
                                                      QStringLiteral("+"), {1170, 555, 195, 195});
    lblGroundTitle =
        PaneLook::NewTitle(frame, QStringLiteral("lblName(10)"), QStringLiteral("Ground"), {1485, 300, 675, 195});
    mskInstrumentGround =
        PaneLook::NewHoursDisplay(frame, QStringLiteral("mskInstrumentGround"), {1485, 540, 675, 255});
    lblInstrumentGroundTotalTitle =
        PaneLook::NewTitle(frame, QStringLiteral("lblName(11)"), QStringLiteral("90 Day"), {1485, 900, 735, 195});
    lblInstrumentGroundTotal =
        PaneLook::NewValue(frame, QStringLiteral("lblInstrumentGroundTotal"), design, {1485, 1140, 675, 285});
    lblInstrumentFlightEqualsSymbol = PaneLook::NewTitle(frame, QStringLiteral("lblInstrumentFlightEqualsSymbol"),
                                                         QStringLiteral("="), {2385, 555, 105, 195});
    lblInstrumentTimeTitle = PaneLook::NewTitle(frame, QStringLiteral("lblInstrumentTimeTitle"), QStringLiteral("Time"),
                                                {2700, 285, 540, 195});
    lblInstrumentTime = PaneLook::NewValue(frame, QStringLiteral("lblInstrumentTime"), design, {2700, 510, 675, 285});
    lblInstrumentTimeTotalTitle = PaneLook::NewTitle(frame, QStringLiteral("lblInstrumentTimeTotalTitle"),
                                                     QStringLiteral("90 Day"), {2700, 900, 735, 195});
    lblInstrumentTimeTotal =
        PaneLook::NewValue(frame, QStringLiteral("lblInstrumentTimeTotal"), design, {2700, 1140, 675, 285});
    // The etched line between the times and the check.
    lineSeparator = new QFrame(&frame);
    lineSeparator->setObjectName(QStringLiteral("Line"));
    lineSeparator->setFrameShape(QFrame::VLine);
    lineSeparator->setFrameShadow(QFrame::Sunken);
    Twips::SetGeometry(*lineSeparator, {3795, 300, 30, 960});
    lblInstrumentFlightCheckTitle = PaneLook::NewTitle(frame, QStringLiteral("lblInstrumentFlightCheckTitle"),
                                                       QStringLiteral("IF Check"), {4185, 300, 675, 195});
    // Has no caption of its own, because the title above it names it.
    chkIFCheck = PaneLook::NewCheckBox(frame, QStringLiteral("chkIFCheck"), QString(), {4185, 540, 675, 195});
    lblCheckPeriodTitle =
        PaneLook::NewTitle(frame, QStringLiteral("lblName(35)"), QStringLiteral("90 Day"), {4185, 900, 675, 195});
    lblInstrumentCheckTotal1 = PaneLook::NewValue(frame, QStringLiteral("lblInstrumentCheckTotal(1)"),
                                                  QStringLiteral("Current"), {4185, 1140, 675, 285});
}

void InstrumentPane::Initialize() {
    show();
}

// Each total has its own look-back period in the settings, so the four captions can differ and
// each is set from its own entry. They replace the "90 Day" of the design.
void InstrumentPane::UpdateTitles(const kytdb::PilotSettings& settings) {
    lblInstrumentFlightOrSimTotalLabel->setText(PaneLook::DaysTitle(settings.InstrumentFlightTimeTotal(1)->Days()));
    lblInstrumentTimeTotalTitle->setText(PaneLook::DaysTitle(settings.InstrumentTimeTotal(1)->Days()));
    lblInstrumentGroundTotalTitle->setText(PaneLook::DaysTitle(settings.InstrumentGroundTotal(1)->Days()));
    lblCheckPeriodTitle->setText(PaneLook::DaysTitle(settings.InstrumentFlightCheckDue(1)->Days()));
}

void InstrumentPane::Display(const kytdb::PilotHours& hours) {
    {
        // The change signals run their handlers directly inside setText and setChecked, so the
        // guard must cover all the writes. Without it, merely showing a day would mark it edited.
        LoadingGuard::Scope loading(m_loading);
        mskFlightOrSim->setText(DisplayFormat::TwoDigitHours(hours.InstrumentFlightTime()));
        mskInstrumentGround->setText(DisplayFormat::TwoDigitHours(hours.InstrumentGround()));
        chkIFCheck->setChecked(hours.InstrumentFlightCheck);
        // The sum follows every change of the boxes; a box written with the text it had does not change.
        TimeChanged();
    }
    // Also drops the mark that an edit or DisplayExplicitly left on the day shown before.
    m_edited = false;
}

void InstrumentPane::DisplayTotals(kytdb::PilotDay& day) {
    using DisplayFormat::SummaryOneDecimal;
    // The three times are hours and are shown with one decimal.
    lblFlightOrSimulatorTotal->setText(SummaryOneDecimal(day.Summary(kytdb::dbSummaryItemInstrumentFlightTime, 1)));
    lblInstrumentGroundTotal->setText(SummaryOneDecimal(day.Summary(kytdb::dbSummaryItemInstrumentGround, 1)));
    lblInstrumentTimeTotal->setText(SummaryOneDecimal(day.Summary(kytdb::dbSummaryItemInstrumentTime, 1)));
    // The check's figure is not an hours value but tells when the next check is due, so it goes
    // through the general summary format.
    lblInstrumentCheckTotal1->setText(
        DisplayFormat::FormatSummaryValue(day.Summary(kytdb::dbSummaryItemInstrumentFlightCheck, 1)));
}

// The times come from the getters, so what is stored is the value of the text on display. The
// edited flag is left as it is.
void InstrumentPane::Store(kytdb::PilotHours& hours) {
    hours.setInstrumentFlightTime(InstrumentFlightOrSimulator());
    hours.setInstrumentGround(InstrumentGround());
    hours.InstrumentFlightCheck = chkIFCheck->isChecked();
}

float InstrumentPane::InstrumentGround() const {
    return Hours(*mskInstrumentGround);
}

float InstrumentPane::InstrumentFlightOrSimulator() const {
    return Hours(*mskFlightOrSim);
}

// Runs without the loading guard, so times that differ from those shown mark the pane edited;
// writing the same texts emits no signal and changes nothing. The sum is renewed after each write:
// going from 1.0 and 0.5 to 2.0 and 1.0 it passes through 2.5 before it reaches 3.0.
void InstrumentPane::DisplayExplicitly(float instrumentFlight, float instrumentGround) {
    mskFlightOrSim->setText(DisplayFormat::TwoDigitHours(instrumentFlight));
    mskInstrumentGround->setText(DisplayFormat::TwoDigitHours(instrumentGround));
}

void InstrumentPane::InstrumentGroundSetFocus() {
    // isVisibleTo asks whether the box would show if the pane did, so a pane that is itself hidden
    // at the moment does not stop the call.
    if (mskInstrumentGround->isEnabled() && mskInstrumentGround->isVisibleTo(this)) mskInstrumentGround->setFocus();
}

// The sum is renewed during loading too; only the edited mark is held back. With 1.5 hours of
// flight and 0.8 of ground it shows 2.3.
void InstrumentPane::TimeChanged() {
    lblInstrumentTime->setText(DisplayFormat::OneDecimal(InstrumentFlightOrSimulator() + InstrumentGround()));
    if (!m_loading.Loading()) m_edited = true;
}

}  // namespace kyt
