#pragma once

#include <QStringView>

// The names of HTML's elements and attributes, from the lists browsers and the standard
// keep (see HtmlNameData.inc). Names are given lower case, as the parser leaves them.
namespace HtmlNames {
bool isElement(QStringView name);
bool isObsoleteElement(QStringView name);
// True for an attribute element may carry: one of its own, a global one (events included),
// data-*, aria-* and role.
bool isAttribute(QStringView element, QStringView attribute);
// A custom element's name holds a hyphen.
inline bool isCustomElement(QStringView name) { return name.contains(u'-'); }
} // namespace HtmlNames
