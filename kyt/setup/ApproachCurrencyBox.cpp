/*
 * Ties a line edit to one whole number of the settings through a read and a write function. Fill
 * has to come first, because Settle does nothing until it has settings to fall back on. Store
 * writes what the box holds at that moment and does no range check of its own.
 */
#include "kyt/setup/ApproachCurrencyBox.h"

#include <QLineEdit>

#include "kyt/setup/SetupNumbers.h"

namespace kyt {

namespace {

constexpr int kBoxLength = 4;

}  // namespace

ApproachCurrencyBox::ApproachCurrencyBox(QLineEdit& box, const QString& name, Read read, Write write)
    : m_box(box), m_name(name), m_read(std::move(read)), m_write(std::move(write)) {
    m_box.setMaxLength(kBoxLength);
    connect(&m_box, &QLineEdit::editingFinished, this, &ApproachCurrencyBox::Settle);
}

void ApproachCurrencyBox::Fill(const std::shared_ptr<kytdb::PilotSettings>& settings) {
    m_settings = settings;
    m_box.setText(QString::number(m_read(*settings)));
}

void ApproachCurrencyBox::Settle() {
    if (!m_settings) return;
    const double value = SetupNumbers::Read(m_box.text());
    const double whole = SetupNumbers::Whole(value);
    if (value < 1 || whole > kMaximum) {
        // setText does not raise editingFinished, so putting the number back does not run Settle
        // again.
        m_box.setText(QString::number(m_read(*m_settings)));
    } else {
        m_box.setText(SetupNumbers::Shortest(whole));
    }
}

void ApproachCurrencyBox::Store(kytdb::PilotSettings& target, QString& writing) const {
    writing = m_name;
    m_write(target, SetupNumbers::WholeSetting(m_box.text()));
}

}  // namespace kyt
