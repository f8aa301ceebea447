#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace kytdb {

// An ordered list of (value, description) pairs: the shape in which every list of choices is held. Pairs are only
// appended; values and descriptions may repeat, and every lookup takes the first match.
class EnumMatrix {
public:
    // Appends the other list's pairs in order, each with the other list's first description of its value.
    void AddEnumMatrix(const EnumMatrix& other);
    void Add(int16_t value, const QString& description);

    int16_t Count() const;

    // The value at a position from 1; "Subscript out of range" (9) outside 1 to Count.
    int16_t Item(int16_t position) const;

    // Position from 1 of the first pair with the value; raises "Enum not found " with the value (number 1).
    int16_t Ordinal(int16_t value) const;
    // Raises "Invalid enum: " with the value (number 1).
    QString Description(int16_t value) const;
    // Value of the first description equal to the text without regard to case; raises "Invalid description: "
    // with the text (number 1).
    int16_t EnumValue(const QString& description) const;

    // A whole number is looked for among the values, a text among the descriptions (without regard to case).
    bool Exists(int16_t value) const;
    bool Exists(int32_t value) const;
    bool Exists(const QString& description) const;
    bool Exists(const char* description) const { return Exists(QString::fromUtf8(description)); }
    // Any other kind of argument raises "Invalid data type, must be a string or integer" (number 1).
    [[noreturn]] bool Exists(double value) const;

    // The descriptions in order; iterating the list itself yields the same.
    QStringList Enumerator() const;
    std::vector<int16_t> EnumValues() const;

    class const_iterator;
    const_iterator begin() const;
    const_iterator end() const;

private:
    struct Pair {
        int16_t value;
        QString description;
    };

    const Pair* FindValue(int32_t value, int16_t* position = nullptr) const;
    const Pair* FindDescription(const QString& description) const;

    std::vector<Pair> m_pairs;

public:
    class const_iterator {
    public:
        using Inner = std::vector<Pair>::const_iterator;
        explicit const_iterator(Inner it) : m_it(it) {}
        const QString& operator*() const { return m_it->description; }
        const_iterator& operator++() {
            ++m_it;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_it == other.m_it; }
        bool operator!=(const const_iterator& other) const { return m_it != other.m_it; }

    private:
        Inner m_it;
    };
};

inline EnumMatrix::const_iterator EnumMatrix::begin() const {
    return const_iterator(m_pairs.begin());
}
inline EnumMatrix::const_iterator EnumMatrix::end() const {
    return const_iterator(m_pairs.end());
}

}  // namespace kytdb
