// SPDX-License-Identifier: GPL-2.0-or-later
/* Preloaded into a program under test (LD_PRELOAD), this library counts the
 * calls by which a program changes files: creating or truncating opens,
 * writes to regular files, truncations, flushes, renames, links, unlinks,
 * new directories, changes of mode and owner.  With KILL_AT_STEP=N the
 * program is killed (SIGKILL) just before its Nth such call, so a test can
 * stop a writer between any two of its steps, deterministically.  With
 * KILL_STEP_LOG=FILE every counted call is appended to FILE as one line,
 * "N NAME", so that a first run without a kill tells how many steps there
 * are.  Nothing of this is counted or logged for the log itself.  With
 * NO_UNNAMED_FILES=1 an open of an unnamed file (O_TMPFILE) fails as on a
 * file system that makes none (EOPNOTSUPP), uncounted. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

static long steps_taken;

static void log_step(long step, const char *name) {
  const char *log = getenv("KILL_STEP_LOG");
  if (log == NULL || *log == '\0') return;
  const int fd = (int)syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return;
  char line[128];
  const int n = snprintf(line, sizeof line, "%ld %s\n", step, name);
  if (n > 0) syscall(SYS_write, fd, line, (size_t)n);
  syscall(SYS_close, fd);
}

/* One step: the program dies here when it is the step asked for. */
static void step(const char *name) {
  const long now = ++steps_taken;
  log_step(now, name);
  const char *kill_at = getenv("KILL_AT_STEP");
  if (kill_at != NULL && atol(kill_at) == now) syscall(SYS_kill, syscall(SYS_getpid), SIGKILL);
}

static int is_regular(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

static int changes_files(int flags) { return (flags & (O_CREAT | O_TRUNC)) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

/* True when this open is to fail as on a file system without unnamed files. */
static int refused_unnamed(int flags) {
  const char *no = getenv("NO_UNNAMED_FILES");
  if ((flags & O_TMPFILE) != O_TMPFILE || no == NULL || strcmp(no, "1") != 0) return 0;
  errno = EOPNOTSUPP;
  return 1;
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

static mode_t mode_argument(int flags, va_list arguments) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(arguments, int) : 0;
}

int open(const char *path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = mode_argument(flags, arguments);
  va_end(arguments);
  if (refused_unnamed(flags)) return -1;
  if (changes_files(flags)) step("open");
  return NEXT(open)(path, flags, mode);
}

int open64(const char *path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = mode_argument(flags, arguments);
  va_end(arguments);
  if (refused_unnamed(flags)) return -1;
  if (changes_files(flags)) step("open");
  return NEXT(open64)(path, flags, mode);
}

int openat(int dir, const char *path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = mode_argument(flags, arguments);
  va_end(arguments);
  if (refused_unnamed(flags)) return -1;
  if (changes_files(flags)) step("openat");
  return NEXT(openat)(dir, path, flags, mode);
}

int openat64(int dir, const char *path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = mode_argument(flags, arguments);
  va_end(arguments);
  if (refused_unnamed(flags)) return -1;
  if (changes_files(flags)) step("openat");
  return NEXT(openat64)(dir, path, flags, mode);
}

int creat(const char *path, mode_t mode) {
  step("creat");
  return NEXT(creat)(path, mode);
}

ssize_t write(int fd, const void *data, size_t size) {
  if (is_regular(fd)) step("write");
  return NEXT(write)(fd, data, size);
}

ssize_t pwrite(int fd, const void *data, size_t size, off_t at) {
  if (is_regular(fd)) step("pwrite");
  return NEXT(pwrite)(fd, data, size, at);
}

ssize_t pwrite64(int fd, const void *data, size_t size, off_t at) {
  if (is_regular(fd)) step("pwrite");
  return NEXT(pwrite64)(fd, data, size, at);
}

ssize_t writev(int fd, const struct iovec *parts, int count) {
  if (is_regular(fd)) step("writev");
  return NEXT(writev)(fd, parts, count);
}

int ftruncate(int fd, off_t size) {
  step("ftruncate");
  return NEXT(ftruncate)(fd, size);
}

int ftruncate64(int fd, off_t size) {
  step("ftruncate");
  return NEXT(ftruncate64)(fd, size);
}

int truncate(const char *path, off_t size) {
  step("truncate");
  return NEXT(truncate)(path, size);
}

int fsync(int fd) {
  step("fsync");
  return NEXT(fsync)(fd);
}

int fdatasync(int fd) {
  step("fdatasync");
  return NEXT(fdatasync)(fd);
}

int rename(const char *from, const char *to) {
  step("rename");
  return NEXT(rename)(from, to);
}

int renameat(int from_dir, const char *from, int to_dir, const char *to) {
  step("renameat");
  return NEXT(renameat)(from_dir, from, to_dir, to);
}

int renameat2(int from_dir, const char *from, int to_dir, const char *to, unsigned flags) {
  step("renameat2");
  return NEXT(renameat2)(from_dir, from, to_dir, to, flags);
}

int link(const char *from, const char *to) {
  step("link");
  return NEXT(link)(from, to);
}

int linkat(int from_dir, const char *from, int to_dir, const char *to, int flags) {
  step("linkat");
  return NEXT(linkat)(from_dir, from, to_dir, to, flags);
}

int unlink(const char *path) {
  step("unlink");
  return NEXT(unlink)(path);
}

int unlinkat(int dir, const char *path, int flags) {
  step("unlinkat");
  return NEXT(unlinkat)(dir, path, flags);
}

int remove(const char *path) {
  step("remove");
  return NEXT(remove)(path);
}

int mkdir(const char *path, mode_t mode) {
  step("mkdir");
  return NEXT(mkdir)(path, mode);
}

int fchmod(int fd, mode_t mode) {
  step("fchmod");
  return NEXT(fchmod)(fd, mode);
}

int fchown(int fd, uid_t owner, gid_t group) {
  step("fchown");
  return NEXT(fchown)(fd, owner, group);
}
