#include "kytdb/regulation/InfoAggregator.h"

#include "kytdb/core/ErrorDescriptions.h"

namespace kytdb {

void InfoAggregator::Clear() {
    m_texts.clear();
}

bool InfoAggregator::IsEmpty() const {
    return m_texts.isEmpty();
}

void InfoAggregator::Add(const InfoAggregator& objInfoAggegator) {
    // Copy first: the other aggregator may be this one.
    const QStringList texts = objInfoAggegator.m_texts;
    m_texts.append(texts);
}

void InfoAggregator::AddInfo(const QString& strInformation) {
    m_texts.append(strInformation);
}

void InfoAggregator::PrefixInfo(const QString& strInformation) {
    m_texts.prepend(strInformation);
}

QString InfoAggregator::GetFirst() const {
    if (m_texts.isEmpty()) {
        ErrorDescriptions::RaiseError(KytErrorCode::IndexOutOfBounds,
                                      QStringLiteral("Expected at least one item in info aggregator."));
    }
    return m_texts.first();
}

QString InfoAggregator::GetSingle() const {
    if (m_texts.size() != 1) {
        ErrorDescriptions::RaiseError(KytErrorCode::IndexOutOfBounds,
                                      QStringLiteral("Expected only one item in info aggregator."));
    }
    return m_texts.first();
}

QString InfoAggregator::Join(const QString& strSeperator) const {
    QString joined;
    for (const QString& text : m_texts) {
        if (!joined.isEmpty()) joined += strSeperator;
        joined += text;
    }
    return joined;
}

}  // namespace kytdb
