#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>

namespace kytdb {

// The one exception type the library throws: a numbered error with the text the user reads.
class KytError : public std::runtime_error {
public:
    KytError(int32_t number, const QString& description);

    int32_t Number() const { return m_number; }
    QString Description() const { return m_description; }

private:
    int32_t m_number;
    QString m_description;
};

// Base of the library's own error numbers; a library error's number is this plus its code.
constexpr int32_t kKytErrorBase = static_cast<int32_t>(0x80040000u);

// Codes of the library's error table.
enum class KytErrorCode : int32_t {
    General = 1,
    IndexOutOfBounds = 2,
    InvalidName = 3,
    InvalidDataType = 4,
    PilotNotFound = 5,
    ObjectNotSaved = 6,
    InvalidIndex = 7,
    Locked = 8,
    ObjectIsNothing = 9,
    AircraftExists = 10,
    PilotExists = 11,
    AircraftTypeExists = 12,
    InvalidArgument = 14,
    ObjectDoesNotExist = 15,
    Undeletable = 16,
    ObjectExists = 17,
    NotSupported = 18,
    Deprecated = 19,
};

constexpr int32_t ErrorNumber(KytErrorCode code) {
    return kKytErrorBase + static_cast<int32_t>(code);
}

// Numbers of the run-time errors that reach callers beside the library's own table.
enum RuntimeErrorNumber : int32_t {
    kytRtInvalidCall = 5,
    kytRtOverflow = 6,
    kytRtSubscriptOutOfRange = 9,
    kytRtFileNotFound = 53,
    kytRtFileAlreadyOpen = 55,
    kytRtBadRecordLength = 59,
    kytRtDiskFull = 61,
    kytRtInputPastEnd = 62,
    kytRtBadRecordNumber = 63,
    kytRtPermissionDenied = 70,
    kytRtPathFileAccess = 75,
    kytRtPathNotFound = 76,
};

}  // namespace kytdb
