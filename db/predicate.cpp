// SQL text of a filter predicate: only quoted names and placeholders.
#include "predicate.h"

#include "schema.h"

Predicate &Predicate::equal(const QString &field, const QVariant &value)
{
    return add({field, Op::Equal, {value}});
}

Predicate &Predicate::atLeast(const QString &field, const QVariant &value)
{
    return add({field, Op::AtLeast, {value}});
}

Predicate &Predicate::atMost(const QString &field, const QVariant &value)
{
    return add({field, Op::AtMost, {value}});
}

Predicate &Predicate::in(const QString &field, const QVariantList &values)
{
    return add({field, Op::In, values});
}

Predicate &Predicate::isBlank(const QString &field)
{
    return add({field, Op::IsBlank, {}});
}

// Every builder ends here. Terms are never merged, so two terms on one field become two ANDed
// conditions.
Predicate &Predicate::add(Term term)
{
    m_terms.push_back(std::move(term));
    return *this;
}

QString Predicate::sql(QVariantList &params) const
{
    // "1" is always true, so a caller can put it into a WHERE clause unchanged.
    if (m_terms.empty())
        return QStringLiteral("1");
    QStringList parts;
    for (const Term &term : m_terms) {
        const QString name = schema::quoted(term.field);
        switch (term.op) {
        case Op::Equal:
            parts.append(name + QStringLiteral(" = ?"));
            params.append(term.values.value(0));
            break;
        case Op::AtLeast:
            parts.append(name + QStringLiteral(" >= ?"));
            params.append(term.values.value(0));
            break;
        case Op::AtMost:
            parts.append(name + QStringLiteral(" <= ?"));
            params.append(term.values.value(0));
            break;
        case Op::In:
            // An empty list matches no row: the term becomes the always-false "0" and binds
            // nothing.
            if (term.values.isEmpty()) {
                parts.append(QStringLiteral("0"));
                break;
            }
            parts.append(name + QStringLiteral(" IN (") + QStringList(term.values.size(), QStringLiteral("?")).join(u',')
                         + u')');
            // Values are appended in placeholder order, after whatever `params` already holds for
            // earlier placeholders of the caller's statement.
            params.append(term.values);
            break;
        case Op::IsBlank:
            // coalesce turns NULL into '' and trim drops spaces, so null, empty and space-only
            // values all match. No value is bound.
            parts.append(QStringLiteral("trim(coalesce(%1, '')) = ''").arg(name));
            break;
        }
    }
    // Each part is parenthesised. For example, equal("Type", x).atLeast("Nr", y) gives ("Type" =
    // ?) AND ("Nr" >= ?) and appends x, y.
    return u'(' + parts.join(QStringLiteral(") AND (")) + u')';
}

