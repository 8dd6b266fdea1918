/*
 * Reads HTML name lists once from a JSON object embedded as bytes, and answers lookups on them
 * with the element and attribute names lower-cased. The object's keys "elements", "void",
 * "attributes", "values" and "entities" fill the five members, and the "*" key holds the entries
 * shared by all elements.
 */
#include "markup/MarkupNames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

// Passed to QByteArray as a null-terminated string, so the JSON ends at the first zero byte.
extern const unsigned char kMarkupNamesJson[];

namespace {

QStringList strings(const QJsonValue &value)
{
    QStringList out;
    for (const QJsonValue &item : value.toArray())
        out.append(item.toString());
    return out;
}

const QString kGlobal = QStringLiteral("*");

} // namespace

const MarkupNames &MarkupNames::instance()
{
    // A function-local static: built on the first call, and only once, even with threads.
    static const MarkupNames names;
    return names;
}

MarkupNames::MarkupNames()
{
    // If the bytes do not parse as a JSON object, object() is empty and every list stays empty.
    const QJsonObject data =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char *>(kMarkupNamesJson)))
            .object();
    m_elements = strings(data.value(u"elements"));
    const QStringList voids = strings(data.value(u"void"));
    m_void = QSet<QString>(voids.begin(), voids.end());
    const QJsonObject attributes = data.value(u"attributes").toObject();
    for (auto it = attributes.begin(); it != attributes.end(); ++it)
        m_attributes.insert(it.key(), strings(it.value()));
    const QJsonObject values = data.value(u"values").toObject();
    for (auto element = values.begin(); element != values.end(); ++element) {
        const QJsonObject byAttribute = element.value().toObject();
        auto &own = m_values[element.key()];
        for (auto it = byAttribute.begin(); it != byAttribute.end(); ++it)
            own.insert(it.key(), strings(it.value()));
    }
    for (const QJsonValue &entity : data.value(u"entities").toArray()) {
        const QJsonArray pair = entity.toArray();
        m_entities.emplace_back(pair.at(0).toString(), pair.at(1).toString());
    }
}

bool MarkupNames::isVoid(QStringView name) const
{
    return m_void.contains(name.toString().toLower());
}

QStringList MarkupNames::attributes(QStringView element) const
{
    // For example, "A" gives the list stored under "a" plus the global ones; the sort and
    // removeDuplicates drop a name that is in both.
    QStringList out =
        m_attributes.value(element.toString().toLower()) + m_attributes.value(kGlobal);
    out.sort();
    out.removeDuplicates();
    return out;
}

QStringList MarkupNames::values(QStringView element, QStringView attribute) const
{
    const QString name = attribute.toString().toLower();
    const QStringList own = m_values.value(element.toString().toLower()).value(name);
    // The element's own list comes first, and the global list is used only when the element has
    // none for that attribute.
    return own.isEmpty() ? m_values.value(kGlobal).value(name) : own;
}
