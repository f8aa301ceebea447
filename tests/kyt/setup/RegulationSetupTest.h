#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <memory>

#include "kyt/setup/RegulationGrid.h"
#include "kyt/setup/frmSetupRegulation.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/regulation/ITotalItemLimit.h"
#include "kytdb/settings/PilotSettings.h"
#include "tests/kyt/support/KytWidgetTest.h"

namespace kyttest {

// A crew member saved under a rule set, its two settings objects read as the crew member setup dialog reads them,
// and the regulation setup dialog open on them, shown and active so that edits and ticks reach it as a user's do.
class RegulationSetupTest : public KytWidgetTest {
protected:
    void SetUp() override {
        KytWidgetTest::SetUp();
        m_name = MakeCrewMember(QStringLiteral("Ann"));
    }

    void ReadSettings(kytdb::CAOSetupEnum setup) {
        auto settings = Database().Pilots()->Item(m_name)->Settings();
        settings->SetupForRegulation(setup);
        settings->Save();
        working = Database().Pilots()->Item(m_name)->Settings();
        copying = Database().Pilots()->Item(m_name)->Settings();
    }

    // Reads the settings first unless the test already did.
    kyt::frmSetupRegulation& Open(kytdb::CAOSetupEnum setup = kytdb::dbGenericRegulation) {
        if (!working) ReadSettings(setup);
        dialog = std::make_unique<kyt::frmSetupRegulation>();
        dialog->Initialize(working, copying, setup == kytdb::dbGenericRegulation);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        return *dialog;
    }

    // Types the text into the cell as the user does and ends the edit; true when the grid took it.
    bool Type(kyt::RegulationGrid& grid, int row, int column, const QString& text) {
        ShowTabOf(grid);
        if (!grid.StartEdit(row, column)) return false;
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor) return false;
        editor->setText(text);
        return grid.CommitEdit();
    }

    // Presses Space on the cell, as the user ticks or clears a box.
    void Tick(kyt::RegulationGrid& grid, int row, int column) {
        ShowTabOf(grid);
        grid.setCurrentCell(row, column);
        QTest::keyClick(grid.View(), Qt::Key_Space);
    }

    void ShowTabOf(QWidget& widget) {
        dialog->tabMain->setCurrentWidget(widget.parentWidget());
        widget.setFocus();
    }

    // Leaves the box with a new text, as the user does by moving the focus on.
    void TypeAndLeave(QLineEdit& box, const QString& text) {
        dialog->tabMain->setCurrentIndex(kyt::frmSetupRegulation::kInstrumentChecksTab);
        box.setFocus();
        box.selectAll();
        QTest::keyClicks(&box, text);
        if (text.isEmpty()) QTest::keyClick(&box, Qt::Key_Delete);
        dialog->cmdCancel->setFocus();
    }

    // Presses OK; true when the window closed with it.
    bool PressOK() {
        dialog->cmdOK->click();
        return !dialog->isVisible() && dialog->result() == QDialog::Accepted;
    }

    // Every value that the dialog writes, as text, in the order in which it writes them.
    static QStringList Snapshot(const kytdb::PilotSettings& s) {
        QStringList values;
        auto limit = [](const std::shared_ptr<kytdb::ITotalItemLimit>& l) {
            return l->Information().isEmpty() ? QString::number(l->Value(nullptr, nullptr)) : l->Information();
        };
        for (int16_t i = 1; i <= 2; ++i)
            values << QStringLiteral("duty%1 %2 %3")
                          .arg(i)
                          .arg(s.DutyTotal(i)->Days())
                          .arg(limit(s.DutyTotal(i)->MaxHours()));
        for (int16_t i = 1; i <= 4; ++i) {
            const auto& t = s.FlightTotal(i);
            values << QStringLiteral("flight%1 %2 %3 %4 %5")
                          .arg(i)
                          .arg(t->Enabled())
                          .arg(t->Days())
                          .arg(t->DaysResetOnConsecutiveDaysRest())
                          .arg(limit(t->MaxHours()));
        }
        for (int16_t i = 1; i <= 2; ++i)
            values << QStringLiteral("type%1 %2").arg(i).arg(s.AircraftTypeTotal(i)->Days());
        for (int16_t i = 1; i <= 16; ++i)
            values << QStringLiteral("unit%1 [%2]").arg(i).arg(s.DutyUnitTotal(i)->Name());
        values << QStringLiteral("night %1").arg(s.NightFlightTotal(1)->Days());
        for (int16_t i = 1; i <= 6; ++i) {
            const auto& a = s.InstrumentApproach(i);
            values << QStringLiteral("approach%1 [%2] %3 %4").arg(i).arg(a->Name()).arg(a->Days()).arg(a->Enabled());
        }
        values << QStringLiteral("current %1 in %2")
                      .arg(s.InstrumentApproachesCurrentMinRequired())
                      .arg(s.InstrumentApproachesCurrentMinRequiredInDays());
        values << QStringLiteral("sector %1").arg(s.SectorTotal(1)->Days());
        values << QStringLiteral("tl %1 %2")
                      .arg(s.FlightTakeoffAndLandingsTotal(1)->Days())
                      .arg(s.FlightTakeoffAndLandingsTotal(1)->Required());
        values << QStringLiteral("instrument %1 %2 %3 %4")
                      .arg(s.InstrumentFlightTimeTotal(1)->Days())
                      .arg(s.InstrumentGroundTotal(1)->Days())
                      .arg(s.InstrumentTimeTotal(1)->Days())
                      .arg(s.InstrumentFlightCheckDue(1)->Days());
        values << QStringLiteral("night tl %1 %2")
                      .arg(s.NightTakeoffAndLandingsTotal(1)->Days())
                      .arg(s.NightTakeoffAndLandingsTotal(1)->Required());
        return values;
    }

    std::shared_ptr<kytdb::PilotSettings> working;
    std::shared_ptr<kytdb::PilotSettings> copying;
    std::unique_ptr<kyt::frmSetupRegulation> dialog;

private:
    QString m_name;
};

}  // namespace kyttest
