#pragma once

#include <QString>
#include <memory>

namespace kytdb {

// The outgoing mail account's user name and password on their way to and from the credential store.
class Credential {
    // Only the library makes credentials; make_shared still needs a public constructor to call.
    struct Key {
        explicit Key() = default;
    };

public:
    Credential(Key, const QString& userName, const QString& password);

    QString UserName() const { return m_userName; }
    void setUserName(const QString& value) { m_userName = value; }
    QString Password() const { return m_password; }
    void setPassword(const QString& value) { m_password = value; }

private:
    friend std::shared_ptr<Credential> NewCredential(const QString& userName, const QString& password);

    QString m_userName;
    QString m_password;
};

// For the library's own use: a pair to write to the credential store.
std::shared_ptr<Credential> NewCredential(const QString& userName, const QString& password);

}  // namespace kytdb
