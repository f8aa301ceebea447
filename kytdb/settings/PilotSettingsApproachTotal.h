#pragma once

#include <QString>

#include "kytdb/settings/PilotSettingsTotalDays.h"

namespace kytdb {

// One kind of instrument approach the crew member tracks: the days it stays current after the last one flown.
class PilotSettingsApproachTotal : public PilotSettingsTotalDays<0> {
public:
    QString Name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool value) { m_enabled = value; }

private:
    friend class PilotSettings;
    PilotSettingsApproachTotal() = default;

    QString m_name;
    bool m_enabled = false;
};

}  // namespace kytdb
