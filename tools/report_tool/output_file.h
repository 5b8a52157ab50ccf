// Writing a program's whole output to where --out names it.
#pragma once

#include <string>
#include <string_view>

namespace tw::report_tool {

// Writes `bytes` to `path`: "-" is standard output; a regular file (or a
// new one) is written to a temporary file beside it and renamed over it
// once complete, so that a failure leaves the old file or none; a device or
// a FIFO is written directly.  A symbolic link is followed.  Standard output
// and devices report a closed pipe (EPIPE) as an error.  Gives "" or a
// one-line message naming the path and the system's reason.
std::string write_output(const std::string& path, std::string_view bytes);

}  // namespace tw::report_tool
