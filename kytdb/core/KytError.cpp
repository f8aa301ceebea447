#include "kytdb/core/KytError.h"

namespace kytdb {

KytError::KytError(int32_t number, const QString& description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}

}  // namespace kytdb
