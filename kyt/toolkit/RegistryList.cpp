/*
 * Holds a list of distinct texts in memory between two contacts with the settings store:
 * Initialize loads a section, and the destructor or a further Initialize writes it back. Add,
 * Delete and Clear change only m_items, so the store sees nothing of them until then. Searches by
 * text go through PositionOf, which ignores letter case. Callers count positions from 1, m_items
 * from 0.
 */
#include "kyt/toolkit/RegistryList.h"

#include <exception>

#include "kyt/toolkit/ProgramErrors.h"
#include "kyt/toolkit/SettingsStore.h"

namespace kyt {
namespace {

bool IsBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

}  // namespace

RegistryList::~RegistryList() {
    // A list that was never initialized has blank names, and WriteBack then does nothing.
    WriteBack();
}

bool RegistryList::NamesSet() const {
    return !IsBlank(m_appName) && !IsBlank(m_section);
}

void RegistryList::Initialize(const QString& strRegistryAppName, const QString& strSection) {
    // Checked before anything changes, so a refused call leaves the names and entries as they
    // were.
    if (IsBlank(strRegistryAppName) || IsBlank(strSection)) {
        ProgramErrors::RaiseMisuse(QStringLiteral("Invalid registry keys"));
    }
    // A list set up again for another section keeps what it held in the section it leaves.
    WriteBack();
    m_appName = strRegistryAppName;
    m_section = strSection;
    Load();
}

void RegistryList::Load() {
    m_items.clear();
    // Stored keys are ignored and values taken in the order the store gives them, so a gap in the
    // numbering closes at the next write.
    for (const SettingsStore::KeyValue& pair : SettingsStore::GetAllSettings(m_appName, m_section)) {
        // A value the list cannot take (one it already holds) is left out.
        if (!Exists(pair.second)) m_items.append(pair.second);
    }
}

// The destructor calls this, and an exception leaving a destructor would end the program.
void RegistryList::WriteBack() noexcept {
    if (!NamesSet()) return;
    // Each step that fails is skipped; an empty list leaves no section behind, and a list as stored writes nothing.
    try {
        const QList<SettingsStore::KeyValue> stored = SettingsStore::GetAllSettings(m_appName, m_section);
        if (IsStored(stored)) return;
        // Without this, a list cut from 5 entries to 3 would leave the old "4" and "5" behind, and
        // the next Load would bring them back.
        if (!stored.isEmpty()) SettingsStore::DeleteSetting(m_appName, m_section);
        for (qsizetype k = 0; k < m_items.size(); ++k) {
            SettingsStore::SaveSetting(m_appName, m_section, QString::number(k + 1), m_items[k]);
        }
    } catch (const std::exception&) {
    }
}

bool RegistryList::IsStored(const QList<SettingsStore::KeyValue>& stored) const {
    if (stored.size() != m_items.size()) return false;
    for (qsizetype k = 0; k < m_items.size(); ++k) {
        // Compares exactly, letter case included, so a new spelling or a changed order also counts
        // as a difference and is written.
        if (stored[k] != SettingsStore::KeyValue(QString::number(k + 1), m_items[k])) return false;
    }
    return true;
}

// Gives a position from 0, or -1 when absent, unlike the public methods.
qsizetype RegistryList::PositionOf(const QString& key) const {
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].compare(key, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

void RegistryList::Add(const QString& strData, int32_t intInsertIndex) {
    if (Exists(strData)) ProgramErrors::RaiseKeyExists();
    // With 3 entries, index 3 inserts ahead of the third; 0, 4 or a negative index appends.
    if (intInsertIndex >= 1 && intInsertIndex <= m_items.size()) {
        m_items.insert(intInsertIndex - 1, strData);
    } else {
        m_items.append(strData);
    }
}

QString RegistryList::Item(int32_t index) const {
    if (index < 1 || index > m_items.size()) ProgramErrors::RaiseSubscriptOutOfRange();
    return m_items[index - 1];
}

QString RegistryList::Item(const QString& key) const {
    const qsizetype position = PositionOf(key);
    if (position < 0) ProgramErrors::RaiseSubscriptOutOfRange();
    return m_items[position];
}

void RegistryList::Delete(int32_t index) {
    if (index < 1 || index > m_items.size()) ProgramErrors::RaiseSubscriptOutOfRange();
    // Later entries move down by one, so a loop that deletes by position should run from the end.
    m_items.removeAt(index - 1);
}

void RegistryList::Delete(const QString& key) {
    const qsizetype position = PositionOf(key);
    if (position < 0) ProgramErrors::RaiseSubscriptOutOfRange();
    m_items.removeAt(position);
}

int16_t RegistryList::Count() const {
    return static_cast<int16_t>(m_items.size());
}

void RegistryList::Clear() {
    // The stored section stays until WriteBack, which then deletes it.
    m_items.clear();
}

bool RegistryList::Exists(const QString& strValue) const {
    return PositionOf(strValue) >= 0;
}

// Gives the same answer as Exists, since each text is its own key.
bool RegistryList::DataExists(const QString& strData) const {
    return PositionOf(strData) >= 0;
}

}  // namespace kyt
