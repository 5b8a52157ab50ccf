// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/module_loader.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

// Set by platform/CMakeLists.txt: the modules' place relative to the
// programs' once installed, and relative to the top of the build tree,
// where the build puts its programs.
#if !defined(TIDEWICKER_MODULES_FROM_PROGRAM) || !defined(TIDEWICKER_MODULES_FROM_BUILD_PROGRAM)
#error "TIDEWICKER_MODULES_FROM_PROGRAM and TIDEWICKER_MODULES_FROM_BUILD_PROGRAM must name the modules' directory"
#endif

namespace tw::platform {

namespace {

// What marks the top of a build tree: CMake's cache, which an installed
// tree never holds.
constexpr const char* BUILD_TREE_MARK = "CMakeCache.txt";

// The directory of the running program's file, symbolic links resolved.
bool program_directory(std::string& directory, std::string& error) {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) {
    error = std::string("cannot tell where the program is (/proc/self/exe: ") +
            (length < 0 ? std::strerror(errno) : "too long") + ")";
    return false;
  }
  const std::string_view program(path, static_cast<std::size_t>(length));
  directory = std::string(program.substr(0, program.rfind('/')));
  return true;
}

// `path` without a "path: " that the loader puts before its message.
std::string loader_message(const char* message, const std::string& path) {
  std::string_view text = message != nullptr ? message : "unknown error";
  if (text.starts_with(path) && text.substr(path.size()).starts_with(": ")) text.remove_prefix(path.size() + 2);
  return std::string(text);
}

}  // namespace

std::string module_directory(std::string& error) {
  std::string directory;
  if (!program_directory(directory, error)) return {};
  struct stat mark{};
  if (::stat((directory + '/' + BUILD_TREE_MARK).c_str(), &mark) == 0 && S_ISREG(mark.st_mode)) {
    return directory + '/' + TIDEWICKER_MODULES_FROM_BUILD_PROGRAM;
  }
  // The program's directory has no symbolic links left, so ".." can be taken
  // away by its text: the messages then name /usr/lib/..., not /usr/bin/../lib/...
  std::string modules = (std::filesystem::path(directory) / TIDEWICKER_MODULES_FROM_PROGRAM).lexically_normal().string();
  while (modules.size() > 1 && modules.back() == '/') modules.pop_back();
  return modules;
}

void* load_module_entry(const char* file, const char* entry, std::string& error, bool* missing) {
  if (missing != nullptr) *missing = false;
  const std::string directory = module_directory(error);
  if (directory.empty()) return nullptr;
  const std::string path = directory + '/' + file;
  struct stat status{};
  if (::stat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
    error = path + " is missing";
    if (missing != nullptr) *missing = true;
    return nullptr;
  }
  // RTLD_NOW: a module that lacks something fails here, not halfway through
  // a run.  The handle is never closed: the terminal leaves an exit hook and
  // signal handlers in its module, SDL and curses keep their state until the
  // process ends, and the sanitizer build's leak check at exit matches its
  // suppressions by the names of the host libraries, which must still be
  // mapped then.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    error = "cannot load " + path + ": " + loader_message(::dlerror(), path);
    return nullptr;
  }
  void* address = ::dlsym(handle, entry);
  if (address == nullptr) error = path + " has no entry point " + entry;
  return address;
}

DisplayFactory* load_display_module(const DisplayModule& module, std::string& error, bool* missing) {
  return reinterpret_cast<DisplayFactory*>(load_module_entry(module.file, module.factory, error, missing));
}

}  // namespace tw::platform
