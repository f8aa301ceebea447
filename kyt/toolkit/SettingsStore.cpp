#include "kyt/toolkit/SettingsStore.h"

#include <QSettings>
#include <algorithm>

#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/toolkit/TextNumber.h"

namespace kyt::SettingsStore {
namespace {

// Always the INI form, so the store looks the same on every system and tests can point it at a folder of their
// own (QSettings::setPath for IniFormat and UserScope).
QSettings Open(const QString& appName) {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(SettingsKeys::kOrganisation),
                     appName);
}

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
    QSettings settings = Open(appName);
    settings.beginGroup(GroupOf(section));
    const QVariant value = settings.value(key);
    return value.isValid() ? value.toString() : defaultValue;
}

int32_t GetNumber(const QString& appName, const QString& section, const QString& key, int32_t defaultValue) {
    return TextNumber::Whole(GetSetting(appName, section, key, QString::number(defaultValue)));
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value) {
    QSettings settings = Open(appName);
    settings.beginGroup(GroupOf(section));
    settings.setValue(key, value);
}

QList<KeyValue> GetAllSettings(const QString& appName, const QString& section) {
    QSettings settings = Open(appName);
    settings.beginGroup(GroupOf(section));
    QStringList keys = settings.childKeys();
    std::sort(keys.begin(), keys.end(), KeyLess);
    QList<KeyValue> pairs;
    for (const QString& key : keys) pairs.append({key, settings.value(key).toString()});
    return pairs;
}

void DeleteSetting(const QString& appName, const QString& section) {
    // A blank section would name the whole store.
    if (GroupOf(section).remove(u'/').trimmed().isEmpty()) return;
    QSettings settings = Open(appName);
    settings.remove(GroupOf(section));
}

}  // namespace kyt::SettingsStore
