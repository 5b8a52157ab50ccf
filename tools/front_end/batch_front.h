// SPDX-License-Identifier: GPL-2.0-or-later
// What the batch programs (tidewicker-chart, and the report program that
// shares their front end) have in common: exit statuses, one-line messages
// that quote what the user typed, and the signals of writing to a pipe.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tw::batch {

// Exit statuses, the same in every batch program.
inline constexpr int EXIT_DONE = 0;
inline constexpr int EXIT_OUTPUT_ERROR = 1;  // an output could not be written, or a computation failed
inline constexpr int EXIT_USAGE_ERROR = 2;   // a malformed or out-of-range argument, an unknown place

// User input (an argument, a path, a name) as a message shows it: control
// characters and bytes that are not UTF-8 as '?', so that the message stays
// on one line and sends nothing to the terminal.
std::string shown(std::string_view text);

// "OPTION TEXT: ", the start of a message about an option's value.
std::string quoted(std::string_view option, std::string_view text);

// Writes "PROGRAM: MESSAGE" as one line on standard error.  The message's
// own texts are the program's; anything from the user in it must have gone
// through shown() or quoted().
void report(std::string_view program, std::string_view message);

// A JSON document as the programs write it: indented by two, ending in a
// line feed, and every byte of its texts that is not UTF-8 written as
// U+FFFD, so that what came from outside (a name typed with a Latin-1
// byte) can neither stop the writing nor reach the reader as invalid text.
std::string json_document(const nlohmann::ordered_json& document);

// Runs a program's work, the one place where an exception can end it:
// one that escapes is reported as "PROGRAM: internal error: WHAT" on one
// line and gives exit status 1 instead of an abort.
int run_catching(std::string_view program, int (*work)(int, char**), int argc, char** argv);

// To be called first: a reader that goes away (`| head`) makes a write fail
// with a message and exit status 1 instead of killing the program with
// SIGPIPE, standard error included.
void ignore_broken_pipes();

// For a run that works through megabytes of memory once (a report of many
// days): the allocator takes its memory from one heap that grows in large
// steps and is never given back during the run, and the kernel is asked to
// back that heap with large pages, so that first touching it costs a few
// faults instead of one every 4 kB.  Changes no result; where the system
// has no large pages, only the allocator's settings change.
void use_large_heap();

// Writes `text` (help, a version) on standard output; false, after saying
// why on standard error, when it could not be written (a full disk, a
// reader that went away).
bool print(std::string_view program, std::string_view text);

// Removes the temporaries that runs killed while they wrote these outputs
// left beside them (or beside their links' targets): "NAME.new-PID-N" of a
// process that no longer exists.  "-" and descriptor paths have none.
void remove_stale_temporaries_of(std::initializer_list<const std::string*> outputs);

}  // namespace tw::batch
