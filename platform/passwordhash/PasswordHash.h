#pragma once

#include <QString>

// One-way password hashes in the bcrypt "$2b$" form (60 characters).
namespace kyt::platform::PasswordHash {

constexpr int kProductCost = 12;
// The costs a hash may carry. Each step doubles the time a check takes, and the cost is read from the stored
// hash: a file that anyone could write must not be able to make one check last for minutes or days.
constexpr int kMinCost = 4;
constexpr int kMaxCost = 14;

// Hashes the UTF-8 bytes of the password at the given cost (kMinCost to kMaxCost), NUL characters
// included: "ab" never matches a hash of "ab\0cd". Only the first 72 bytes count, as bcrypt
// defines. Returns the empty text when hashing failed or the cost is outside that range.
QString Hash(const QString& password, int cost = kProductCost);

// True when the password matches a hash of the form Hash writes ("$2b$", a two-digit cost from kMinCost to
// kMaxCost, "$", 53 characters of bcrypt's alphabet). Any other text never matches and is never computed.
bool Verify(const QString& password, const QString& hash);

}  // namespace kyt::platform::PasswordHash
