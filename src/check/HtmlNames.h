#pragma once

#include <string_view>

// The names of HTML's elements and attributes, from the lists browsers and the standard
// keep (see HtmlNameData.inc). Names are given lower case, as the parser leaves them.
namespace HtmlNames {
bool isElement(std::string_view name);
bool isObsoleteElement(std::string_view name);
// True for an attribute element may carry: one of its own, a global one (events included),
// data-*, aria-* and role.
bool isAttribute(std::string_view element, std::string_view attribute);
// A custom element's name holds a hyphen.
inline bool isCustomElement(std::string_view name) { return name.find('-') != name.npos; }
} // namespace HtmlNames
