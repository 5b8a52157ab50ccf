#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""tidewicker-serve over real sockets: its answers and their headers, every
kind of bad request answered with its 4xx (and nothing else), a slow client
dropped while others are served, sixteen clients at once each answered as
tidewicker-report answers the same question, and a stop that finishes the
request in flight.  Also run in the ThreadSanitizer build, where the server
must stop without a report.

    serve_http_test.py   (TIDEWICKER_SERVE and TIDEWICKER_REPORT name the programs)
"""
import concurrent.futures
import json
import os
import select
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from serve_process import ServeProcess, program_environment  # noqa: E402

SERVE = os.environ["TIDEWICKER_SERVE"]
REPORT = os.environ["TIDEWICKER_REPORT"]
# The server's bounds (tools/serve/request_frame.h, http_server.h).
REQUEST_TIMEOUT = 10
IDLE_TIMEOUT = 5
SECURITY_HEADERS = ("content-security-policy", "x-content-type-options", "referrer-policy")
# A profile with special places, as the program writes it.
PROFILE = ("A A A  46 LPT1        LAT    LON  TimeZone\n"
           "........NAME........ ##,## ###,## ##\n"
           "Fishing Hole         40,34  73,59  5\n"
           "Back Bay             39,21  74,25  5\n")


def exchange(port, request, timeout=60):
    """Sends raw bytes and reads one answer: (status, headers, body, closed after it)."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as s:
        s.sendall(request)
        return read_answer(s, to_head=request.startswith(b"HEAD "))


def read_answer(s, to_head=False):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = s.recv(65536)
        if not chunk:
            return None, {}, data, True
        data += chunk
    head, body = data.split(b"\r\n\r\n", 1)
    lines = head.decode("latin-1").split("\r\n")
    status = int(lines[0].split(" ")[1])
    headers = {}
    for line in lines[1:]:
        name, value = line.split(":", 1)
        headers[name.strip().lower()] = value.strip()
    length = 0 if to_head or status == 304 else int(headers.get("content-length", "0"))
    while len(body) < length:
        chunk = s.recv(65536)
        if not chunk:
            break
        body += chunk
    closed = headers.get("connection", "").lower() == "close"
    return status, headers, body, closed


def get(port, target, headers=""):
    return exchange(port, f"GET {target} HTTP/1.1\r\nHost: test\r\n{headers}\r\n".encode())


def report_json(*arguments, env=None):
    done = subprocess.run([REPORT, *arguments], capture_output=True, env=env or program_environment(), check=True)
    return done.stdout


class ServeHttpTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.profile = tempfile.NamedTemporaryFile("w", prefix="userpro-", suffix=".fil", delete=False)
        cls.profile.write(PROFILE)
        cls.profile.close()
        os.chmod(cls.profile.name, 0o444)  # read, never written
        cls.server = ServeProcess(SERVE, "--profile", cls.profile.name,
                                  env=program_environment(SOURCE_DATE_EPOCH="1783000000"))
        cls.port = cls.server.port

    @classmethod
    def tearDownClass(cls):
        cls.server.check_stop(cls())
        with open(cls.profile.name) as f:
            assert f.read() == PROFILE
        os.unlink(cls.profile.name)

    def runTest(self):  # lets tearDownClass hold a test case to its assertions
        pass

    def test_each_address_answers_with_its_type_and_headers(self):
        cases = [
            ("/", "text/html; charset=utf-8"),
            ("/?place=Barnegat+Inlet&date=2026-07-04", "text/html; charset=utf-8"),
            ("/api/search?q=barnegat", "application/json"),
            ("/api/near?lat=39.76&lon=-74.10", "application/json"),
            ("/api/report?place=Sandy+Hook&date=2026-07-04", "application/json"),
            ("/calendar.ics?place=Sandy+Hook&days=2", "text/calendar; charset=utf-8"),
            ("/chart.png?place=Sandy+Hook&date=2026-07-04", "image/png"),
            ("/chart.svg?place=Sandy+Hook&date=2026-07-04", "image/svg+xml"),
            ("/style.css", "text/css; charset=utf-8"),
            ("/app.js", "text/javascript; charset=utf-8"),
            ("/favicon.svg", "image/svg+xml"),
        ]
        for target, content_type in cases:
            with self.subTest(target=target):
                status, headers, body, _ = get(self.port, target)
                self.assertEqual(status, 200)
                self.assertEqual(headers["content-type"], content_type)
                self.assertEqual(int(headers["content-length"]), len(body))
                for name in SECURITY_HEADERS:
                    self.assertIn(name, headers)
                self.assertEqual(headers["x-content-type-options"], "nosniff")
                # The copy a client holds is confirmed without a body, by tag or by date.
                for condition in (f"If-None-Match: {headers['etag']}", f"If-Modified-Since: {headers['last-modified']}"):
                    status, again, body304, _ = get(self.port, target, condition + "\r\n")
                    self.assertEqual((status, body304), (304, b""))
                    self.assertEqual(again["etag"], headers["etag"])
        self.assertTrue(get(self.port, "/chart.png?place=Sandy+Hook&date=2026-07-04")[2].startswith(b"\x89PNG\r\n"))
        svg = get(self.port, "/chart.svg?place=Sandy+Hook&date=2026-07-04")[2]
        self.assertTrue(svg.startswith(b"<?xml"))
        self.assertIn(b"<title id=\"chart-title\">Sandy Hook, Saturday 4 July 2026</title>", svg)
        # A day's answer is the same for a day; another day's has another tag.
        self.assertNotEqual(get(self.port, "/api/report?place=Sandy+Hook&date=2026-07-05")[1]["etag"],
                            get(self.port, "/api/report?place=Sandy+Hook&date=2026-07-04")[1]["etag"])
        status, headers, body, _ = exchange(self.port, b"HEAD /api/report?place=Sandy+Hook&date=2026-07-04 HTTP/1.1\r\nHost: t\r\n\r\n")
        self.assertEqual((status, body), (200, b""))
        self.assertGreater(int(headers["content-length"]), 100)
        # Answers come whole and plain, whatever parts or encodings are asked for.
        whole = get(self.port, "/calendar.ics?place=Sandy+Hook&days=2")[2]
        status, headers, body, _ = get(self.port, "/calendar.ics?place=Sandy+Hook&days=2",
                                       "Range: bytes=0-0," + ",".join(["0-"] * 500) + "\r\nAccept-Encoding: br, gzip\r\n")
        self.assertEqual((status, body), (200, whole))
        self.assertNotIn("content-encoding", headers)

    def test_the_profiles_own_places_are_searched_first(self):
        places = json.loads(get(self.port, "/api/search?q=back")[2])["places"]
        self.assertEqual((places[0]["name"], places[0]["kind"]), ("Back Bay", "special_place"))
        status, _, body, _ = get(self.port, f"/api/report?select={places[0]['select']}&date=2026-07-04")
        self.assertEqual(status, 200)
        self.assertEqual(json.loads(body)["place"]["name"], "Back Bay")

    def test_a_request_in_pieces_is_answered(self):
        # A byte at a time, the body too; then two requests in one piece.
        for request in (b"GET /api/search?q=sandy HTTP/1.1\r\nHost: t\r\n\r\n",
                        b"GET /api/search?q=sandy HTTP/1.1\r\nHost: t\r\nContent-Length: 3\r\n\r\nabc"):
            with self.subTest(request=request), socket.create_connection(("127.0.0.1", self.port), timeout=60) as s:
                s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                for byte in request:
                    s.sendall(bytes([byte]))
                    time.sleep(0.002)
                self.assertEqual(read_answer(s)[0], 200)
        with socket.create_connection(("127.0.0.1", self.port), timeout=60) as s:
            s.sendall(b"GET /api/search?q=sandy HTTP/1.1\r\nHost: t\r\n\r\n"
                      b"GET /api/search?q=sandy HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n")
            received = b""
            while chunk := s.recv(65536):
                received += chunk
            self.assertEqual(received.count(b"HTTP/1.1 200 OK\r\n"), 2)

    def test_the_command_line_refuses_what_cannot_be(self):
        taken = socket.socket()
        taken.bind(("127.0.0.1", 0))
        taken.listen()
        cases = [
            (["--listen", "localhost:8080"], 2, "--listen"),
            (["--listen", "127.0.0.1:99999"], 2, "--listen"),
            (["--workers", "0"], 2, "--workers"),
            (["--profile", "/nonexistent/userpro.fil"], 2, "--profile"),
            (["--listen", f"127.0.0.1:{taken.getsockname()[1]}"], 1, "cannot listen"),
            (["--listen", "192.0.2.1:8080"], 1, "cannot listen"),
        ]
        for arguments, status, said in cases:
            with self.subTest(arguments=arguments):
                done = subprocess.run([SERVE, *arguments], capture_output=True, text=True, timeout=60,
                                      env=program_environment())
                self.assertEqual(done.returncode, status, done.stderr)
                self.assertEqual(done.stdout, "")
                self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)
                self.assertIn(said, done.stderr)
        taken.close()
        # Settings the server would otherwise blame on every client's question.
        for variable, value, said in (
                ("TIDEWICKER_NOW", "tomorrow", "TIDEWICKER_NOW=tomorrow: expected an instant of Universal Time"),
                ("TIDEWICKER_TIDES", "neaps", "TIDEWICKER_TIDES=neaps: expected noaa or 1994")):
            with self.subTest(variable=variable):
                done = subprocess.run([SERVE, "--listen", "127.0.0.1:0"], capture_output=True, text=True,
                                      timeout=60, env=program_environment(**{variable: value}))
                self.assertEqual((done.returncode, done.stdout), (2, ""), done.stderr)
                self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)
                self.assertIn(said, done.stderr)

    def test_today_is_the_day_of_the_programs_clock(self):
        # 03:30 UT on 5 July is still 4 July in New Jersey: the day
        # tidewicker-report answers for on the same clock.
        clock = program_environment(TIDEWICKER_NOW="2026-07-05T03:30Z")
        server = ServeProcess(SERVE, env=clock)
        status, _, body, _ = get(server.port, "/api/report?place=Sandy+Hook")
        self.assertEqual(status, 200)
        self.assertEqual(json.loads(body)["days"][0]["date"], "2026-07-04")
        self.assertEqual(body, report_json("--place=Sandy Hook", "--format=json", env=clock))
        server.check_stop(self)

    def test_bad_requests_get_their_4xx_and_nothing_else(self):
        long_target = "/api/search?q=" + "a" * 100_000
        thousand = "&".join(f"p{i}=1" for i in range(1000))
        raw = [
            # unknown paths, and .. in every spelling: nothing but the built-in files is served
            (b"GET /nope HTTP/1.1\r\nHost: t\r\n\r\n", 404),
            (b"GET /../../etc/passwd HTTP/1.1\r\nHost: t\r\n\r\n", 404),
            (b"GET /%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\nHost: t\r\n\r\n", 404),
            (b"GET /..%2f..%2fetc%2fpasswd HTTP/1.1\r\nHost: t\r\n\r\n", 404),
            (b"GET /style.css/../../../etc/passwd HTTP/1.1\r\nHost: t\r\n\r\n", 404),
            (b"GET /%252e%252e%252fstyle.css HTTP/1.1\r\nHost: t\r\n\r\n", 404),
            (b"GET /style.css%00.png HTTP/1.1\r\nHost: t\r\n\r\n", 404),
            (b"GET /style.css?x=1 HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            # huge request lines and header fields
            (f"GET {long_target} HTTP/1.1\r\nHost: t\r\n\r\n".encode(), 414),
            (b"GET /" + b"a" * 20_000, 414),
            (b"GET / HTTP/1.1\r\nHost: t\r\nX-Big: " + b"b" * 20_000 + b"\r\n\r\n", 431),
            (b"GET / HTTP/1.1\r\nHost: t\r\n" + b"".join(b"X-%d: 1\r\n" % i for i in range(100)) + b"\r\n", 431),
            # malformed request lines and header fields
            (b"GET /\r\nHost: t\r\n\r\n", 400),
            (b"GET  / HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            (b"GET / HTTP/1.1\nHost: t\n\n", 400),
            (b"GET http://example.com/ HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            (b"GET /\xff HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            (b"GET / HTTP/1.1\r\n\r\n", 400),
            (b"GET / HTTP/1.1\r\nHost: t\r\nHost: u\r\n\r\n", 400),
            (b"GET / HTTP/1.1\r\nHost t\r\n\r\n", 400),
            (b"GET / HTTP/1.1\r\nHost: t\r\nX-Bad: a\x01b\r\n\r\n", 400),
            (b"GET / HTTP/1.1\r\nHost: t\r\nX-Fold: a\r\n b\r\n\r\n", 400),
            (b"GET / HTTP/1.1\r\nHost: t\r\nContent-Length: 1x\r\n\r\n", 400),
            (b"\r\n" * 10 + b"GET / HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            (b"GET / HTTP/2.0\r\nHost: t\r\n\r\n", 505),
            (b"BREW / HTTP/1.1\r\nHost: t\r\n\r\n", 501),
            (b"POST /api/report HTTP/1.1\r\nHost: t\r\nContent-Length: 2\r\n\r\n{}", 405),
            (b"DELETE / HTTP/1.1\r\nHost: t\r\n\r\n", 405),
            (b"GET / HTTP/1.1\r\nHost: t\r\nContent-Length: 100000000\r\n\r\n", 413),
            (b"GET / HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", 411),
            # bad and out-of-range parameters, invalid UTF-8, too many
            (b"GET /api/report?place=Sandy+Hook&date=2026-02-30 HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            (b"GET /api/report?place=Sandy+Hook&date=2026-07-04&days=0 HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            (b"GET /api/report?place=Sandy+Hook&date=2026-07-04&days=367 HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            (b"GET /api/report?place=Sandy+Hook&date=2100-12-31&days=2 HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            (b"GET /api/report?place=Sandy+Hook&date=1899-12-31 HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            (b"GET /api/report?at=9999,9999&date=2026-07-04 HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            (b"GET /api/report?place=Sandy+Hook&tide=3&date=2026-07-04 HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            (b"GET /api/report?place=Sandy+Hook&select=7,8,6 HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            (b"GET /api/report?place=Sandy+Hook&place=Trenton HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            (b"GET /api/report?plcae=Sandy+Hook HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            (b"GET /api/report?place=Nowhere+At+All&date=2026-07-04 HTTP/1.1\r\nHost: t\r\n\r\n", 404),
            (b"GET /api/report?select=99,0,0&date=2026-07-04 HTTP/1.1\r\nHost: t\r\n\r\n", 404),
            (b"GET /chart.png?place=Sandy+Hook&days=2 HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            (b"GET /api/search?q= HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            (b"GET /api/search?q=%FF%FE HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            (b"GET /api/search?q=%C0%AF HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            (b"GET /api/search?q=a%00b HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            (b"GET /api/search?q=" + b"x" * 300 + b" HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            (b"GET /api/near?lat=north&lon=-74.1 HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            (b"GET /api/near?lat=39.7 HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            (f"GET /api/report?{thousand} HTTP/1.1\r\nHost: t\r\n\r\n".encode(), 400),
            (b"GET /?date=2026-07-04&q=x%0A HTTP/1.1\r\nHost: t\r\n\r\n", 400),
            (b"GET /?place=%E2%80%AE HTTP/1.1\r\nHost: t\r\n\r\n", 404),
        ]
        for request, expected in raw:
            with self.subTest(request=request[:90]):
                status, headers, body, _ = exchange(self.port, request)
                self.assertEqual(status, expected, body[:300])
                for name in SECURITY_HEADERS:
                    self.assertIn(name, headers)
                if headers["content-type"] == "application/json":
                    error = json.loads(body)["error"]
                    self.assertTrue(error and "\n" not in error, error)
                else:
                    self.assertEqual(headers["content-type"], "text/html; charset=utf-8")
                    self.assertIn(b'class="error"', body)
                if expected == 405:
                    self.assertEqual(headers["allow"], "GET, HEAD")
        # A refused request closes its connection; the server serves on.
        self.assertEqual(get(self.port, "/api/search?q=sandy")[0], 200)

    def test_slow_and_idle_clients_are_dropped_while_others_are_served(self):
        slow = socket.create_connection(("127.0.0.1", self.port), timeout=REQUEST_TIMEOUT + 20)
        idle = socket.create_connection(("127.0.0.1", self.port), timeout=IDLE_TIMEOUT + 20)
        dropped = {}

        def trickle():
            start = time.monotonic()
            for byte in b"GET /api/search?q=sandy HTTP/1.1\r\nHost: slow\r\nX-Slow: " + b"z" * 100:
                if select.select([slow], [], [], 0)[0]:
                    break  # the server has answered
                slow.sendall(bytes([byte]))
                time.sleep(1)
            dropped["slow"] = time.monotonic() - start

        sender = threading.Thread(target=trickle)
        sender.start()
        start = time.monotonic()
        served = 0
        while sender.is_alive():
            self.assertEqual(get(self.port, "/api/report?place=Sandy+Hook&date=2026-07-04")[0], 200)
            served += 1
            time.sleep(0.2)
        sender.join()
        status, _, body, _ = read_answer(slow)
        self.assertEqual(status, 408, body)
        self.assertLess(dropped["slow"], REQUEST_TIMEOUT + 5)
        self.assertGreater(served, 10)
        self.assertEqual(idle.recv(1), b"")  # closed by the server, not by the test's timeout
        self.assertLess(time.monotonic() - start, IDLE_TIMEOUT + REQUEST_TIMEOUT + 5)
        slow.close()
        idle.close()

    def test_sixteen_clients_at_once_get_what_tidewicker_report_says(self):
        questions = [
            ("place=Sandy Hook", "date=2026-07-04"),
            ("place=Barnegat Inlet", "date=2026-03-08", "days=2"),
            ("place=Cape May Harbor", "date=2026-11-01"),
            ("place=Trenton", "date=2026-12-31", "days=2"),
            ("select=7,8,6", "date=1994-06-21"),
            ("select=0,0,4", "date=1900-01-01"),
            ("at=39.76,-74.10", "tide=3,-6,50", "date=2061-02-28"),
            ("at=4034,7359", "date=2100-12-30", "days=2"),
            ("place=Atlantic City", "date=2007-03-11"),
            ("place=Absecon Channel", "date=2026-06-21"),
            ("place=Princeton", "date=1955-10-30"),
            ("place=Sandy Hook", "date=01-15", "year=2030"),
            ("place=Island Beach", "date=2026-09-22", "days=3"),
            ("place=Newark", "date=1999-12-31", "days=2"),
            ("place=Waretown", "date=2026-04-05"),
            ("station=Waretown", "date=2026-04-05"),
            ("place=Sandy Hook", "date=2026-08-15", "tides=1994"),
        ]

        def query(question):
            return "&".join(p.replace(" ", "+") for p in question)

        expected = {}
        for question in questions:
            arguments = [f"--{p.split('=')[0]}={p.split('=', 1)[1]}" for p in question]
            expected[question] = report_json(*arguments, "--format=json")
        calendar = report_json("--place=Sandy Hook", "--date=2026-07-04", "--days=7", "--format=ics",
                               env=program_environment(SOURCE_DATE_EPOCH="1783000000"))

        def client(index):
            # Each client asks every question, from its own place in the list,
            # on one kept-alive connection; a few ask for the calendar too.
            answers = []
            with socket.create_connection(("127.0.0.1", self.port), timeout=120) as s:
                for k in range(len(questions)):
                    question = questions[(index + k) % len(questions)]
                    s.sendall(f"GET /api/report?{query(question)} HTTP/1.1\r\nHost: c{index}\r\n\r\n".encode())
                    status, _, body, _ = read_answer(s)
                    answers.append((question, status, body))
                if index % 4 == 0:
                    s.sendall(b"GET /calendar.ics?place=Sandy+Hook&date=2026-07-04&days=7 HTTP/1.1\r\nHost: c\r\n\r\n")
                    answers.append(("calendar", *read_answer(s)[::2]))
            return answers

        with concurrent.futures.ThreadPoolExecutor(max_workers=16) as pool:
            results = list(pool.map(client, range(16)))
        for answers in results:
            for question, status, body in answers:
                with self.subTest(question=question):
                    self.assertEqual(status, 200)
                    self.assertEqual(body, calendar if question == "calendar" else expected[question])

    def test_a_stop_finishes_the_requests_in_flight(self):
        # One worker and six calendars of a year to make: the stop comes
        # while some are still to be made; every one is answered whole, and
        # those answered after the stop close their connections.
        server = ServeProcess(SERVE, "--workers", "1")
        clients = [socket.create_connection(("127.0.0.1", server.port), timeout=120) for _ in range(6)]
        for s in clients:
            s.sendall(b"GET /calendar.ics?place=Sandy+Hook&date=2026-01-01&days=366 HTTP/1.1\r\nHost: t\r\n\r\n")
        time.sleep(0.05)
        server.process.send_signal(signal.SIGTERM)
        closed_after_stop = 0
        for s in clients:
            status, headers, body, closed = read_answer(s)
            self.assertEqual(status, 200)
            self.assertEqual(int(headers["content-length"]), len(body))
            self.assertTrue(body.rstrip().endswith(b"END:VCALENDAR"))
            closed_after_stop += closed
            s.close()
        self.assertGreater(closed_after_stop, 0)
        server.check_stop(self)
        with self.assertRaises(ConnectionRefusedError):
            socket.create_connection(("127.0.0.1", server.port), timeout=5).close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
