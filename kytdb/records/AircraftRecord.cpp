#include "kytdb/records/AircraftRecord.h"

#include "kytdb/core/Misc.h"
#include "kytdb/core/RecordCodec.h"

namespace kytdb {
namespace {

const QString kPlaceholderRegistration = QStringLiteral("AAA");
const QString kPlaceholderType = QStringLiteral("C000");

QString Trimmed(const FixedText& text) {
    return Misc::TrimChar(text.Text(), QStringLiteral(" "));
}

}  // namespace

AircraftRecord AircraftRecord::FromBytes(const QByteArray& bytes) {
    return DecodeRecord<AircraftRecord>(bytes);
}

QByteArray AircraftRecord::ToBytes() const {
    return EncodeRecord(*this, kLength);
}

QString AircraftRecord::TrimmedRegistration() const {
    return Trimmed(Registration);
}

QString AircraftRecord::TrimmedType() const {
    return Trimmed(TheType);
}

AircraftRecord AircraftRecord::Placeholder(int16_t id) {
    AircraftRecord record;
    record.ID = id;
    record.Registration.SetText(kPlaceholderRegistration);
    record.TheType.SetText(kPlaceholderType);
    return record;
}

bool AircraftRecord::NamesAnAircraft() const {
    return ID > 0 && !TrimmedRegistration().isEmpty();
}

bool AircraftRecord::IsPlaceholder() const {
    return TrimmedRegistration() == kPlaceholderRegistration && TrimmedType() == kPlaceholderType;
}

}  // namespace kytdb
