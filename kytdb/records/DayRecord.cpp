/*
 * Converts a day record to and from its file bytes and gives access to the values packed inside
 * its 32-bit words. Getters copy a word into a byte or bit transformer and pick out one part.
 * Setters load the stored word, replace only their own bytes and store it back, so neighbouring
 * units and reserved bytes survive. Approach kinds and duty units are numbered from 1, and a
 * number outside their range raises an error before anything is read or written.
 */
#include "kytdb/records/DayRecord.h"

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/LongToBitTransformer.h"
#include "kytdb/core/LongToByteArrayTransformer.h"
#include "kytdb/core/RecordCodec.h"
#include "kytdb/core/Rounding.h"

namespace kytdb {
namespace {

constexpr int16_t kDisplacementByte = 1;
constexpr int16_t kFlagsByte = 2;
constexpr int16_t kMultiPilotBit = 1;
constexpr int16_t kUrgentBit = 2;
constexpr int16_t kMusteringBit = 3;

uint8_t ByteOf(int32_t word, int16_t index) {
    LongToByteArrayTransformer bytes;
    bytes.setLongValue(word);
    return bytes.ByteValue(index);
}

// The flag byte is taken out of the word first, so bits are numbered within that byte and the
// displacement and reserved bytes play no part.
bool FlagBit(int32_t displacementAndFlags, int16_t bit) {
    LongToBitTransformer flags;
    flags.setLongValue(ByteOf(displacementAndFlags, kFlagsByte));
    return flags.Bit(bit);
}

// Must run before DutyUnitWord and ByteInWord, which do not check: unit 17 would land in the last
// word and unit 0 in the first.
void CheckDutyUnit(int16_t unit) {
    if (unit < 1 || unit > DayRecord::kDutyUnitCount) ErrorDescriptions::RaiseSubscriptOutOfRange();
}

// A template so that const getters and the setter share one mapping; the setter gets a reference
// it can write through. Unit 7 gives (7 - 1) / 4 = 1, the word of units 5 to 8, and ByteInWord
// places it at byte 3.
template <class Record>
auto& DutyUnitWord(Record& r, int16_t unit) {
    switch ((unit - 1) / 4) {
        case 0:
            return r.DutyUnits1To4;
        case 1:
            return r.DutyUnits5To8;
        case 2:
            return r.DutyUnits9To12;
        default:
            return r.DutyUnits13To16;
    }
}

int16_t ByteInWord(int16_t unit) {
    return static_cast<int16_t>((unit - 1) % 4 + 1);
}

// Each kind is named rather than reached by an offset from Approach1, because Approach3 lies
// before Approach2 in the record.
template <class Record>
auto& ApproachField(Record& r, int16_t kind) {
    switch (kind) {
        case 1:
            return r.Approach1;
        case 2:
            return r.Approach2;
        case 3:
            return r.Approach3;
        case 4:
            return r.Approach4;
        case 5:
            return r.Approach5;
        case 6:
            return r.Approach6;
        default:
            ErrorDescriptions::RaiseSubscriptOutOfRange();
    }
}

}  // namespace

// Days are held by the million: a day in memory stays the size of its record, give or take alignment.
static_assert(sizeof(DayRecord) <= DayRecord::kLength + 8);

DayRecord DayRecord::FromBytes(const QByteArray& bytes) { return DecodeRecord<DayRecord>(bytes); }

QByteArray DayRecord::ToBytes() const { return EncodeRecord(*this, kLength); }

int32_t DayRecord::Approach(int16_t kind) const {
    return ApproachField(*this, kind);
}

void DayRecord::setApproach(int16_t kind, int32_t value) {
    ApproachField(*this, kind) = value;
}

uint8_t DayRecord::DisplacementByte() const {
    return ByteOf(DisplacementAndFlags, kDisplacementByte);
}

bool DayRecord::MultiPilotCrew() const {
    return FlagBit(DisplacementAndFlags, kMultiPilotBit);
}

bool DayRecord::UrgentOperation() const {
    return FlagBit(DisplacementAndFlags, kUrgentBit);
}

bool DayRecord::MusteringOperation() const {
    return FlagBit(DisplacementAndFlags, kMusteringBit);
}

void DayRecord::setDisplacementAndFlags(uint8_t displacementByte, bool multiPilotCrew, bool urgentOperation,
                                        bool musteringOperation) {
    LongToBitTransformer flags;
    flags.setBit(kMultiPilotBit, multiPilotCrew);
    flags.setBit(kUrgentBit, urgentOperation);
    flags.setBit(kMusteringBit, musteringOperation);

    LongToByteArrayTransformer word;
    // Starting from the stored word is what keeps bytes 3 and 4 as they were read.
    word.setLongValue(DisplacementAndFlags);
    word.setByteValue(kDisplacementByte, displacementByte);
    word.setByteValue(kFlagsByte, static_cast<uint8_t>(flags.LongValue()));
    DisplacementAndFlags = word.LongValue();
}

float DayRecord::DutyUnitHours(int16_t unit) const {
    CheckDutyUnit(unit);
    return Rounding::TenthsToHours(ByteOf(DutyUnitWord(*this, unit), ByteInWord(unit)));
}

void DayRecord::setDutyUnitHours(int16_t unit, float hours) {
    CheckDutyUnit(unit);
    // Converted before the word is touched, so hours that do not fit a byte raise while the record
    // is still unchanged. 7.5 hours are stored as 75.
    const uint8_t tenths = Rounding::ToByte(static_cast<double>(hours * 10.0f));
    int32_t& stored = DutyUnitWord(*this, unit);
    LongToByteArrayTransformer word;
    word.setLongValue(stored);
    // Replaces one byte of the copy; the other three units of the word keep theirs when it is
    // stored back.
    word.setByteValue(ByteInWord(unit), tenths);
    stored = word.LongValue();
}

}  // namespace kytdb
