#pragma once

#include <QString>

namespace kytdb {

// One kind of duty unit that days may record; a unit without a name is not in use.
class PilotSettingsDutyUnitTotal {
public:
    QString Name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    // A name of blanks still counts as a name.
    bool Enabled() const { return !m_name.isEmpty(); }

private:
    friend class PilotSettings;
    PilotSettingsDutyUnitTotal() = default;

    QString m_name;
};

}  // namespace kytdb
