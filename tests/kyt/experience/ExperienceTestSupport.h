#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QLineEdit>
#include <QString>
#include <memory>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/PilotFlightHours.h"
#include "kytdb/data/Aircraft.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/PilotAircraftTypeSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/settings/PilotSettings.h"
#include "platform/grid/KytGrid.h"
#include "tests/kyt/support/KytWidgetTest.h"

namespace kyttest {

// The crew member "Ann" with a small logbook that the tests write through the library: aircraft of the register,
// logbook entries, aircraft types with past experience, and the past-experience settings.
class ExperienceTest : public KytWidgetTest {
protected:
    static double Date(int year, int month, int day) { return kytdb::OleDate::FromDate(QDate(year, month, day)); }

    void SetUp() override {
        KytWidgetTest::SetUp();
        MakeCrewMember(QStringLiteral("Ann"));
    }
    std::shared_ptr<kytdb::Pilot> Ann() { return Database().Pilots()->Item(QStringLiteral("Ann")); }
    std::shared_ptr<kytdb::PilotAircraftTypeSet> Types() { return Ann()->AircraftTypes(); }

    int16_t AddAircraft(const QString& registration, const QString& type, kytdb::EngineConfigurationEnum engines) {
        auto aircraft = Database().Aircraft()->Add(registration);
        aircraft->setTheType(type);
        aircraft->setEngines(engines);
        aircraft->Save();
        return aircraft->ID();
    }
    // Logs an entry whose hours `fill` sets.
    template <class Fill>
    void Log(double date, int16_t aircraftID, Fill fill) {
        auto entry = Ann()->Logbook()->Item(date)->Add();
        entry->setAircraftID(aircraftID);
        fill(*entry);
        entry->Save();
    }
    void SaveType(const QString& name, float commandDay, const QString& remarks = QString()) {
        auto type = Types()->Add();
        type->setTheType(name);
        type->setRemarks(remarks);
        type->PastExperience()->SingleEngineCommand()->setDay(commandDay);
        type->Save();
    }
    void SetPastExperience(kytdb::PastExperienceHoursTotallingEnum mode, double referenceDate) {
        const auto settings = Ann()->Settings();
        settings->setPastExperienceHoursTotalling(mode);
        settings->setPastExperienceReferenceDate(referenceDate);
        settings->Save();
    }
    // One total of 100 hours brought forward (multi-engined command by night) to 1 January 2024; a C172 flown in
    // February (2.5 hours and an hour as instructor) and again after 10 March (4 hours), a B737 flown in February
    // (4 hours as co-pilot, 1.5 dual and 0.7 of instrument flight), and a Tiger Moth never flown.
    void LogSmallLogbook() {
        SetPastExperience(kytdb::dbPastExperienceTotalsBroughtForward, Date(2024, 1, 1));
        SaveBroughtForward(100.0f);
        const int16_t cessna = AddAircraft("VH-ONE", "C172", kytdb::kytSingleEngine);
        const int16_t boeing = AddAircraft("VH-TWO", "B737", kytdb::kytMultiEngine);
        Log(Date(2024, 2, 1), cessna, [](kytdb::PilotLogbookEntry& entry) {
            entry.Command()->setDay(2.0f);
            entry.ICUS()->setNight(0.5f);
            entry.setInstructor(1, 1.0f);
        });
        Log(Date(2024, 2, 2), boeing, [](kytdb::PilotLogbookEntry& entry) {
            entry.CoPilot()->setDay(3.0f);
            entry.CoPilot()->setNight(1.0f);
            entry.Dual()->setDay(1.5f);
            entry.setInstrumentFlight(0.7f);
        });
        Log(Date(2024, 4, 1), cessna, [](kytdb::PilotLogbookEntry& entry) { entry.Command()->setDay(4.0f); });
        SaveType("Tiger Moth", 30.0f, "vintage");
    }

    // Opens the cell's editor, puts the text in it as typed (cut to the editor's longest entry) and ends the edit.
    static bool TypeInto(kyt::platform::KytGrid& grid, int row, int column, const QString& text) {
        // The editor of an edit before is gone first, so that the one found is this edit's.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!grid.StartEdit(row, column)) return false;
        auto* editor = grid.findChild<QLineEdit*>();
        if (editor == nullptr) return false;
        editor->setText(text);
        return grid.CommitEdit();
    }
    // The texts of the grid's row from the first leaf column to the last.
    static QStringList RowTexts(const kyt::platform::KytGrid& grid, int row, int first, int last) {
        QStringList texts;
        for (int column = first; column <= last; ++column) texts << grid.CellText(row, column);
        return texts;
    }
    void SaveBroughtForward(float multiCommandNight) {
        const auto types = Types();
        types->BroughtForward()->MultiEngineCommand()->setNight(multiCommandNight);
        types->Save();
    }
};

}  // namespace kyttest
