#include "kyt/setup/SetupNumbers.h"

#include <QRegularExpression>
#include <cmath>

#include "kytdb/core/Rounding.h"

namespace kyt::SetupNumbers {
namespace {

QString WithoutSpacing(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n') kept.append(c);
    }
    return kept;
}

}  // namespace

double Read(const QString& text) {
    // An exponent counts only with its digits, and a point only with a digit on one side of it.
    static const QRegularExpression leadingNumber(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?"));
    const QRegularExpressionMatch match = leadingNumber.match(WithoutSpacing(text));
    if (!match.hasMatch()) return 0.0;
    // An overflow gives an infinity and an underflow 0, both wanted here; the flag says nothing more.
    const double value = match.captured(0).toDouble();
    return value == 0.0 ? 0.0 : value;  // no "-0"
}

double Whole(double value) {
    return std::nearbyint(value);
}

int16_t WholeSetting(const QString& text) {
    return kytdb::Rounding::ToInt16(Read(text));
}

QString Shortest(double value) {
    return QString::number(value == 0.0 ? 0.0 : value, 'g', 15);
}

}  // namespace kyt::SetupNumbers
