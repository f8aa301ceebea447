#include "kytdb/core/KeptFile.h"

#include <QDir>

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/ReadOnlyFile.h"

namespace kytdb::KeptFile {

QString UnreadableText(const QString& path, int failure) {
    return QStringLiteral("The file '") + QDir::toNativeSeparators(path) +
           QStringLiteral("' that the change kept in its working folder could not be read: ") +
           ErrorDescriptions::SystemReason(failure);
}

void RaiseUnreadable(const QString& path, int failure) {
    ErrorDescriptions::RaiseError(KytErrorCode::General, UnreadableText(path, failure));
}

void Require(const QString& path) {
    const ReadOnlyFile file(path, true);
    if (!file.IsOpen()) RaiseUnreadable(path, file.Failure());
}

}  // namespace kytdb::KeptFile
