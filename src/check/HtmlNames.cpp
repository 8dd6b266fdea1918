/*
 * Looks up names in sorted lists of HTML element and attribute names. isAttribute accepts data-*,
 * aria-* and role first, then global attributes, then an "element attribute" key built on the
 * stack.
 */
#include "check/HtmlNames.h"

#include <algorithm>
#include <iterator>

namespace {
#include "check/HtmlNameData.inc"

template <size_t N> bool holds(const char *const (&list)[N], std::string_view name)
{
    // binary_search needs each list sorted in this same byte order of string_view, or lookups
    // miss.
    return std::binary_search(std::begin(list), std::end(list), name, [](auto a, auto b) {
        return std::string_view(a) < std::string_view(b);
    });
}
} // namespace

namespace HtmlNames {
bool isElement(std::string_view name) { return holds(kElements, name); }

bool isObsoleteElement(std::string_view name) { return holds(kObsoleteElements, name); }

bool isAttribute(std::string_view element, std::string_view attribute)
{
    if (attribute.starts_with("data-") || attribute.starts_with("aria-") || attribute == "role")
        return true;
    if (holds(kGlobalAttributes, attribute))
        return true;
    // The pairs are kept as "element attribute".
    char key[128];
    // The key for "a" and "href" takes 1 + 1 + 4 = 6 bytes. A longer pair than the buffer can hold
    // is answered false instead.
    if (element.size() + attribute.size() + 1 > sizeof key)
        return false;
    std::copy(element.begin(), element.end(), key);
    key[element.size()] = ' ';
    std::copy(attribute.begin(), attribute.end(), key + element.size() + 1);
    return holds(kElementAttributes, std::string_view(key, element.size() + attribute.size() + 1));
}
} // namespace HtmlNames
