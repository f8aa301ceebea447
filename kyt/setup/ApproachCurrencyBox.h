#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QLineEdit;

namespace kytdb {
class PilotSettings;
}

namespace kyt {

// One of the two boxes that say when instrument approaches are current (how many approaches, within how many
// days): filled from the working settings, written back as a whole number, and given the stored number back when
// it is left holding one that the setting cannot take.
class ApproachCurrencyBox : public QObject {
    Q_OBJECT

public:
    using Read = std::function<int16_t(const kytdb::PilotSettings&)>;
    using Write = std::function<void(kytdb::PilotSettings&, int16_t)>;

    // Kept within three digits: more approaches or days than that mean nothing, and a number such as "1e5" fits
    // the box's four characters but not the setting.
    static constexpr double kMaximum = 999;

    ApproachCurrencyBox(QLineEdit& box, const QString& name, Read read, Write write);

    void Fill(const std::shared_ptr<kytdb::PilotSettings>& settings);
    // A number below 1 or above the maximum gives the stored number back; any other shows as the whole number
    // that will be stored.
    void Settle();
    // writing is set to the box's name first, so that a value the target refuses can be told by it.
    void Store(kytdb::PilotSettings& target, QString& writing) const;

private:
    QLineEdit& m_box;
    QString m_name;
    Read m_read;
    Write m_write;
    std::shared_ptr<kytdb::PilotSettings> m_settings;
};

}  // namespace kyt
