#pragma once

#include <QString>

namespace kytdb {

// One warning about a crew member's day: the whole text shown to the user, several lines allowed.
class PilotDayWarning {
public:
    QString Description() const { return m_description; }

    // Library-internal: the rule sets and the warning builder set the text right after making the warning, and
    // nothing changes it afterwards.
    void setDescription(const QString& value) { m_description = value; }

private:
    QString m_description;
};

}  // namespace kytdb
