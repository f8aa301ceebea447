#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace kytdb {

// The extensions of the files that make up one crew member's data, in the order in which deleting and renaming
// walk them: day records, remarks, settings, logbook, aircraft types.
class FileTypes {
    struct Key {
        explicit Key() = default;
    };

public:
    explicit FileTypes(Key);

    // Positions 1 to 5; any other raises "Subscript out of range".
    QString Item(int16_t intIndex) const;
    int16_t Count() const { return static_cast<int16_t>(m_extensions.size()); }

private:
    friend std::shared_ptr<FileTypes> NewFileTypes();

    QStringList m_extensions;
};

// For the library's own use.
std::shared_ptr<FileTypes> NewFileTypes();
// One FileTypes made once, for the library's looks and checks that walk a crew member's files at every load or save.
const std::shared_ptr<FileTypes>& CrewFileTypes();

}  // namespace kytdb
