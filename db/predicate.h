// A row filter as data: an AND of terms "field op value" whose values are always bound,
// never spliced into SQL text.
#pragma once

#include <QString>
#include <QVariant>

#include <vector>

class Predicate
{
public:
    enum class Op { Equal, AtLeast, AtMost, In, IsBlank };

    struct Term {
        QString field;
        Op op = Op::Equal;
        QVariantList values;   // one value, a list for In, none for IsBlank
        bool operator==(const Term &) const = default;
    };

    // Builders; each returns *this so terms chain: Predicate().equal("Type", "K").
    Predicate &equal(const QString &field, const QVariant &value);
    Predicate &atLeast(const QString &field, const QVariant &value);
    Predicate &atMost(const QString &field, const QVariant &value);
    Predicate &in(const QString &field, const QVariantList &values);
    // Null, empty or only blanks.
    Predicate &isBlank(const QString &field);

    bool isEmpty() const { return m_terms.empty(); }
    const std::vector<Term> &terms() const { return m_terms; }

    // The SQL condition with "?" placeholders, appending the values to `params`;
    // "1" when empty. Field names are quoted.
    QString sql(QVariantList &params) const;

    bool operator==(const Predicate &) const = default;

private:
    Predicate &add(Term term);
    std::vector<Term> m_terms;
};
