// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/serve/respond.h"

#include "tools/serve/caching.h"

namespace tw::serve {

const HeaderList SECURITY_HEADERS = {
    {"Content-Security-Policy",
     "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
     "form-action 'self'; base-uri 'none'; frame-ancestors 'none'"},
    {"X-Content-Type-Options", "nosniff"},
    {"Referrer-Policy", "no-referrer"},
};

void respond(const httplib::Request& request, httplib::Response& response, const ServeContext& context) {
  Reply reply = reply_to(request.path, request.params, context);
  if (!reply.cacheable) {
    response.status = reply.status;
    response.set_header("Cache-Control", "no-store");
    response.set_content(std::move(reply.body), reply.content_type);
    return;
  }
  // Every answer is the same for the same question until the program
  // changes (or, without a date, until the day does): a client revalidates
  // its copy each time and gets a 304 while the tag is the same.
  const std::string tag = entity_tag(reply.body);
  response.set_header("ETag", tag);
  response.set_header("Last-Modified", http_date(context.started));
  response.set_header("Cache-Control", "no-cache");
  if (holds_current(request.get_header_value("If-None-Match"), request.get_header_value("If-Modified-Since"), tag,
                    context.started)) {
    response.status = 304;
    response.set_header("Content-Length", std::to_string(reply.body.size()));
    return;
  }
  response.status = reply.status;
  response.set_content(std::move(reply.body), reply.content_type);
}

}  // namespace tw::serve
