// SPDX-License-Identifier: GPL-2.0-or-later
// Small pieces for writing HTML and links: text escaped for HTML and query
// values percent-encoded, so that no name, reason or parameter can change
// what a page or a link means.
#pragma once

#include <string>
#include <string_view>

namespace tw::serve {

// Text for an HTML element or a quoted attribute: & < > " ' as references.
std::string html_text(std::string_view text);

// A query value: every byte but the unreserved characters of RFC 3986 as %XX.
std::string query_value(std::string_view text);

}  // namespace tw::serve
