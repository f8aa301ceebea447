#include "kyt/toolkit/SettingsStore.h"

#include <QCoreApplication>
#include <QSettings>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/toolkit/TextNumber.h"

namespace kyt::SettingsStore {
namespace {

using OpenStores = std::map<QString, std::unique_ptr<QSettings>>;

// Kept on the heap and let go by Close, at the latest as the application object ends: a store must not outlive the
// caches of Qt that it writes through.
OpenStores& Stores() {
    static auto* stores = new OpenStores();
    return *stores;
}

// Always the INI form, so the store looks the same on every system and tests can point it at a folder of their
// own (QSettings::setPath for IniFormat and UserScope). A store with changes writes them when the event loop next
// turns (QSettings asks for that by itself), once for them all.
QSettings& Open(const QString& appName) {
    OpenStores& stores = Stores();
    const auto found = stores.find(appName);
    if (found != stores.end()) return *found->second;
    static bool closedAtTheEnd = false;
    if (!std::exchange(closedAtTheEnd, true)) qAddPostRoutine(Close);
    auto settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                QString::fromLatin1(SettingsKeys::kOrganisation), appName);
    return *stores.emplace(appName, std::move(settings)).first->second;
}

// Without an application object no event loop writes a change: it is written at once.
void Changed(QSettings& settings) {
    if (QCoreApplication::instance() == nullptr) settings.sync();
}

// The section entered for one access: an open store keeps no group between accesses.
class InSection {
public:
    InSection(QSettings& settings, const QString& section) : m_settings(settings) {
        m_settings.beginGroup(GroupOf(section));
    }
    ~InSection() { m_settings.endGroup(); }
    InSection(const InSection&) = delete;
    InSection& operator=(const InSection&) = delete;

private:
    QSettings& m_settings;
};

// QSettings keeps no order of writing and gives keys sorted as texts. The sections read whole are lists written
// as "1" to "n", so numbers in their numeric order give the order they were written in; other keys follow by text.
bool KeyLess(const QString& a, const QString& b) {
    bool aIsNumber = false;
    bool bIsNumber = false;
    const qlonglong an = a.toLongLong(&aIsNumber);
    const qlonglong bn = b.toLongLong(&bIsNumber);
    if (aIsNumber && bIsNumber) return an < bn;
    if (aIsNumber != bIsNumber) return aIsNumber;
    return a < b;
}

}  // namespace

QString GroupOf(const QString& section) {
    QString group = section;
    group.replace(u'\\', u'/');
    return group;
}

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue) {
    QSettings& settings = Open(appName);
    const InSection in(settings, section);
    const QVariant value = settings.value(key);
    return value.isValid() ? value.toString() : defaultValue;
}

int32_t GetNumber(const QString& appName, const QString& section, const QString& key, int32_t defaultValue) {
    return TextNumber::Whole(GetSetting(appName, section, key, QString::number(defaultValue)));
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value) {
    QSettings& settings = Open(appName);
    const InSection in(settings, section);
    // The same text again is no change, and the file stays as it is.
    const QVariant stored = settings.value(key);
    if (stored.isValid() && stored.toString() == value) return;
    settings.setValue(key, value);
    Changed(settings);
}

QList<KeyValue> GetAllSettings(const QString& appName, const QString& section) {
    QSettings& settings = Open(appName);
    const InSection in(settings, section);
    QStringList keys = settings.childKeys();
    std::sort(keys.begin(), keys.end(), KeyLess);
    QList<KeyValue> pairs;
    for (const QString& key : keys) pairs.append({key, settings.value(key).toString()});
    return pairs;
}

void DeleteSetting(const QString& appName, const QString& section) {
    // A blank section would name the whole store.
    if (GroupOf(section).remove(u'/').trimmed().isEmpty()) return;
    QSettings& settings = Open(appName);
    settings.remove(GroupOf(section));
    Changed(settings);
}

void Flush() {
    for (const auto& [appName, settings] : Stores()) settings->sync();
}

void Close() {
    // Each store writes what changed as it goes.
    Stores().clear();
}

}  // namespace kyt::SettingsStore
