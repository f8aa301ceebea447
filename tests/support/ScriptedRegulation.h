/*
 * Lets a test steer and watch rule-set calls through one RegulationScript, shared by the scope
 * object, the factory and each rule set it makes. The test writes answers into the script; the
 * rule set reads them anew at each call and writes back what it was asked, so a change also
 * reaches rule sets already handed out. One scope object swaps the factory in and out, and another
 * adds a temporary database with a crew member.
 */
#pragma once

// A rule set whose answers a test sets, with a factory that hands it out for every regulation setting, so the
// callers of a crew member's rule set can be tested without a real appendix.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <utility>
#include <vector>

#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotViews.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/DutyTimes.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/KytTimeOnOff.h"
#include "kytdb/core/PilotDayWarning.h"
#include "kytdb/data/Data.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/regulation/ICAORegulation.h"
#include "kytdb/regulation/IRegulationFactory.h"
#include "kytdb/rulesets/DutyDayMaxHoursCalculator.h"
#include "kytdb/rulesets/FlightDayMaxHoursCalculator.h"

namespace kyttest {

struct RegulationScript {
    float maxDutyHours = 24.0f;
    float maxFlightHours = 24.0f;
    QStringList reasons;
    QStringList references;
    std::vector<std::pair<double, QString>> earliestSignOns;
    std::vector<std::pair<double, QString>> latestSignOffs;
    QStringList warnings;
    // Each list of sign-on and sign-off candidates ends with Nothing, as a faulty rule set might give.
    bool nothingAmongTheCandidates = false;
    // The next this many rule-set calls fail with kFailure.
    int failures = 0;

    // What the rule set was last asked with.
    int maxDutyCalls = 0;
    // Like the other counters, this leaves out calls that failed by script, since the failure is
    // thrown before the count.
    int maxFlightCalls = 0;
    // The facts of the last maximum flight hours asked for, copied while the calculator lived.
    struct FlightFacts {
        int16_t sectors = 0;
        bool fitForExtension = false;
        bool musteringOperation = false;
        kytdb::CrewConfigurationType crewConfiguration = kytdb::dbCrewConfigurationSinglePilot;
        // Also false where the calculator has no duties for today.
        bool firstDutySet = false;
    } flightFacts;
    // Addresses of the calculators last passed in, not owned. They can tell which object was used,
    // but reading through them is valid only while the caller's calculator lives.
    const kytdb::DutyDayMaxHoursCalculator* dutyCalculator = nullptr;
    const kytdb::FlightDayMaxHoursCalculator* flightCalculator = nullptr;
    // Set by the sign-on, sign-off and warning calls, each overwriting the last; the maximum-hours
    // calls leave the name and date alone.
    QString askedPilotName;
    double askedDate = 0.0;
    int warningCalls = 0;

    // The literal lies above the int32_t range and converts to -2147221503; brace initialisation
    // would reject this narrowing.
    static constexpr int32_t kFailure = 0x80040001;
};

class ScriptedRegulation final : public kytdb::ICAORegulation {
public:
    explicit ScriptedRegulation(std::shared_ptr<RegulationScript> script) : m_script(std::move(script)) {}

    // This answer and the other fixed ones below neither read the script nor use up a scripted
    // failure.
    float GetDutyHoursAdjustment(const kytdb::DutyTimes&, kytdb::DutyRestLocationType) override { return 0.0f; }
    std::vector<kytdb::DutyRestLocationType> ApplicableRestTypes(const kytdb::DutyTimes&) override {
        return {kytdb::dbDutyRestNoAccomodation};
    }
    bool FlightTrainingVisible() const override { return false; }
    std::shared_ptr<kytdb::InfoAggregator> FlightTrainingConductedMessage() const override { return nullptr; }
    bool CrewConfigurationVisible() const override { return false; }
    bool RestLocationVisible() const override { return false; }
    bool OffDutyVisible() const override { return false; }
    bool FitForExtensionVisible() const override { return false; }
    bool UrgentOperationVisible() const override { return false; }
    bool MusteringOperationVisible() const override { return false; }
    QString MusteringOperationMessage() const override { return QString(); }

    float GetMaxDutyHoursAll(kytdb::DutyDayMaxHoursCalculator& calculator, kytdb::InfoAggregator& reasons,
                             kytdb::InfoAggregator& references) override {
        // Runs first, so a failed call leaves the count, the calculator pointer and the caller's
        // reasons untouched.
        FailWhenScripted();
        ++m_script->maxDutyCalls;
        m_script->dutyCalculator = &calculator;
        for (const auto& text : m_script->reasons) reasons.AddInfo(text);
        for (const auto& text : m_script->references) references.AddInfo(text);
        return m_script->maxDutyHours;
    }
    float GetMaxFlightHoursAll(kytdb::FlightDayMaxHoursCalculator& calculator,
                               kytdb::InfoAggregator& reasons) override {
        FailWhenScripted();
        ++m_script->maxFlightCalls;
        m_script->flightCalculator = &calculator;
        // Filled by position, in the order FlightFacts declares its fields. Swapping the two
        // neighbouring bools there would still compile and mix up the facts. TodayDuties is tested
        // first so that Duty(1) is not called through null.
        m_script->flightFacts = {calculator.Sectors(), calculator.ConsiderMyselfFitForExtension(),
                                 calculator.MusteringOperation(), calculator.CrewConfiguration(),
                                 calculator.TodayDuties() && calculator.TodayDuties()->Duty(1)->IsSet()};
        for (const auto& text : m_script->reasons) reasons.AddInfo(text);
        return m_script->maxFlightHours;
    }

    kytdb::Collection<kytdb::EarliestSignOnResult> GetEarliestSignOns(
        const kytdb::EarliestSignOnInput& input) override {
        FailWhenScripted();
        Asked(input.PilotName(), input.ReferenceDate());
        kytdb::Collection<kytdb::EarliestSignOnResult> results;
        for (const auto& [date, text] : m_script->earliestSignOns) {
            auto result = kytdb::NewEarliestSignOnResult();
            result->TheDate = date;
            result->Description = text;
            results.Add(result);
        }
        // Comes after the scripted candidates: two dates give three entries, the last of them
        // null, and no dates give the null alone.
        if (m_script->nothingAmongTheCandidates) results.Add(nullptr);
        return results;
    }
    kytdb::Collection<kytdb::LatestSignOffResult> GetLatestSignOffs(const kytdb::LatestSignOffInput& input) override {
        FailWhenScripted();
        Asked(input.PilotName(), input.ReferenceDate());
        kytdb::Collection<kytdb::LatestSignOffResult> results;
        for (const auto& [date, text] : m_script->latestSignOffs) {
            auto result = std::make_shared<kytdb::LatestSignOffResult>();
            result->TheDate = date;
            result->Description = text;
            results.Add(result);
        }
        if (m_script->nothingAmongTheCandidates) results.Add(nullptr);
        return results;
    }
    bool LatestSignOffVisible() const override { return false; }

    kytdb::Collection<kytdb::PilotDayWarning> GetAllWarningsForDay(const QString& name, double date) override {
        FailWhenScripted();
        ++m_script->warningCalls;
        Asked(name, date);
        kytdb::Collection<kytdb::PilotDayWarning> warnings;
        // The warnings carry a description only, and nothingAmongTheCandidates has no effect on
        // this list.
        for (const auto& text : m_script->warnings) {
            auto warning = std::make_shared<kytdb::PilotDayWarning>();
            warning->setDescription(text);
            warnings.Add(warning);
        }
        return warnings;
    }
    // Uses up a scripted failure like the questions do: with failures at 1, a setup that comes
    // first throws and the next question is answered.
    void SetupForRegulation(kytdb::PilotSettings&) override { FailWhenScripted(); }
    kytdb::Collection<kytdb::EarliestSignOnOption> EarliestSignOnOptions() const override { return {}; }
    bool EarliestSignOnSetupRequired(kytdb::PilotSettings&) override { return false; }

private:
    void FailWhenScripted() {
        // With failures at 2, two calls throw and the third is answered. The count must drop
        // before the throw, as nothing after it runs; zero or less means no failure.
        if (m_script->failures <= 0) return;
        --m_script->failures;
        throw kytdb::KytError(RegulationScript::kFailure, QStringLiteral("rule failed"));
    }
    void Asked(const QString& name, double date) {
        m_script->askedPilotName = name;
        m_script->askedDate = date;
    }

    std::shared_ptr<RegulationScript> m_script;
};

// Every regulation setting gets a new scripted rule set over the same script.
class ScriptedRegulationFactory final : public kytdb::IRegulationFactory {
public:
    explicit ScriptedRegulationFactory(std::shared_ptr<RegulationScript> script) : m_script(std::move(script)) {}
    // The rule sets share the script's state as well as its answers: a failure used up by one is
    // gone for the others.
    std::shared_ptr<kytdb::ICAORegulation> CreateRegulation(int32_t) override {
        return std::make_shared<ScriptedRegulation>(m_script);
    }
    std::shared_ptr<kytdb::ITotalItemLimit> CreateDutyLimit(int32_t, int16_t) override { return nullptr; }

private:
    std::shared_ptr<RegulationScript> m_script;
};

// Installs a scripted factory for the scope and puts the previous one back.
class ScopedScriptedRegulations {
public:
    // The member script must stay declared above m_previous: members are made in declaration
    // order, and the factory built for m_previous takes the script. SetRegulationFactory hands
    // back the factory to restore later.
    ScopedScriptedRegulations()
        : script(std::make_shared<RegulationScript>()),
          m_previous(kytdb::SetRegulationFactory(std::make_shared<ScriptedRegulationFactory>(script))) {}
    // Overlapping scopes must end in the reverse order of their making, or the last to end would
    // put back another scope's scripted factory.
    ~ScopedScriptedRegulations() { kytdb::SetRegulationFactory(m_previous); }
    ScopedScriptedRegulations(const ScopedScriptedRegulations&) = delete;
    ScopedScriptedRegulations& operator=(const ScopedScriptedRegulations&) = delete;

    std::shared_ptr<RegulationScript> script;

private:
    std::shared_ptr<kytdb::IRegulationFactory> m_previous;
};

// A data folder of its own with one crew member, "Jones", whose rule set is scripted.
class ScriptedCrewFolder {
public:
    // Members are made before this body runs, so the scripted factory is already installed, with
    // the script at its defaults, while the crew member is added and saved.
    ScriptedCrewFolder() {
        kytdb::SetupOptionsAll::SetPasswordHashCost(4);
        kytdb::Data::OpenDatabase(m_dir.path());
        kytdb::NewPilots()->Add(kPilot)->Save();
    }

    static inline const QString kPilot = QStringLiteral("Jones");

private:
    // Declared before regulations and so destroyed after it: the previous factory is back in place
    // before the folder is deleted.
    QTemporaryDir m_dir;

public:
    // Installed after the crew member was added, so only the test's own calls reach the script.
    ScopedScriptedRegulations regulations;
};

}  // namespace kyttest
