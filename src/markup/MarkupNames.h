#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The HTML names the typing help offers: elements, the void ones, the attributes of each
// element, the values of enumerated attributes and the named character references. They are
// the lists of the npm packages pinned in markup/names/, made into data at build time.
class MarkupNames
{
public:
    // The lists, read once, on first use.
    static const MarkupNames &instance();

    // Every element name, sorted.
    const QStringList &elements() const { return m_elements; }
    // An element with no end tag (br, img, input, ...); name in any case.
    bool isVoid(QStringView name) const;
    // The attributes an element may have, its own and the global ones, sorted.
    QStringList attributes(QStringView element) const;
    // The values an enumerated attribute of element takes; empty for any other attribute.
    QStringList values(QStringView element, QStringView attribute) const;
    // Each reference's name (without "&" and ";") and the text it stands for, sorted by name.
    const std::vector<std::pair<QString, QString>> &entities() const { return m_entities; }

private:
    MarkupNames();

    QStringList m_elements;
    QSet<QString> m_void;
    QHash<QString, QStringList> m_attributes; // "*": the global ones
    QHash<QString, QHash<QString, QStringList>> m_values;
    std::vector<std::pair<QString, QString>> m_entities;
};
