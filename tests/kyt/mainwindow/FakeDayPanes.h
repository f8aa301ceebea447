/*
 * Doubles for the nine panes of a day, each built on a pane interface and driven from public
 * fields instead of input boxes. FakeDayPanes::Make creates them on one page, hands their
 * interfaces to the code under test and keeps typed pointers through which a test sets answers and
 * hooks. They share one call log, so the order of calls between different panes can be checked
 * too. Display copies a day's values into the duty, flight and remarks fakes; the duty and remarks
 * fakes write theirs back in Store and Save. Plain getters and value setters leave no entry in the
 * log.
 */
#pragma once

// Day panes whose answers a test sets and whose calls it reads back in order, so that the day-entry controller
// can be tested without the finished panes.

#include <QStringList>
#include <functional>
#include <memory>

#include "kyt/mainwindow/DayPanes.h"
#include "kyt/panes/IDutyTimesPane.h"
#include "kyt/panes/IEarliestSignOnPane.h"
#include "kyt/panes/IFlightTakeoffsAndLandingsPane.h"
#include "kyt/panes/IFlightTimesPane.h"
#include "kyt/panes/IInstrumentChecksPane.h"
#include "kyt/panes/IInstrumentPane.h"
#include "kyt/panes/INightFlightPane.h"
#include "kyt/panes/IRemarksPane.h"
#include "kyt/panes/ISectorsPane.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/core/DutyTimes.h"
#include "kytdb/settings/PilotHours.h"

namespace kyttest {

// Every pane call, as "pane.Member", in the order made.
using PaneCalls = std::shared_ptr<QStringList>;

// What every fake shares: its name in the log, a size, and an edited flag that Display clears.
template <typename Interface>
class FakePane : public Interface {
public:
    // The size is fixed here, so code that arranges panes by their width and height has real
    // numbers to work with before anything is shown. The name is read as Latin-1 and becomes the
    // part of a log entry before the dot.
    FakePane(QWidget* page, PaneCalls calls, const char* name, int width, int height)
        : Interface(page), m_calls(std::move(calls)), m_name(QString::fromLatin1(name)) {
        this->resize(width, height);
    }
    // Reports the flag alone. Stored does not clear it, so a stored pane still counts as edited
    // until it displays a day or the test resets it.
    bool Edited() const override { return edited; }
    // Any further effect of Store on the day's hours, such as a library refusal.
    std::function<void(kytdb::PilotHours&)> store;
    // Runs as the pane starts to show a day: a library error there fails the display.
    std::function<void()> display;
    bool edited = false;

protected:
    // Can be const although it appends, because only the pointer is a member and the list it
    // points to is not. The duty fake's Store gives "duty.Store".
    void Log(const char* member) const { m_calls->append(m_name + u'.' + QString::fromLatin1(member)); }
    // The hook runs before the entry and the reset: when it throws, the log has no "Display", the
    // edited flag keeps its value, and the calling Display stops before it copies anything from
    // the day.
    void Shown() {
        if (display) display();
        Log("Display");
        edited = false;
    }
    // Logs before the hook, the reverse of Shown, so a store that throws is still seen in the log
    // as attempted.
    void Stored(kytdb::PilotHours& hours) {
        Log("Store");
        if (store) store(hours);
    }

private:
    // Shared ownership: the list lives as long as any pane does, even after the FakeDayPanes that
    // created it has gone.
    PaneCalls m_calls;
    QString m_name;
};

// The members that the hours panes share, logged.
template <typename Interface>
class FakeHoursPane : public FakePane<Interface> {
public:
    using FakePane<Interface>::FakePane;
    // The base class depends on the template parameter, so its members must be reached through
    // this->; a bare Log("Initialize") would not compile.
    void Initialize() override { this->Log("Initialize"); }
    void UpdateTitles(const kytdb::PilotSettings&) override { this->Log("UpdateTitles"); }
    void Display(const kytdb::PilotHours&) override { this->Shown(); }
    void DisplayTotals(kytdb::PilotDay&) override { this->Log("DisplayTotals"); }
    void Store(kytdb::PilotHours& hours) override { this->Stored(hours); }
};

// Derives from FakePane directly, since its Initialize takes a menu and its item array and so does
// not fit the signatures in FakeHoursPane.
class FakeEarliestSignOn : public FakePane<kyt::IEarliestSignOnPane> {
public:
    FakeEarliestSignOn(QWidget* page, PaneCalls calls) : FakePane(page, std::move(calls), "eso", 756, 83) {}
    void Initialize(QMenu&, kyt::MenuItemArray&) override { Log("Initialize"); }
    // The host is neither kept nor logged, so this fake never calls back into it.
    void setHost(Host) override {}
    void UpdateLayout(std::shared_ptr<kytdb::ICAORegulation>) override { Log("UpdateLayout"); }
    void Display(const kytdb::PilotHours&) override { Shown(); }
    void DisplayEarliestSignOn(std::shared_ptr<kytdb::Pilot>, kytdb::PilotSettings&, kytdb::PilotDay&) override {
        Log("DisplayEarliestSignOn");
    }
    void Store(kytdb::PilotHours& hours) override { Stored(hours); }
    void PopupMenuItemClicked(int) override { Log("PopupMenuItemClicked"); }
};

class FakeDutyTimes : public FakePane<kyt::IDutyTimesPane> {
public:
    FakeDutyTimes(QWidget* page, PaneCalls calls) : FakePane(page, std::move(calls), "duty", 756, 202) {}
    void Initialize() override { Log("Initialize"); }
    void UpdateTitles(const kytdb::PilotSettings&) override { Log("UpdateTitles"); }
    void UpdateLayout(std::shared_ptr<kytdb::ICAORegulation>) override { Log("UpdateLayout"); }
    void Display(std::shared_ptr<kytdb::ICAORegulation>, std::shared_ptr<kytdb::Pilot>,
                 const kytdb::PilotHours& hours) override {
        // Must come before the copy: if the display hook throws, dutyInfo still holds what the
        // pane showed before.
        Shown();
        dutyInfo = hours.DutyInfo;
    }
    void Link(kyt::ISectorsPane*) override { Log("Link"); }
    void DisplayTotals(const kytdb::PilotTotals&) override { Log("DisplayTotals"); }
    bool CheckDutyTimesValid() override {
        Log("CheckDutyTimesValid");
        return valid;
    }
    // Makes a new default object on each call, so a change made to the result does not reach the
    // pane or a later caller.
    std::shared_ptr<kytdb::DutyTimes> GetDutyTimes() const override { return std::make_shared<kytdb::DutyTimes>(); }
    // Not tied to the valid flag: the result is non-null even while CheckDutyTimesValid answers
    // false.
    std::shared_ptr<kytdb::DutyTimes> GetDutyTimesOrNothingWhenInvalid() const override { return GetDutyTimes(); }
    bool ConsiderMyselfFitForAnExtension() const override { return false; }
    bool MusteringOperation() const override { return false; }
    kytdb::CrewConfigurationType CrewConfiguration() const override { return kytdb::dbCrewConfigurationSinglePilot; }
    void Store(kytdb::PilotHours& hours) override {
        // Written before the hook runs, so a store hook sees the duty entries in the hours and may
        // replace them. If the hook throws, the hours already carry them.
        hours.DutyInfo = dutyInfo;
        Stored(hours);
    }
    void SetFocusOnFirstInput() override { Log("SetFocusOnFirstInput"); }

    bool valid = true;
    // Stands for the duty entries: shown from the day and stored into it.
    QString dutyInfo;
};

class FakeFlightTimes : public FakePane<kyt::IFlightTimesPane> {
public:
    FakeFlightTimes(QWidget* page, PaneCalls calls) : FakePane(page, std::move(calls), "flight", 594, 96) {}
    void Initialize() override { Log("Initialize"); }
    void UpdateTitles(const kytdb::PilotSettings&) override { Log("UpdateTitles"); }
    void SetAircraftList(std::shared_ptr<kytdb::Pilot>) override { Log("SetAircraftList"); }
    void Display(std::shared_ptr<kytdb::ICAORegulation>, std::shared_ptr<kytdb::Pilot>,
                 const kytdb::PilotHours& hours) override {
        Shown();
        flightTime = hours.FlightTime();
    }
    void Link(kyt::IDutyTimesPane*, kyt::ISectorsPane*) override { Log("Link"); }
    void DisplayTotals(const kytdb::PilotTotals&, const kytdb::PilotSettings&) override { Log("DisplayTotals"); }
    float FlightTime() const override { return flightTime; }
    // Changes the value only: no log entry and no edited flag, so a test that needs an edited pane
    // must set edited itself.
    void setFlightTime(float hours) override { flightTime = hours; }
    void ViewTotalFlightTime() override { Log("ViewTotalFlightTime"); }

    float flightTime = 0.0f;
};

class FakeSectors : public FakeHoursPane<kyt::ISectorsPane> {
public:
    FakeSectors(QWidget* page, PaneCalls calls) : FakeHoursPane(page, std::move(calls), "sectors", 156, 95) {}
    bool EntryIsValid() override {
        Log("EntryIsValid");
        return valid;
    }
    int16_t Sectors() const override { return 0; }
    void FlightTimeChanged(float flightTime) override { toldFlightTime = flightTime; }

    bool valid = true;
    // Negative until FlightTimeChanged is called, which lets a test tell "never told" from "told
    // 0.0".
    float toldFlightTime = -1.0f;
};

class FakeTakeoffsAndLandings : public FakeHoursPane<kyt::IFlightTakeoffsAndLandingsPane> {
public:
    FakeTakeoffsAndLandings(QWidget* page, PaneCalls calls) : FakeHoursPane(page, std::move(calls), "tol", 402, 106) {}
    bool HasTakeOffsOrLandings() const override { return has; }
    bool EntriesAreValid() override {
        Log("EntriesAreValid");
        return valid;
    }

    bool has = false;
    bool valid = true;
};

class FakeInstrument : public FakeHoursPane<kyt::IInstrumentPane> {
public:
    FakeInstrument(QWidget* page, PaneCalls calls) : FakeHoursPane(page, std::move(calls), "instrument", 348, 108) {}
    float InstrumentGround() const override { return ground; }
    float InstrumentFlightOrSimulator() const override { return flight; }
    // Takes flight first and ground second, the reverse of the field order below. It leaves the
    // edited flag as it was, unlike Display.
    void DisplayExplicitly(float instrumentFlight, float instrumentGround) override {
        flight = instrumentFlight;
        ground = instrumentGround;
    }
    void InstrumentGroundSetFocus() override { Log("InstrumentGroundSetFocus"); }

    float ground = 0.0f;
    float flight = 0.0f;
};

class FakeNightFlight : public FakeHoursPane<kyt::INightFlightPane> {
public:
    FakeNightFlight(QWidget* page, PaneCalls calls) : FakeHoursPane(page, std::move(calls), "night", 756, 88) {}
    bool EntriesAreValid() override {
        Log("EntriesAreValid");
        return valid;
    }
    bool HasTakeOffsOrLandings() const override { return has; }
    float NightFlight() const override { return nightFlight; }
    void setNightFlight(float hours) override { nightFlight = hours; }

    bool valid = true;
    bool has = false;
    float nightFlight = 0.0f;
};

class FakeInstrumentChecks : public FakeHoursPane<kyt::IInstrumentChecksPane> {
public:
    FakeInstrumentChecks(QWidget* page, PaneCalls calls) : FakeHoursPane(page, std::move(calls), "checks", 756, 75) {}
    bool HasInstrumentEntry() const override { return has; }

    bool has = false;
};

class FakeRemarks : public FakePane<kyt::IRemarksPane> {
public:
    FakeRemarks(QWidget* page, PaneCalls calls) : FakePane(page, std::move(calls), "remarks", 757, 30) {}
    void Initialize() override { Log("Initialize"); }
    void Display(const kytdb::PilotDay& day) override {
        Shown();
        text = day.Remarks();
    }
    void Save(kytdb::PilotDay& day) override {
        // Logged first and written last: a refusal leaves "remarks.Save" in the log and the day's
        // remarks untouched.
        Log("Save");
        if (refuse) refuse();
        // Blanks at the ends are dropped from what the day gets; the text field keeps them until
        // the next Display.
        day.setRemarks(text.trimmed());
    }
    void SetFocus() override { Log("SetFocus"); }

    QString text;
    // Where set, runs before the remarks are written: a refusal of the library's raised there fails their save.
    std::function<void()> refuse;
};

// The nine fakes of one window; the flight pane says it stands in for one not built when asked.
struct FakeDayPanes {
    // Created with the struct, so a test can hold or clear the log before Make runs. Each fake
    // gets a copy of the pointer, not of the list.
    PaneCalls calls = std::make_shared<QStringList>();
    // These pointers are null until Make runs and are not deleted by this struct.
    FakeEarliestSignOn* eso = nullptr;
    FakeDutyTimes* duty = nullptr;
    FakeFlightTimes* flight = nullptr;
    FakeSectors* sectors = nullptr;
    FakeTakeoffsAndLandings* tol = nullptr;
    FakeInstrument* instrument = nullptr;
    FakeNightFlight* night = nullptr;
    FakeInstrumentChecks* checks = nullptr;
    FakeRemarks* remarks = nullptr;

    // Each new object is assigned twice, to the typed pointer here and to the interface pointer in
    // the result, so both name the same fake. A second call points the fields at a new set while
    // the log carries on.
    kyt::DayPanes Make(QWidget* page) {
        kyt::DayPanes panes;
        panes.earliestSignOn = eso = new FakeEarliestSignOn(page, calls);
        panes.dutyTimes = duty = new FakeDutyTimes(page, calls);
        panes.flightTimes = flight = new FakeFlightTimes(page, calls);
        panes.sectors = sectors = new FakeSectors(page, calls);
        panes.flightTakeoffsAndLandings = tol = new FakeTakeoffsAndLandings(page, calls);
        panes.instrument = instrument = new FakeInstrument(page, calls);
        panes.nightFlight = night = new FakeNightFlight(page, calls);
        panes.instrumentChecks = checks = new FakeInstrumentChecks(page, calls);
        panes.remarks = remarks = new FakeRemarks(page, calls);
        return panes;
    }
};

}  // namespace kyttest
