/*
 * Turns an error code or number and the caller's detail into one text and throws it as a KytError.
 * Coded errors go through a fixed table: FindRow picks the row, Build joins its text with the
 * detail, and the raising functions throw the result. Run-time, value and file errors skip the
 * table and carry their own number and text. The functions that return a text throw nothing
 * themselves; RaiseWriteError words its message by the kind of failure and adds the reason it was
 * given.
 */
#include "kytdb/core/ErrorDescriptions.h"

#include <array>
#include <cerrno>
#include <system_error>

namespace kytdb::ErrorDescriptions {
namespace {

enum class DetailUse { DetailOnly, FixedOnly, FixedThenDetail, IndexBounds };

struct Row {
    KytErrorCode code;
    DetailUse use;
    const char* text;
};

// Rows are found by code, not by place, so their order is free. The separator belongs to the text:
// Build puts nothing of its own between text and detail.
constexpr std::array<Row, 18> kTable{{
    {KytErrorCode::General, DetailUse::DetailOnly, ""},
    {KytErrorCode::IndexOutOfBounds, DetailUse::IndexBounds, "Index: "},
    {KytErrorCode::InvalidName, DetailUse::FixedThenDetail, "Invalid Name: "},
    {KytErrorCode::InvalidDataType, DetailUse::FixedOnly, "Invalid data type, expected Integer or String"},
    {KytErrorCode::PilotNotFound, DetailUse::FixedThenDetail, "Pilot not found: "},
    {KytErrorCode::ObjectNotSaved, DetailUse::FixedOnly, "Object not saved"},
    {KytErrorCode::InvalidIndex, DetailUse::FixedThenDetail, "Invalid index: "},
    {KytErrorCode::Locked, DetailUse::FixedOnly, "The Method/Property is locked"},
    {KytErrorCode::ObjectIsNothing, DetailUse::FixedOnly, "Object is Nothing"},
    {KytErrorCode::AircraftExists, DetailUse::FixedThenDetail, "Aircraft already exists: "},
    {KytErrorCode::PilotExists, DetailUse::FixedThenDetail, "Pilot already exists: "},
    {KytErrorCode::AircraftTypeExists, DetailUse::FixedThenDetail, "Aircraft Type already exists: "},
    {KytErrorCode::InvalidArgument, DetailUse::FixedThenDetail, "Invalid argument "},
    {KytErrorCode::ObjectDoesNotExist, DetailUse::FixedThenDetail, "Object does not exist "},
    {KytErrorCode::Undeletable, DetailUse::FixedOnly, "Object is undeletable"},
    {KytErrorCode::ObjectExists, DetailUse::FixedThenDetail, "Object already exists: "},
    {KytErrorCode::NotSupported, DetailUse::FixedThenDetail, "Method or property is not supported or deprecated: "},
    {KytErrorCode::Deprecated, DetailUse::FixedThenDetail, "Method or property has been deprecated: "},
}};

const Row* FindRow(KytErrorCode code) {
    for (const Row& row : kTable) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

// For IndexOutOfBounds and the detail "7" this gives "Index: 7 out of bounds"; a FixedOnly row
// drops whatever detail the caller passed.
QString Build(const Row& row, const QString& detail) {
    const QString fixed = QString::fromLatin1(row.text);
    switch (row.use) {
        case DetailUse::DetailOnly:
            return detail;
        case DetailUse::FixedOnly:
            return fixed;
        case DetailUse::FixedThenDetail:
            return fixed + detail;
        case DetailUse::IndexBounds:
            return fixed + detail + QStringLiteral(" out of bounds");
    }
    return fixed;
}

const QString kMoveOut = QStringLiteral(", not a %1 of Kyt: move it out of the data folder");

QString NotAFile(const QString& path, const QString& kind, const QString& kindOfFile) {
    // Only the template goes through arg, before the path is joined to it, so a "%1" in a file
    // name stays as it is.
    return u'\'' + path + QStringLiteral("' is ") + kind + kMoveOut.arg(kindOfFile);
}

}  // namespace

QString Describe(KytErrorCode code, const QString& detail) {
    const Row* row = FindRow(code);
    // A code without a row gives the detail alone, so the caller's words are not lost.
    return row ? Build(*row, detail) : detail;
}

void RaiseError(int32_t number, const QString& detail) {
    // Widened to 64 bits, since the subtraction could overflow for a number near the limits of
    // int32_t.
    const int64_t offset = static_cast<int64_t>(number) - static_cast<int64_t>(ErrorNumber(KytErrorCode::General));
    // Offsets 0 to 18 pass, nineteen of them against 18 rows, so a number within the range may
    // still have no row: the null check below is needed.
    if (offset < 0 || offset > 18) return;
    // Offset 0 is General's own number, so adding 1 gives the code back only as long as General's
    // value is 1.
    const Row* row = FindRow(static_cast<KytErrorCode>(offset + 1));
    if (!row) return;
    throw KytError(number, Build(*row, detail));
}

void RaiseError(KytErrorCode code, const QString& detail) {
    // A code without a row still throws here, with the detail as its text, where the overload
    // above returns.
    throw KytError(ErrorNumber(code), Describe(code, detail));
}

void RaiseInvalidCall(const QString& text) {
    throw KytError(kytRtInvalidCall, text.isEmpty() ? QStringLiteral("Invalid procedure call or argument") : text);
}

void RaiseOverflow() {
    throw KytError(kytRtOverflow, QStringLiteral("Overflow"));
}

void RaiseSubscriptOutOfRange() {
    throw KytError(kytRtSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}

void RaiseValueError(const QString& text) {
    throw KytError(1, text);
}

void RaiseWriteError(const QString& what, const QString& path, const WriteFailure& failure) {
    using Kind = WriteFailure::Kind;
    // Neither permissions nor room would help where the file is a link or no data file (the user must put the file
    // itself in its place), nor where the program only views the folder or the crew member: the refusal says so alone.
    if (failure.GetKind() == Kind::Refusal) RaiseError(KytErrorCode::General, failure.Reason());
    const QString& reason = failure.Reason();
    QString text = QStringLiteral("An error occurred when writing the ") + what + QStringLiteral(" data. ");
    switch (failure.GetKind()) {
        case Kind::Unknown:
        case Kind::Rights:
        case Kind::Refusal:
            text += QStringLiteral("Check the permissions for file ") + path;
            break;
        case Kind::Full:
            text += QStringLiteral("The disk is full: make room on it for file ") + path;
            break;
        case Kind::Busy:
            text += QStringLiteral("The file could not be replaced: ") + path;
            break;
        case Kind::Disk:
            // Permissions would send the user the wrong way: what the disk or the system said is the cause.
            RaiseError(KytErrorCode::General, text + QStringLiteral("File ") + path + QStringLiteral(": ") + reason);
    }
    // Disk and Refusal have thrown by now. For the path /d/a and the reason "No space left on
    // device", Full ends in "for file /d/a (No space left on device)"; an empty reason leaves no
    // empty brackets.
    if (!reason.isEmpty()) text += QStringLiteral(" (") + reason + QLatin1Char(')');
    // General's row is DetailOnly, so the text built here reaches the KytError word for word.
    RaiseError(KytErrorCode::General, text);
}

QString LinkRefusal(const QString& path) {
    return QStringLiteral("The file '") + path +
           QStringLiteral(
               "' is a link: Kyt does not write through links. Put a copy of the file in place of the link.");
}

QString NotADataFile(const QString& path, const QString& kind) {
    return NotAFile(path, kind, QStringLiteral("data file"));
}

QString NotALockFile(const QString& path, const QString& kind) {
    return NotAFile(path, kind, QStringLiteral("lock file"));
}

QString SystemReason(int errorNumber) {
    // The number is passed in, not read from errno here, which a call in between could have
    // changed.
    return QString::fromStdString(std::generic_category().message(errorNumber));
}

QString MoveReason(int errorNumber) {
    if (errorNumber != EBUSY) return SystemReason(errorNumber);
    return SystemReason(errorNumber) +
           QStringLiteral(
               ": the file is open in another program, on this computer or another, and the file server "
               "lets no file be replaced, renamed or removed while it is open; close it there and try again");
}

QString SyncReason(int errorNumber) {
    return QStringLiteral("the disk reported an error as the change was put on it (") + SystemReason(errorNumber) +
           u')';
}

bool IsSyncNotOffered(int errorNumber) {
    // ENOTSUP and EOPNOTSUPP are one number on Linux: as cases of a switch they would clash.
    return errorNumber == EINVAL || errorNumber == ENOTSUP || errorNumber == EOPNOTSUPP || errorNumber == ENOSYS;
}

void RaiseFileError(int32_t number, const QString& text) {
    throw KytError(number, text);
}

}  // namespace kytdb::ErrorDescriptions
