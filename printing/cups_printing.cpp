// SPDX-License-Identifier: GPL-2.0-or-later
// The CUPS client of system_printing.h, built into tidewicker-cups.so: the
// only file that includes libcups.
#include <cups/cups.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "printing/system_printing.h"

namespace tw {

namespace {

// The server gives paper sizes in hundredths of a millimetre: 2540 to the inch, and 72 points to
// the inch, so about 35.28 to the point.
constexpr double HUNDREDTHS_OF_MM_PER_POINT = 2540.0 / 72.0;

// Never ask: a queue that wants a password refuses the job instead, and
// nothing waits for an answer on a terminal the program draws on.
const char* no_password(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

struct HttpCloser {
  void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpCloser>;

struct IppDeleter {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

std::string server_shown() {
  const char* server = cupsServer();
  // A name that starts with a slash is the path of a local socket, which has no port to show.
  if (server != nullptr && server[0] == '/') return server;
  return std::string(server != nullptr ? server : "localhost") + ":" + std::to_string(ippPort());
}

// One call's connection to the server, and the moment it gives up: every
// wait for an answer ends there, however many requests the call makes.
class Server {
 public:
  // The deadline is fixed before connecting, so time spent on the connection counts against the
  // requests that follow. On failure `error` is filled and the object tests false; callers must
  // check that before using get().
  explicit Server(std::string& error)
      : deadline_(std::chrono::steady_clock::now() + std::chrono::milliseconds(SYSTEM_PRINTING_TIMEOUT_MS)) {
    // With no password callback of its own, libcups would fall back on its default one, which
    // prompts on the terminal.
    cupsSetPasswordCB2(no_password, nullptr);
    cupsSetServer(nullptr);  // the server as the environment and client.conf name it now
    http_.reset(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             SYSTEM_PRINTING_TIMEOUT_MS, nullptr));
    if (!http_) {
      error = "No CUPS server answers at " + server_shown() + ".";
      return;
    }
    // While an answer is outstanding, libcups calls keep_waiting after every quarter second of
    // silence. It is handed the address of deadline_, so the object must stay where it is; that is
    // why copying is deleted.
    httpSetTimeout(http_.get(), WAIT_STEP_S, keep_waiting, &deadline_);
  }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  explicit operator bool() const { return http_ != nullptr; }
  http_t* get() const { return http_.get(); }
  bool timed_out() const { return std::chrono::steady_clock::now() >= deadline_; }
  // The message for a request that got no answer in time.
  static std::string silent() { return "The CUPS server at " + server_shown() + " does not answer."; }

 private:
  static constexpr double WAIT_STEP_S = 0.25;
  static int keep_waiting(http_t*, void* deadline) {
    // Nonzero tells libcups to go on waiting, 0 to give the request up.
    return std::chrono::steady_clock::now() < *static_cast<std::chrono::steady_clock::time_point*>(deadline) ? 1 : 0;
  }

  // Declared before http_, so it is destroyed after it and the callback's pointer stays valid
  // while the connection closes.
  std::chrono::steady_clock::time_point deadline_;
  Connection http_;
};

std::string last_error() {
  const char* text = cupsLastErrorString();
  return text != nullptr && text[0] != '\0' ? text : "no answer";
}

std::string printer_uri(const std::string& queue) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                   queue.c_str());
  return uri;
}

// Keeps no state between calls: each method opens its own Server, and so has its own deadline, and
// reports failure in its result.
class CupsPrinting final : public SystemPrinting {
 public:
  SystemPrinterList printers() const override {
    SystemPrinterList list;
    const Server http(list.error);
    if (!http) return list;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http.get(), &dests);
    // A count of 0 alone is not an error, since a server may have no printers. The deadline is
    // tested first so that a silent server gets its own message; IPP_STATUS_OK_EVENTS_COMPLETE is
    // the highest of the success codes, so anything above it is a failure.
    if (count == 0 && http.timed_out()) {
      list.error = Server::silent();
    } else if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
      list.error = "The CUPS server at " + server_shown() + " gives no printers: " + last_error() + ".";
    }
    for (int i = 0; i < count; ++i) {
      if (dests[i].instance != nullptr) continue;  // a set of options, not a queue of its own
      list.names.emplace_back(dests[i].name);
      if (dests[i].is_default) list.default_name = dests[i].name;
    }
    cupsFreeDests(count, dests);
    return list;
  }

  SystemPrinterState state(const std::string& queue) const override {
    SystemPrinterState state;
    const Server http(state.problem);
    if (!http) return state;
    // Not wrapped in Ipp, because cupsDoRequest frees the request itself; only the response is
    // ours to delete.
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printer_uri(queue).c_str());
    static const char* const WANTED[] = {"printer-state", "printer-is-accepting-jobs", "media-col-default"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, WANTED);
    const Ipp response(cupsDoRequest(http.get(), request, "/"));
    if (!response || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
      if (http.timed_out()) {
        state.problem = Server::silent();
      } else if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
        state.problem = "System printer " + queue + " is not known.";
      } else {
        state.problem = "System printer " + queue + ": " + last_error() + ".";
      }
      return state;
    }
    // A stopped queue is reported ahead of one that refuses jobs. An attribute the server leaves
    // out counts as no problem, and the paper size is read in either case.
    if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM);
        a != nullptr && ippGetInteger(a, 0) == IPP_PSTATE_STOPPED) {
      state.problem = "System printer " + queue + " is stopped.";
    } else if (ipp_attribute_t* accepting = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
               accepting != nullptr && !ippGetBoolean(accepting, 0)) {
      state.problem = "System printer " + queue + " is not accepting jobs.";
    }
    // Goes down through nested collections, media-col-default to media-size to the two dimensions.
    // If any level is absent or a dimension is not positive, both paper fields keep their
    // defaults.
    if (ipp_attribute_t* media = ippFindAttribute(response.get(), "media-col-default", IPP_TAG_BEGIN_COLLECTION)) {
      ipp_t* col = ippGetCollection(media, 0);
      ipp_attribute_t* size = col != nullptr ? ippFindAttribute(col, "media-size", IPP_TAG_BEGIN_COLLECTION) : nullptr;
      ipp_t* dims = size != nullptr ? ippGetCollection(size, 0) : nullptr;
      ipp_attribute_t* x = dims != nullptr ? ippFindAttribute(dims, "x-dimension", IPP_TAG_INTEGER) : nullptr;
      ipp_attribute_t* y = dims != nullptr ? ippFindAttribute(dims, "y-dimension", IPP_TAG_INTEGER) : nullptr;
      if (x != nullptr && y != nullptr && ippGetInteger(x, 0) > 0 && ippGetInteger(y, 0) > 0) {
        // Rounded to whole points: A4, 21000 by 29700, gives 595.28 and 841.89, so 595 by 842;
        // Letter, 21590 by 27940, gives 612 by 792.
        state.paper_width_pt = std::round(ippGetInteger(x, 0) / HUNDREDTHS_OF_MM_PER_POINT);
        state.paper_height_pt = std::round(ippGetInteger(y, 0) / HUNDREDTHS_OF_MM_PER_POINT);
      }
    }
    return state;
  }

  SystemJob print_pdf(const std::string& queue, std::string_view pdf, const std::string& title) const override {
    SystemJob job;
    const Server http(job.error);
    if (!http) return job;
    // A job is created first, then its single document is started, written and finished; id 0
    // means the server made no job.
    const int id = cupsCreateJob(http.get(), queue.c_str(), title.c_str(), 0, nullptr);
    if (id == 0) {
      job.error = http.timed_out() ? Server::silent() : last_error();
      return job;
    }
    bool sent = cupsStartDocument(http.get(), queue.c_str(), id, title.c_str(), CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
    sent = sent && cupsWriteRequestData(http.get(), pdf.data(), pdf.size()) == HTTP_STATUS_CONTINUE;
    // Called even when sending failed, to close the document request before the connection is used
    // again for the cancel.
    const ipp_status_t finished = cupsFinishDocument(http.get(), queue.c_str());
    if (!sent || finished > IPP_STATUS_OK_EVENTS_COMPLETE) {
      // The message is taken before the cancel, which is a request of its own and would replace
      // libcups' last error. Cancelling keeps a partly sent job from staying in the queue, and
      // job.id is left unset.
      job.error = http.timed_out() ? Server::silent() : last_error();
      cupsCancelJob2(http.get(), queue.c_str(), id, 0);
      return job;
    }
    job.id = id;
    return job;
  }

  SystemJobState job_state(int job_id) const override {
    std::string error;
    const Server http(error);
    // Failures of any kind come back as `unknown`; the reason in `error` is dropped, as the result
    // has no place for it.
    if (!http) return SystemJobState::unknown;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", job_id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
    const Ipp response(cupsDoRequest(http.get(), request, "/"));
    ipp_attribute_t* a = response ? ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM) : nullptr;
    if (a == nullptr) return SystemJobState::unknown;
    switch (ippGetInteger(a, 0)) {
      case IPP_JSTATE_PENDING: return SystemJobState::pending;
      case IPP_JSTATE_HELD: return SystemJobState::held;
      case IPP_JSTATE_PROCESSING: return SystemJobState::processing;
      case IPP_JSTATE_STOPPED: return SystemJobState::stopped;
      case IPP_JSTATE_CANCELED: return SystemJobState::canceled;
      case IPP_JSTATE_ABORTED: return SystemJobState::aborted;
      case IPP_JSTATE_COMPLETED: return SystemJobState::completed;
      default: return SystemJobState::unknown;
    }
  }
};

}  // namespace

}  // namespace tw

// C linkage and default visibility give the module a plain exported name to look up. The object is
// built on the first call and belongs to the module: callers must not delete it, nor use it after
// the module is unloaded.
extern "C" __attribute__((visibility("default"))) const tw::SystemPrinting* tidewicker_cups_module() {
  static const tw::CupsPrinting printing;
  return &printing;
}
