#pragma once

#include <QString>

// One-way password hashes in the bcrypt "$2b$" form (60 characters).
namespace kyt::platform::PasswordHash {

constexpr int kProductCost = 12;

// Hashes the UTF-8 bytes of the password at the given cost (4 to 31). Only the first 72 bytes count, as
// bcrypt defines. Returns the empty text when hashing failed.
QString Hash(const QString& password, int cost = kProductCost);

// True when the password matches a hash made by Hash; false for an empty or malformed hash.
bool Verify(const QString& password, const QString& hash);

}  // namespace kyt::platform::PasswordHash
