// SPDX-License-Identifier: GPL-2.0-or-later
// The caching headers of the server's answers: an entity tag made from the
// answer's bytes, Last-Modified, and the conditional requests that a
// browser or a calendar sends to ask whether what it holds is still
// current (If-None-Match, If-Modified-Since), answered 304 with no body.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw::serve {

// A strong entity tag of the bytes: "\"" + 16 hex digits + "\"".
std::string entity_tag(std::string_view bytes);

// An HTTP date (IMF-fixdate, RFC 9110): "Sun, 06 Nov 1994 08:49:37 GMT".
std::string http_date(std::int64_t unix_seconds);
// An IMF-fixdate back to seconds since 1970; nothing for any other text.
std::optional<std::int64_t> parse_http_date(std::string_view text);

// Whether a request that sent these headers ("" when absent) already holds
// the answer with `tag`, last modified at `last_modified`: If-None-Match
// (a list of tags, or "*"; weak tags compare by their opaque part) decides
// when it is sent, else If-Modified-Since.
bool holds_current(std::string_view if_none_match, std::string_view if_modified_since, std::string_view tag,
                   std::int64_t last_modified);

}  // namespace tw::serve
