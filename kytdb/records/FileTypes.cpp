#include "kytdb/records/FileTypes.h"

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/records/SetupOptionsAll.h"

namespace kytdb {

FileTypes::FileTypes(Key)
    : m_extensions{QStringLiteral(".60D"), QStringLiteral(".60R"), SetupOptionsAll::ConfigExtension(),
                   QStringLiteral(".60L"), QStringLiteral(".60A")} {}

QString FileTypes::Item(int16_t intIndex) const {
    if (intIndex < 1 || intIndex > Count()) ErrorDescriptions::RaiseSubscriptOutOfRange();
    return m_extensions[intIndex - 1];
}

std::shared_ptr<FileTypes> NewFileTypes() {
    return std::make_shared<FileTypes>(FileTypes::Key{});
}

const std::shared_ptr<FileTypes>& CrewFileTypes() {
    static const std::shared_ptr<FileTypes> types = NewFileTypes();
    return types;
}

}  // namespace kytdb
