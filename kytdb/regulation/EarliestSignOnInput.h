#pragma once

#include <QString>
#include <memory>

namespace kytdb {

// A request for the earliest sign-on of a crew member: the name and the whole date before the day being planned.
class EarliestSignOnInput {
    // Only the library makes requests; make_shared still needs a public constructor to call.
    struct Key {
        explicit Key() = default;
    };

public:
    explicit EarliestSignOnInput(Key) {}

    // For the library's own use: the rule sets read these, the day object sets them.
    void Initialize(const QString& pilotName, double referenceDate);
    QString PilotName() const { return m_pilotName; }
    double ReferenceDate() const { return m_referenceDate; }

private:
    friend std::shared_ptr<EarliestSignOnInput> NewEarliestSignOnInput(const QString& pilotName, double referenceDate);

    QString m_pilotName;
    double m_referenceDate = 0.0;
};

// For the library's own use: a request already initialised.
std::shared_ptr<EarliestSignOnInput> NewEarliestSignOnInput(const QString& pilotName, double referenceDate);

}  // namespace kytdb
