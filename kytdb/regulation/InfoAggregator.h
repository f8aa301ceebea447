#pragma once

#include <QString>
#include <QStringList>

namespace kytdb {

// The ordered explanation texts that a rule result carries back to whoever shows it.
class InfoAggregator {
public:
    void Clear();
    // An empty text still counts as a text.
    bool IsEmpty() const;
    // Appends every text of the other aggregator in its order; adding an aggregator to itself doubles it.
    void Add(const InfoAggregator& objInfoAggegator);
    void AddInfo(const QString& strInformation);
    // On an empty aggregator the text becomes the only one, so a headline always shows.
    void PrefixInfo(const QString& strInformation);
    // Raises "Index: Expected at least one item in info aggregator. out of bounds" when empty.
    QString GetFirst() const;
    // Raises library error 2 unless exactly one text is held.
    QString GetSingle() const;
    // The separator goes only after a non-empty result, so leading empty texts vanish and a later empty text
    // leaves two separators in a row.
    QString Join(const QString& strSeperator) const;

    QStringList Enumerator() const { return m_texts; }
    QStringList::const_iterator begin() const { return m_texts.cbegin(); }
    QStringList::const_iterator end() const { return m_texts.cend(); }

private:
    QStringList m_texts;
};

}  // namespace kytdb
