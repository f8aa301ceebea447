#include "kytdb/core/EnumMatrix.h"

#include "kytdb/core/Checked.h"
#include "kytdb/core/ErrorDescriptions.h"

namespace kytdb {

void EnumMatrix::AddEnumMatrix(const EnumMatrix& other) {
    // Counted first, so that a list added to itself is doubled rather than read while it grows.
    const size_t count = other.m_pairs.size();
    for (size_t i = 0; i < count; ++i) {
        const int16_t value = other.m_pairs[i].value;
        Add(value, other.Description(value));
    }
}

void EnumMatrix::Add(int16_t value, const QString& description) {
    m_pairs.push_back({value, description});
}

int16_t EnumMatrix::Count() const {
    return Checked::Int16(static_cast<int64_t>(m_pairs.size()));
}

int16_t EnumMatrix::Item(int16_t position) const {
    if (position < 1 || position > Count()) ErrorDescriptions::RaiseSubscriptOutOfRange();
    return m_pairs[static_cast<size_t>(position - 1)].value;
}

int16_t EnumMatrix::Ordinal(int16_t value) const {
    int16_t position = 0;
    if (!FindValue(value, &position)) {
        ErrorDescriptions::RaiseValueError(QStringLiteral("Enum not found ") + QString::number(value));
    }
    return position;
}

QString EnumMatrix::Description(int16_t value) const {
    const Pair* pair = FindValue(value);
    if (!pair) ErrorDescriptions::RaiseValueError(QStringLiteral("Invalid enum: ") + QString::number(value));
    return pair->description;
}

int16_t EnumMatrix::EnumValue(const QString& description) const {
    const Pair* pair = FindDescription(description);
    if (!pair) ErrorDescriptions::RaiseValueError(QStringLiteral("Invalid description: ") + description);
    return pair->value;
}

bool EnumMatrix::Exists(int16_t value) const {
    return FindValue(value) != nullptr;
}

bool EnumMatrix::Exists(int32_t value) const {
    return FindValue(value) != nullptr;
}

bool EnumMatrix::Exists(const QString& description) const {
    return FindDescription(description) != nullptr;
}

bool EnumMatrix::Exists(double) const {
    ErrorDescriptions::RaiseValueError(QStringLiteral("Invalid data type, must be a string or integer"));
}

QStringList EnumMatrix::Enumerator() const {
    QStringList descriptions;
    for (const Pair& pair : m_pairs) descriptions.append(pair.description);
    return descriptions;
}

std::vector<int16_t> EnumMatrix::EnumValues() const {
    std::vector<int16_t> values;
    values.reserve(m_pairs.size());
    for (const Pair& pair : m_pairs) values.push_back(pair.value);
    return values;
}

const EnumMatrix::Pair* EnumMatrix::FindValue(int32_t value, int16_t* position) const {
    for (size_t i = 0; i < m_pairs.size(); ++i) {
        if (m_pairs[i].value == value) {
            if (position) *position = static_cast<int16_t>(i + 1);
            return &m_pairs[i];
        }
    }
    return nullptr;
}

const EnumMatrix::Pair* EnumMatrix::FindDescription(const QString& description) const {
    for (const Pair& pair : m_pairs) {
        if (pair.description.compare(description, Qt::CaseInsensitive) == 0) return &pair;
    }
    return nullptr;
}

}  // namespace kytdb
