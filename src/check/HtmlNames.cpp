#include "check/HtmlNames.h"

#include <QString>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {
#include "check/HtmlNameData.inc"

template <size_t N> bool holds(const char *const (&list)[N], QStringView name)
{
    // Names are ASCII; anything else is in no list.
    QByteArray key;
    key.reserve(name.size());
    for (QChar c : name) {
        if (c.unicode() > 0x7f)
            return false;
        key.append(char(c.unicode()));
    }
    const std::string_view k(key.constData(), size_t(key.size()));
    return std::binary_search(std::begin(list), std::end(list), k,
                              [](auto a, auto b) { return std::string_view(a) < std::string_view(b); });
}
} // namespace

namespace HtmlNames {
bool isElement(QStringView name) { return holds(kElements, name); }

bool isObsoleteElement(QStringView name) { return holds(kObsoleteElements, name); }

bool isAttribute(QStringView element, QStringView attribute)
{
    if (attribute.startsWith(u"data-") || attribute.startsWith(u"aria-") || attribute == u"role")
        return true;
    if (holds(kGlobalAttributes, attribute))
        return true;
    return holds(kElementAttributes, QString(element.toString() + u' ' + attribute.toString()));
}
} // namespace HtmlNames
