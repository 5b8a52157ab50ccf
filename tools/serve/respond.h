// SPDX-License-Identifier: GPL-2.0-or-later
// The answers of answers.h as HTTP responses: content type, caching
// headers (ETag, Last-Modified, Cache-Control) and the 304 of a conditional
// request whose copy is current.  Every response also carries the headers
// of SECURITY_HEADERS (set on the server, refusals included).
#pragma once

#include <httplib.h>

#include "tools/serve/answers.h"
#include "tools/serve/http_server.h"

namespace tw::serve {

// The page loads nothing but its own files, runs no script but its own,
// may not be framed, and no link tells another site where it came from.
extern const HeaderList SECURITY_HEADERS;

void respond(const httplib::Request& request, httplib::Response& response, const ServeContext& context);

}  // namespace tw::serve
