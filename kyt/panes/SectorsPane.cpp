/*
 * Shows and edits the day's planned sectors and shows their total over the look-back period.
 * Display sets the box under the guard, so nothing is signalled. Other changes, whether typed or
 * made by FlightTimeChanged, go through TextChanged, which sets the edited flag and emits
 * SectorsChanged.
 */
#include "kyt/panes/SectorsPane.h"

#include <QGroupBox>
#include <QLabel>

#include "kyt/panes/PaneLook.h"
#include "kyt/panes/PaneMessages.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/MaskedBox.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"

namespace kyt {

SectorsPane::SectorsPane(QWidget* parent) : ISectorsPane(parent) {
    PaneLook::SetUpPane(*this, QStringLiteral("sectorsPane"), {0, 0, 2340, 1425});
    fraSectors =
        PaneLook::NewFrame(*this, QStringLiteral("fraSectors"), QStringLiteral("Planned Sectors"), {0, 0, 2310, 1395});
    lblSectorsDayTitle = PaneLook::NewTitle(*fraSectors, QStringLiteral("lblSectorsDayTitle"), QStringLiteral("Day"),
                                            {180, 240, 675, 195});
    mskSectorsDay = PaneLook::NewMaskedBox(*fraSectors, QStringLiteral("mskSectorsDay"), QStringLiteral("00"),
                                           {180, 480, 675, 255});
    lblSectorsTotalTitle1 = PaneLook::NewTitle(*fraSectors, QStringLiteral("lblSectorsTotalTitle1"),
                                               QStringLiteral("x Day"), {1305, 225, 795, 195});
    lblSectorsTotal1 = PaneLook::NewValue(*fraSectors, QStringLiteral("lblSectorsTotal1"), QStringLiteral("123.4"),
                                          {1305, 495, 675, 285});
    // Directly connected receivers of SectorsChanged run inside TextChanged, so Run also catches a
    // library error raised by one of them.
    connect(mskSectorsDay, &QLineEdit::textChanged, this, [this] { PaneMessages::Run([this] { TextChanged(); }); });
}

void SectorsPane::Initialize() {
    show();
}

void SectorsPane::UpdateTitles(const kytdb::PilotSettings& settings) {
    lblSectorsTotalTitle1->setText(PaneLook::DaysTitle(settings.SectorTotal(1)->Days()));
}

void SectorsPane::Display(const kytdb::PilotHours& hours) {
    {
        LoadingGuard::Scope loading(m_loading);
        mskSectorsDay->setText(DisplayFormat::TwoDigits(hours.Sectors()));
    }
    m_edited = false;
}

void SectorsPane::DisplayTotals(kytdb::PilotDay& day) {
    lblSectorsTotal1->setText(DisplayFormat::FormatSummaryValue(day.Summary(kytdb::dbSummaryItemSectors, 1)));
}

bool SectorsPane::EntryIsValid() {
    // Zero passes as a valid entry; only a negative number is refused.
    if (Sectors() >= 0) return true;
    return PaneMessages::RefuseEntry(
        QStringLiteral("The number of sectors entered is invalid. Please check the value and try again."),
        mskSectorsDay);
}

int16_t SectorsPane::Sectors() const {
    return mskSectorsDay->LeadingWhole();
}

void SectorsPane::FlightTimeChanged(float flightTime) {
    // Flight time with no sectors entered suggests two: 1.5 hours turns 0 into 2, while a 1
    // already there stays. Flight time of 0 does not take the sectors away again. Outside a
    // display the new text counts as an edit and is signalled like typing.
    if (flightTime > 0.0f && Sectors() == 0) mskSectorsDay->setText(QStringLiteral("02"));
}

void SectorsPane::Store(kytdb::PilotHours& hours) {
    hours.setSectors(Sectors());
}

void SectorsPane::TextChanged() {
    if (m_loading.Loading()) return;
    // The flag is set before the signal, so a receiver that asks Edited already gets true, and
    // Sectors gives it the new number.
    m_edited = true;
    emit SectorsChanged();
}

}  // namespace kyt
