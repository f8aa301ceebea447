/*
 * Asks the user for one date or a date range and passes the answer on by a signal. The constructor
 * builds the controls and ties the two pickers together; Initialize has to run before the window
 * is used, as it sets the style, the starting dates and the caption. The stored style then decides
 * at OK which signal goes out, and the caption doubles as the title handed to the range check.
 */
#include "kyt/reports/frmPrint.h"

#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "kyt/app/Misc.h"
#include "kyt/toolkit/FittingDateEdit.h"
#include "kyt/toolkit/ReportDateRange.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kyt/toolkit/WindowLook.h"
#include "kytdb/core/OleDate.h"

namespace kyt {
namespace {

using Twips::Place;

QDateEdit* DatePicker(QWidget* parent, const char* name, const Twips::Rect& place) {
    auto* picker = Place(new FittingDateEdit(parent), name, place);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(Misc::GetShortDateFormatWithDay());
    ReportDateRange::LimitPicker(*picker);
    return picker;
}

double WholeDate(const QDateEdit& picker) {
    return kytdb::OleDate::FromDate(picker.date());
}

}  // namespace

frmPrint::frmPrint(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Print Dates"));
    setFont(WindowLook::ProgramFont(8));
    Twips::SetWindowSize(*this, 4695, 1800);
    setFixedSize(size());
    lblBeginDate = Place(new QLabel(QStringLiteral("Beginning Date:"), this), "lblBeginDate", {120, 165, 1380, 255});
    dtpBeginningDate = DatePicker(this, "dtpBeginningDate", {1560, 120, 3015, 345});
    lblEndDate = Place(new QLabel(QStringLiteral("Ending Date:"), this), "lblEndDate", {120, 615, 1380, 255});
    dtpEndingDate = DatePicker(this, "dtpEndingDate", {1560, 570, 3015, 345});
    cmdOK = Place(new QPushButton(QStringLiteral("OK"), this), "cmdOK", {2040, 1260, 1215, 375});
    cmdCancel = Place(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel", {3360, 1260, 1215, 375});
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmPrint::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The range stays in order: the picker the user moved past the other drags it along.
    connect(dtpBeginningDate, &QDateEdit::dateChanged, this, [this](QDate begin) {
        // setDate makes the other picker report its change in turn, but the two dates are equal by
        // then, so its own test fails and the exchange ends. With 1 to 31 March shown, moving the
        // beginning to 5 April makes the ending 5 April too.
        if (begin > dtpEndingDate->date()) dtpEndingDate->setDate(begin);
    });
    connect(dtpEndingDate, &QDateEdit::dateChanged, this, [this](QDate end) {
        if (end < dtpBeginningDate->date()) dtpBeginningDate->setDate(end);
    });
}

void frmPrint::Initialize(const QString& reportTitle, int32_t style, double workDate) {
    m_style = style;
    const QDate date = kytdb::OleDate::ToDate(workDate);
    if (style == kytPrintOneDate) {
        lblBeginDate->setText(QStringLiteral("Date:"));
        lblEndDate->setVisible(false);
        dtpEndingDate->setVisible(false);
        dtpBeginningDate->setDate(date);
    } else if (style == kytPrintDateRange) {
        // Day 1 plus the month's length less one lands on the last day: for 15 February 2024, 1
        // February plus 28 days is 29 February.
        const QDate first(date.year(), date.month(), 1);
        // The end first, so that the beginning never passes it on the way.
        dtpEndingDate->setDate(first.addDays(Misc::DaysInMonth(date.month(), date.year()) - 1));
        dtpBeginningDate->setDate(first);
    }
    setWindowTitle(reportTitle);
}

void frmPrint::cmdOK_Click() {
    // A style other than kytPrintOneDate takes the range path, whose signal goes out only if
    // Allowed accepts the two dates; on a refusal nothing is sent and the window stays open.
    if (m_style == kytPrintOneDate) {
        emit PrintReportWithDate(WholeDate(*dtpBeginningDate));
    } else if (ReportDateRange::Allowed(dtpBeginningDate->date(), dtpEndingDate->date(), windowTitle())) {
        emit PrintReportWithDateRange(WholeDate(*dtpBeginningDate), WholeDate(*dtpEndingDate));
    }
}

void frmPrint::showEvent(QShowEvent* event) {
    WindowLook::CentreOnScreen(*this);
    QDialog::showEvent(event);
}

}  // namespace kyt
