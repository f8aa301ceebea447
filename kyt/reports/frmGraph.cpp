/*
 * Charts one crew member's duty or flight hours for each day of a month, and prints the chart.
 * ShowGraph builds the window, has Initialize fill the boxes for the work date, and runs it
 * modally. Each choice goes through RefreshGraph, which turns the boxes into a kind, a total, a
 * month and a year, to DrawGraph, which reads the days and hands values, limit and titles to the
 * chart. Printing takes its picture and titles from that chart, so it shows what was drawn last.
 * The crew member must be set before anything is drawn.
 */
#include "kyt/reports/frmGraph.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "kyt/app/ExportFile.h"
#include "kyt/app/LibraryErrors.h"
#include "kyt/app/MKyt.h"
#include "kyt/app/Misc.h"
#include "kyt/reports/GraphChart.h"
#include "kyt/reports/MPrint.h"
#include "kyt/toolkit/ChoiceLists.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/SettingsKeys.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/records/Constants.h"
#include "kytdb/regulation/TotalItemLimit.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotTotalFlightCompleted.h"
#include "kytdb/settings/PilotTotalHoursCompleted.h"
#include "kytdb/settings/PilotTotals.h"
#include "platform/report/PainterTextPrinter.h"

namespace kyt {
namespace {

// Twips: a margin of one inch at the left and half an inch at the top.
constexpr int kHeaderLeft = 1440;
constexpr int kHeaderTop = 720;
// The years the year box steps through.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2999;

// A graph type's kind and total in one item datum.
int Datum(int kind, int total) {
    // RefreshGraph takes the two apart with / 100 and % 100, so a total must stay below 100. A
    // kind of 2 with total 3 gives 203, which splits back into 2 and 3.
    return kind * 100 + total;
}

// The day's value of the graph type: its own hours, or the completed hours of the total (nothing when the crew
// member keeps no such total).
float DayValue(kytdb::PilotDay& day, int kind, int total) {
    // Total 0 stands for the day itself; the library's own totals count from 1.
    if (total == 0) {
        const auto hours = day.Hours();
        return kind == frmGraph::kDuty ? hours->DutyDay() : hours->FlightTime();
    }
    const auto totals = day.Totals();
    const auto index = static_cast<int16_t>(total);
    if (kind == frmGraph::kDuty) {
        const auto completed = totals->DutyCompleted(index);
        return completed ? completed->Hours() : 0.0f;
    }
    const auto completed = totals->FlightCompleted(index);
    return completed ? completed->Hours() : 0.0f;
}

// The fixed limit of the total, or none when the total has none or it is worked out by the rules from each day.
std::optional<int> FixedLimit(const kytdb::PilotSettings& settings, int kind, int total) {
    if (total == 0) return std::nullopt;
    const auto index = static_cast<int16_t>(total);
    const auto& limit =
        kind == frmGraph::kDuty ? settings.DutyTotal(index)->MaxHours() : settings.FlightTotal(index)->MaxHours();
    // The type of the limit decides, not its value. A null limit fails the cast as well and so
    // gives no line on the chart.
    if (dynamic_cast<const kytdb::TotalItemLimit*>(limit.get()) == nullptr) return std::nullopt;
    // There is no single day to ask about here, so both arguments are null; the cast above keeps
    // limits that depend on the day away from this call.
    return limit->Value(nullptr, nullptr);
}

}  // namespace

frmGraph::frmGraph(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGraph"));
    setWindowTitle(QStringLiteral("Graph Options"));
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) & ~Qt::WindowMinimizeButtonHint &
                   ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(true);
    BuildControls();
    resize(760, 520);
}

void frmGraph::BuildControls() {
    gphHours = new GraphChart(this);
    gphHours->setObjectName(QStringLiteral("gphHours"));
    QFont bold = font();
    bold.setBold(true);
    fraGraph = new QGroupBox(QStringLiteral("Graph Type"), this);
    fraGraph->setFont(bold);
    cmbGraphType = new QComboBox(fraGraph);
    cmbGraphType->setObjectName(QStringLiteral("cmbGraphType"));
    // Child controls inherit the bold font of their group box, so each gets the window's plain
    // font back and only the frame titles stay bold.
    cmbGraphType->setFont(font());
    cmbGraphType->setMinimumContentsLength(16);
    (new QHBoxLayout(fraGraph))->addWidget(cmbGraphType);
    fraDate = new QGroupBox(QStringLiteral("Date"), this);
    fraDate->setFont(bold);
    cmbMonths = new QComboBox(fraDate);
    cmbMonths->setObjectName(QStringLiteral("cmbMonths"));
    cmbMonths->setFont(font());
    udYear = new QSpinBox(fraDate);
    udYear->setObjectName(QStringLiteral("udYear"));
    udYear->setFont(font());
    udYear->setRange(kFirstYear, kLastYear);
    udYear->setAlignment(Qt::AlignCenter);
    auto* dateRow = new QHBoxLayout(fraDate);
    dateRow->addWidget(cmbMonths);
    dateRow->addWidget(udYear);
    cmdPrint = new QPushButton(QStringLiteral("Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    // The chart takes what the window grows by; the frames and the button keep to the bottom.
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(fraGraph);
    bottom->addWidget(fraDate);
    bottom->addStretch(1);
    bottom->addWidget(cmdPrint, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gphHours, 1);
    layout->addLayout(bottom);
    // The activated signal comes only from the user's choice, so filling the two combo boxes in
    // code draws nothing.
    connect(cmbGraphType, &QComboBox::activated, this, [this] { RefreshGraph(); });
    connect(cmbMonths, &QComboBox::activated, this, [this] { RefreshGraph(); });
    // Unlike activated, valueChanged also follows setValue in code, and could come before there is
    // a crew member to read.
    connect(udYear, &QSpinBox::valueChanged, this, [this] {
        if (m_pilot) RefreshGraph();
    });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
}

void frmGraph::ShowGraph(std::shared_ptr<kytdb::Pilot> pilot, double workDate, QWidget* owner) {
    frmGraph window(owner);
    // When the library fails during the filling, the window is dropped without being shown.
    if (!LibraryErrors::Run([&] { window.Initialize(std::move(pilot), workDate); })) return;
    Prompts().ShowModal(window);
}

void frmGraph::Initialize(std::shared_ptr<kytdb::Pilot> pilot, double workDate) {
    m_pilot = std::move(pilot);
    m_formRestore.Initialize(this, QString::fromLatin1(SettingsKeys::kAppName), true, m_pilot->Name(), true);
    const QDate date = kytdb::OleDate::ToDate(workDate);
    // The crew member is already set, so the guard in the year box's handler would let a change
    // through while the other boxes are still empty, with a month of 0. Blocking leaves the one
    // drawing at the end.
    const QSignalBlocker blockYear(udYear);
    udYear->setValue(date.year());
    AddGraphTypes();
    cmbMonths->clear();
    cmbMonths->addItems(ChoiceLists::MonthNames());
    // The list counts from 0 and the date from 1: March is index 2. RefreshGraph adds the 1 back.
    cmbMonths->setCurrentIndex(date.month() - 1);
    RefreshGraph();
}

void frmGraph::AddGraphTypes() {
    const auto settings = m_pilot->Settings();
    const kytdb::Constants counts;
    cmbGraphType->clear();
    cmbGraphType->addItem(QStringLiteral("Duty - Day"), Datum(kDuty, 0));
    for (int i = 1; i <= counts.MaxDutyTotals(); ++i) {
        // The label shows the length of the total in days, while the datum keeps its index. Two
        // totals of equal length read alike but still chart their own hours.
        const int days = settings->DutyTotal(static_cast<int16_t>(i))->Days();
        cmbGraphType->addItem(QStringLiteral("Duty - %1 Day").arg(days), Datum(kDuty, i));
    }
    cmbGraphType->addItem(QStringLiteral("Flight - Day"), Datum(kFlight, 0));
    for (int i = 1; i <= counts.MaxFlightTotals(); ++i) {
        const int days = settings->FlightTotal(static_cast<int16_t>(i))->Days();
        cmbGraphType->addItem(QStringLiteral("Flight - %1 Day").arg(days), Datum(kFlight, i));
    }
    cmbGraphType->setCurrentIndex(0);
}

void frmGraph::RefreshGraph() {
    const int datum = cmbGraphType->currentData().toInt();
    // Qt stacks override cursors, so this one needs its matching restore below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LibraryErrors::Run([&] { DrawGraph(datum / 100, datum % 100, cmbMonths->currentIndex() + 1, udYear->value()); });
    QApplication::restoreOverrideCursor();
}

void frmGraph::DrawGraph(int kind, int total, int month, int year) {
    const auto days = m_pilot->Days();
    // The values are gathered here before the chart is touched, so a day that cannot be read
    // leaves the previous chart standing. The first value belongs to day 1.
    std::vector<float> values;
    const int count = Misc::DaysInMonth(month, year);
    for (int day = 1; day <= count; ++day) {
        const auto pilotDay = days->Item(kytdb::OleDate::FromDate(QDate(year, month, day)));
        values.push_back(DayValue(*pilotDay, kind, total));
    }
    const QString type = cmbGraphType->currentText();
    gphHours->setValues(std::move(values));
    gphHours->setLimit(FixedLimit(*m_pilot->Settings(), kind, total));
    gphHours->setTitle(type + QStringLiteral(" Totals"));
    gphHours->setBottomTitle(ChoiceLists::MonthNames().at(month - 1) + u' ' + QString::number(year));
    // The title is also what cmdPrint_Click hands to the print dialog.
    setWindowTitle(type);
}

void frmGraph::cmdPrint_Click() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    if (!ExportFile::AskPrint(printer, this, windowTitle())) return;
    // The copies are pages of the one job, so that copies sent to a PDF file all land in it.
    const int copies = std::max(1, printer.copyCount());
    printer.setCopyCount(1);
    // The dialog may have changed the paper or the orientation, so both are set again before the
    // width is measured.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // A point is 20 twips: a printable width of 540 points gives 10800.
    const int width = static_cast<int>(printer.pageLayout().paintRect(QPageLayout::Point).width() * 20);
    platform::PainterTextPrinter output(printer);
    PrintGraphPages(output, copies, width, Prompts().Now().date());
}

void frmGraph::PrintGraphPages(platform::TextPrinter& printer, int copies, int pageWidthTwips,
                               const QDate& today) const {
    // The left margin is kept on both sides, so 10800 leaves 7920. The page must be wider than
    // 2880 twips for anything to remain.
    const int width = pageWidthTwips - 2 * kHeaderLeft;
    // Rendered once for all copies, at 4 to 3. The height of three quarters of the width used
    // below keeps that shape: 7920 wide is 5940 high.
    const QImage picture = gphHours->Picture(QSize(1200, 900));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(10);
    for (int copy = 1; copy <= copies; ++copy) {
        // The new page comes before each copy but the first, so no blank page opens or ends the
        // job.
        if (copy > 1) printer.NewPage();
        printer.SetFont(arial);
        printer.SetCurrentY(kHeaderTop);
        MPrint::PrintUnderlinedAtColumn(printer, QStringLiteral("Graph:"), kHeaderLeft);
        printer.Print(u' ' + gphHours->Title() + QStringLiteral(" - ") + gphHours->BottomTitle(), true);
        MPrint::PrintUnderlinedAtColumn(printer, QStringLiteral("Pilot:"), kHeaderLeft);
        printer.Print(u' ' + m_pilot->Name(), true);
        MPrint::PrintUnderlinedAtColumn(printer, QStringLiteral("Date Printed: "), kHeaderLeft);
        printer.Print(u' ' + QLocale().toString(today, QLocale::LongFormat), true);
        printer.Print(QString(), true);
        printer.Print(QString(), true);
        // The top edge follows the printing position, so the picture starts below the header lines
        // whatever height they took.
        printer.PaintPicture(picture, QRect(kHeaderLeft, printer.CurrentY(), width, width * 3 / 4));
    }
    // The job is closed once, after the last copy, and a problem it reports is shown to the user.
    const QString error = printer.EndDoc();
    if (!error.isEmpty()) MPrint::ShowPrintJobError(error);
}

}  // namespace kyt
