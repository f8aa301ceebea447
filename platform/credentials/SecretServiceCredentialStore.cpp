#include "platform/credentials/SecretServiceCredentialStore.h"

// Qt's keyword macros clash with GLib's struct members of the same names.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstring>
#include <memory>

namespace kyt::platform {
namespace {

constexpr const char* kSchemaName = "org.kyt.Credential";
constexpr const char* kTargetAttribute = "target";
constexpr const char* kContentType = "application/json";
const QString kUserNameKey = QStringLiteral("userName");
const QString kPasswordKey = QStringLiteral("password");

// Our own schema, so our items are never confused with another program's passwords.
const SecretSchema& Schema() {
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = kSchemaName;
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {kTargetAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return schema;
}

struct ErrorFree {
    void operator()(GError* e) const { g_error_free(e); }
};
struct ObjectUnref {
    void operator()(gpointer p) const { g_object_unref(p); }
};
struct HashTableUnref {
    void operator()(GHashTable* t) const { g_hash_table_unref(t); }
};
struct ValueUnref {
    void operator()(SecretValue* v) const { secret_value_unref(v); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;
using ServicePtr = std::unique_ptr<SecretService, ObjectUnref>;
using AttributesPtr = std::unique_ptr<GHashTable, HashTableUnref>;
using ValuePtr = std::unique_ptr<SecretValue, ValueUnref>;

// The service object is shared by the whole process; the session lets secrets travel encrypted over the bus.
ServicePtr GetService(ErrorPtr& error) {
    GError* raw = nullptr;
    ServicePtr service(secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &raw));
    error.reset(raw);
    return service;
}

AttributesPtr AttributesOf(const QString& target) {
    const QByteArray utf8 = target.toUtf8();
    return AttributesPtr(secret_attributes_build(&Schema(), kTargetAttribute, utf8.constData(), nullptr));
}

void Wipe(QByteArray& bytes) {
    if (!bytes.isEmpty()) explicit_bzero(bytes.data(), static_cast<size_t>(bytes.size()));
}

// The user name travels inside the secret too, so the keyring shows nothing of the account in clear.
ValuePtr Encode(const StoredCredential& credential) {
    const QJsonObject object{{kUserNameKey, credential.userName}, {kPasswordKey, credential.password}};
    QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    ValuePtr value(secret_value_new(json.constData(), json.size(), kContentType));
    Wipe(json);
    return value;
}

std::optional<StoredCredential> Decode(const SecretValue* value) {
    gsize length = 0;
    const gchar* data = secret_value_get(const_cast<SecretValue*>(value), &length);
    QJsonParseError parseError;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(data, static_cast<qsizetype>(length)), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue userName = object.value(kUserNameKey);
    const QJsonValue password = object.value(kPasswordKey);
    if (!userName.isString() || !password.isString()) return std::nullopt;
    return StoredCredential{userName.toString(), password.toString()};
}

bool Fail(const ErrorPtr& cause, CredentialStoreError* error) {
    if (!error) return false;
    // GLib's generic failures have code 0, which would read as success to a user.
    error->code = cause && cause->code != 0 ? cause->code : 1;
    error->message = cause ? QString::fromUtf8(cause->message) : QStringLiteral("The Secret Service refused the item");
    return false;
}

}  // namespace

std::optional<StoredCredential> SecretServiceCredentialStore::Read(const QString& target) {
    ErrorPtr error;
    const ServicePtr service = GetService(error);
    if (!service) return std::nullopt;
    GError* raw = nullptr;
    const ValuePtr value(
        secret_service_lookup_sync(service.get(), &Schema(), AttributesOf(target).get(), nullptr, &raw));
    error.reset(raw);
    if (!value) return std::nullopt;
    return Decode(value.get());
}

bool SecretServiceCredentialStore::Write(const QString& target, const StoredCredential& credential,
                                         CredentialStoreError* error) {
    ErrorPtr cause;
    const ServicePtr service = GetService(cause);
    if (!service) return Fail(cause, error);
    const ValuePtr value = Encode(credential);
    const QByteArray label = target.toUtf8();
    GError* raw = nullptr;
    const gboolean stored =
        secret_service_store_sync(service.get(), &Schema(), AttributesOf(target).get(), SECRET_COLLECTION_DEFAULT,
                                  label.constData(), value.get(), nullptr, &raw);
    cause.reset(raw);
    return stored ? true : Fail(cause, error);
}

bool SecretServiceCredentialStore::Remove(const QString& target) {
    ErrorPtr error;
    const ServicePtr service = GetService(error);
    if (!service) return false;
    GError* raw = nullptr;
    const gboolean removed =
        secret_service_clear_sync(service.get(), &Schema(), AttributesOf(target).get(), nullptr, &raw);
    error.reset(raw);
    return removed;
}

bool SecretServiceCredentialStore::Connect(QString* error) {
    ErrorPtr cause;
    const ServicePtr service = GetService(cause);
    if (service) return true;
    if (error) *error = cause ? QString::fromUtf8(cause->message) : QStringLiteral("No Secret Service");
    return false;
}

}  // namespace kyt::platform
