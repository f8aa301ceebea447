#include "kytdb/core/Credential.h"

namespace kytdb {

Credential::Credential(Key, const QString& userName, const QString& password)
    : m_userName(userName), m_password(password) {}

std::shared_ptr<Credential> NewCredential(const QString& userName, const QString& password) {
    return std::make_shared<Credential>(Credential::Key{}, userName, password);
}

}  // namespace kytdb
