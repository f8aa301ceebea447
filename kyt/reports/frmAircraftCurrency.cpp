/*
 * Shows a table of flight hours in a fixed-size dialog, one row per aircraft type and one column
 * per day window. The constructor does all the work: it places the controls, writes the working
 * date into the title and calls Fill, which takes the column headings from the pilot's settings
 * and the rows from the pilot's aircraft types. The pilot is not kept afterwards.
 */
#include "kyt/reports/frmAircraftCurrency.h"

#include <QLocale>
#include <QPushButton>

#include "kyt/app/LibraryErrors.h"
#include "kyt/app/MKyt.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/data/PilotAircraftType.h"
#include "kytdb/data/PilotAircraftTypeSet.h"
#include "kytdb/records/Constants.h"
#include "kytdb/settings/PilotSettings.h"
#include "platform/grid/KytGrid.h"

namespace kyt {
namespace {

using Twips::Place;

constexpr int32_t kDesignWidth = 6000;
constexpr int32_t kDesignHeight = 4200;
constexpr int kTypeWidth = 150;
constexpr int kHoursWidth = 100;

}  // namespace

frmAircraftCurrency::frmAircraftCurrency(std::shared_ptr<kytdb::Pilot> pilot, double workingDate, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAircraftCurrency"));
    QFont font = this->font();
    font.setPointSizeF(7.8);
    setFont(font);
    Twips::SetWindowSize(*this, kDesignWidth, kDesignHeight);
    // Comes after the twips size has been applied, so size() is the designed one.
    setFixedSize(size());
    grdAircraftCurrency =
        Place(new platform::KytGrid(this), "grdAircraftCurrency", {120, 120, kDesignWidth - 240, 3360});
    cmdOK = Place(new QPushButton(QStringLiteral("OK"), this), "cmdOK", {kDesignWidth - 1335, 3630, 1215, 375});
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    setWindowTitle(QStringLiteral("Aircraft Currency / Flight Hours - (Calculated for ") +
                   QLocale().toString(kytdb::OleDate::ToDate(workingDate), QLocale::LongFormat) + u')');
    // A library error ends here instead of leaving the constructor; the dialog then exists with
    // whatever rows were filled.
    LibraryErrors::Run([&] { Fill(*pilot, workingDate); });
}

frmAircraftCurrency::~frmAircraftCurrency() = default;

void frmAircraftCurrency::Fill(const kytdb::Pilot& pilot, double workingDate) {
    const auto settings = pilot.Settings();
    const int16_t windows = MKyt::GetDatabase().Constants()->MaxAircraftTypeTotals();
    // The type takes grid column 1, so window n stands in column n + 1.
    grdAircraftCurrency->AddHeader(QStringLiteral("Aircraft Type"), kTypeWidth);
    for (int16_t window = 1; window <= windows; ++window)
        grdAircraftCurrency->AddHeader(
            QString::number(settings->AircraftTypeTotal(window)->Days()) + QStringLiteral(" Day"), kHoursWidth,
            platform::GridAlignment::Right);
    const auto types = pilot.AircraftTypes();
    for (const auto& type : *types) {
        const int row = grdAircraftCurrency->AddRow();
        grdAircraftCurrency->setCellText(row, 1, type->TheType());
        const auto hours = type->TotalledFlightHours(workingDate);
        // Windows count from 1 and hours from 0: window 2 reads hours[1] and fills column 3. The
        // second bound covers a type with fewer totals than there are windows; its remaining cells
        // get no text.
        for (int16_t window = 1; window <= windows && window <= static_cast<int16_t>(hours.size()); ++window) {
            grdAircraftCurrency->setCellAlignment(row, window + 1, platform::GridAlignment::Right);
            grdAircraftCurrency->setCellText(row, window + 1, DisplayFormat::OneDecimal(hours[window - 1]));
        }
    }
}

}  // namespace kyt
