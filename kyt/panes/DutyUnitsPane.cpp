/*
 * Lays out sixteen hour boxes in two rows and carries their values to and from the day's hours.
 * Initialize has to come before UpdateLabels is used, because the labels are read from the
 * settings it keeps. The boxes themselves hold the values: Store, TotalTime and the range check
 * read them through Hours, hidden boxes included.
 */
#include "kyt/panes/DutyUnitsPane.h"

#include <QGroupBox>
#include <QLabel>

#include "kyt/app/Misc.h"
#include "kyt/panes/PaneLook.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/MaskedBox.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/WindowHelpers.h"
#include "kytdb/core/KytTime.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"

namespace kyt {
namespace {

// Nine units fill the first row and seven the second. Index 9 gives 9 % 9 = 0, so unit 10 starts
// the second row at left 1245, top 1005.
constexpr int kFirstRow = 9;
constexpr std::array<int, kFirstRow> kLefts = {1245, 2325, 3405, 4530, 5700, 6870, 8040, 9165, 10290};
constexpr int kBoxWidth = 705;

// The settings and the hours number the units from 1, the arrays here from 0.
int16_t Unit(int index) {
    return static_cast<int16_t>(index + 1);
}

}  // namespace

DutyUnitsPane::DutyUnitsPane(QWidget* parent) : DayPane(parent) {
    PaneLook::SetUpPane(*this, QStringLiteral("dutyUnitsPane"), {0, 0, 11355, 1500});
    fraUnits = PaneLook::NewFrame(*this, QStringLiteral("fraUnits"), QStringLiteral("Duty Units"), {0, 0, 11325, 1455});
    QWidget& frame = *fraUnits;
    lblDutyUnits =
        PaneLook::NewLabel(frame, QStringLiteral("lblDutyUnits"), QStringLiteral("_d Units:"), {120, 495, 1095, 195});
    for (int i = 0; i < kUnits; ++i) {
        const int left = kLefts[i % kFirstRow];
        const int top = i < kFirstRow ? 465 : 1005;
        lblDutyUnitsTitle[i] = PaneLook::NewTitle(frame, PaneLook::Indexed("lblDutyUnitsTitle", i + 1),
                                                  QStringLiteral("Title %1").arg(i + 1), {left, top - 225, 1035, 195});
        mskDutyUnit[i] = PaneLook::NewMaskedBox(frame, PaneLook::Indexed("mskDutyUnit", i + 1), QStringLiteral("xxxx"),
                                                {left, top, kBoxWidth, 255});
        connect(mskDutyUnit[i], &QLineEdit::textChanged, this, [this] {
            // textChanged also fires when code sets the text, so the loading guard is what tells a
            // user's change from a display.
            if (!m_loading.Loading()) m_edited = true;
        });
    }
}

void DutyUnitsPane::Initialize(std::shared_ptr<kytdb::PilotSettings> settings) {
    m_settings = std::move(settings);
    UpdateLabels();
    show();
}

void DutyUnitsPane::UpdateLabels() {
    for (int i = 0; i < kUnits; ++i) {
        const auto& unit = m_settings->DutyUnitTotal(Unit(i));
        mskDutyUnit[i]->setVisible(unit->Enabled());
        lblDutyUnitsTitle[i]->setVisible(unit->Enabled());
        lblDutyUnitsTitle[i]->setText(unit->Name());
    }
    // Has to follow the loop, which has just put the names back as the settings hold them.
    Misc::ReplaceDutyPlaceholdersInControls(findChildren<QWidget*>());
}

void DutyUnitsPane::Display(const kytdb::PilotHours& hours) {
    {
        LoadingGuard::Scope loading(m_loading);
        for (int i = 0; i < kUnits; ++i) {
            mskDutyUnit[i]->setText(DisplayFormat::TwoDigitHours(hours.DutyUnit(Unit(i))->TotalHours()));
        }
    }
    // Also drops the mark left by changes made to the day shown before.
    m_edited = false;
}

void DutyUnitsPane::Store(kytdb::PilotHours& hours) {
    // Writes the boxes as they stand, without a range check, and leaves the edited mark alone.
    for (int i = 0; i < kUnits; ++i) hours.DutyUnit(Unit(i))->setTotalHours(static_cast<float>(Hours(i)));
}

std::shared_ptr<kytdb::KytTime> DutyUnitsPane::TotalTime() const {
    auto total = std::make_shared<kytdb::KytTime>();
    float hours = 0.0f;
    for (int i = 0; i < kUnits; ++i) hours += static_cast<float>(Hours(i));
    total->setTotalHours(hours);
    return total;
}

bool DutyUnitsPane::CheckEntiesValidWithMessageBox(const QString& title) {
    bool valid = true;
    for (int i = 0; i < kUnits; ++i) {
        const double hours = Hours(i);
        QString problem;
        // Exactly 25 hours passes, 25.5 does not. Each problem text begins with the quote that
        // closes the unit's name.
        if (hours > kMaxHours) {
            problem = QStringLiteral("' cannot exceed 25 hours.");
        } else if (hours < 0.0) {
            problem = QStringLiteral("' cannot be negative.");
        } else {
            continue;
        }
        // The loop goes on after a failure, so each bad unit gets its own message.
        valid = false;
        Prompts().MsgBox(QStringLiteral("Duty unit '") + UnitName(i) + problem, kytCritical, title);
        MaskedBox& box = *mskDutyUnit[i];
        // A hidden box cannot take the focus: it stays where it was.
        if (box.isVisibleTo(this)) {
            WindowHelpers::SelectAllMaskedText(box);
            box.setFocus();
        }
    }
    return valid;
}

double DutyUnitsPane::Hours(int index) const {
    return mskDutyUnit[index]->LeadingNumber();
}

QString DutyUnitsPane::UnitName(int index) const {
    // Before Initialize there are no settings to name the unit, so the name is empty.
    return m_settings ? m_settings->DutyUnitTotal(Unit(index))->Name() : QString();
}

}  // namespace kyt
