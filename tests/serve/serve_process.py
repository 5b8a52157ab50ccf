# SPDX-License-Identifier: GPL-2.0-or-later
"""tidewicker-serve started by a test: on a free loopback port, its log kept,
stopped with SIGTERM, its exit status and log checked.  Used by the tests of
this folder (with Debian's /usr/bin/python3)."""
import os
import re
import signal
import subprocess
import tempfile
import time

# A log line in the common log format, as the server writes them.
LOG_LINE = re.compile(r'^\S+ - - \[\d\d/[A-Z][a-z]{2}/\d{4}:\d\d:\d\d:\d\d \+0000\] "[^"\\\x00-\x1f]*(\\.[^"\\\x00-\x1f]*)*" \d{3} (\d+|-)$')
# The sanitizers' reports (ThreadSanitizer's ends the server with status 66).
SANITIZER_REPORT = re.compile(r"WARNING: ThreadSanitizer|ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer")


def program_environment(**extra):
    """The programs' environment: TZ unset (the United States Eastern rules), as
    the report runs that the answers are compared with."""
    env = {k: v for k, v in os.environ.items() if k not in ("TZ", "SOURCE_DATE_EPOCH", "TIDEWICKER_YEAR")}
    env.update(extra)
    return env


class ServeProcess:
    def __init__(self, program, *arguments, env=None, startup_seconds=120):
        self.log_file = tempfile.NamedTemporaryFile(prefix="tidewicker-serve-", suffix=".log", delete=False)
        self.process = subprocess.Popen([program, "--listen", "127.0.0.1:0", *arguments],
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=self.log_file,
                                        env=env if env is not None else program_environment())
        deadline = time.monotonic() + startup_seconds
        while True:
            found = re.search(r"listening on http://127\.0\.0\.1:(\d+)/", self.log())
            if found:
                self.port = int(found.group(1))
                break
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.process.kill()
                raise RuntimeError("tidewicker-serve did not start: " + self.log())
            time.sleep(0.05)

    def log(self):
        with open(self.log_file.name, encoding="utf-8", errors="replace") as f:
            return f.read()

    def stop(self, timeout=120):
        """SIGTERM; the exit status, the log, and what the server wrote on standard output."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        try:
            out, _ = self.process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            out, _ = self.process.communicate()
        log = self.log()
        self.log_file.close()
        os.unlink(self.log_file.name)
        return self.process.returncode, log, out

    def check_stop(self, test):
        """Stops the server and holds the test to a clean stop: exit status 0, no
        sanitizer report, nothing on standard output, every log line in the
        common log format between the start and stop lines."""
        status, log, out = self.stop()
        test.assertIsNone(SANITIZER_REPORT.search(log), log[-6000:])
        test.assertEqual(status, 0, log[-3000:])
        test.assertEqual(out, b"", "the server writes only its log")
        lines = log.splitlines()
        test.assertRegex(lines[0], r"^tidewicker-serve: listening on http://127\.0\.0\.1:\d+/ \(\d+ workers\)$")
        test.assertEqual(lines[-1], "tidewicker-serve: stopped")
        for line in lines[1:-1]:
            test.assertRegex(line, LOG_LINE)
        return lines[1:-1]
