#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""tidewicker-serve in a real browser: Debian's chromium, headless, driven by
chromium-driver through python3-selenium, against a server the test starts
on a free loopback port.  As a user would: search "barnegat" and choose
Barnegat Inlet from the places offered as one types, see the chart and the
day's high and low waters, pick the next Saturday from the strip of days,
and subscribe to the calendar (its address answers iCalendar that
python3-icalendar reads).  The same with JavaScript off (forms and links),
on a 360-pixel-wide screen without sideways scrolling, and in the system's
dark setting.  Screenshots go to TIDEWICKER_ARTIFACTS.

    browser_test.py   (TIDEWICKER_SERVE names the server, TIDEWICKER_ARTIFACTS a directory)
"""
import os
import shutil
import sys
import tempfile
import unittest
import urllib.request
import zoneinfo

import icalendar
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support import expected_conditions as EC
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from serve_process import ServeProcess  # noqa: E402

SERVE = os.environ["TIDEWICKER_SERVE"]
ARTIFACTS = os.environ["TIDEWICKER_ARTIFACTS"]
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
PHONE = (360, 740)
DESKTOP = (1280, 900)
WAIT = 30


class Browser:
    """A headless chromium of its own: a fresh profile, no network but loopback's."""

    def __init__(self, size, javascript=True):
        self.profile = tempfile.mkdtemp(prefix="tidewicker-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update", "--disable-sync",
                         "--disable-dev-shm-usage", f"--user-data-dir={self.profile}",
                         f"--window-size={size[0]},{size[1]}"):
            options.add_argument(argument)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # chromium's sandbox refuses to run as root
        if not javascript:
            options.add_experimental_option("prefs", {"profile.managed_default_content_settings.javascript": 2})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        # The page's own room (the viewport) of `size`, whatever the window's frame takes.
        self.driver.set_window_size(*size)
        inner = self.driver.execute_script("return [window.innerWidth, window.innerHeight]")
        self.driver.set_window_size(2 * size[0] - inner[0], 2 * size[1] - inner[1])

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)

    def wait(self, condition):
        return WebDriverWait(self.driver, WAIT).until(condition)

    def screenshot(self, name, whole=True):
        """The window, or the whole page as tall as it is."""
        if whole:
            width = self.driver.get_window_size()["width"]
            height = self.driver.execute_script("return document.documentElement.scrollHeight")
            self.driver.set_window_size(width, height + 40)
        self.driver.save_screenshot(os.path.join(ARTIFACTS, name))


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.makedirs(ARTIFACTS, exist_ok=True)
        cls.server = ServeProcess(SERVE)
        cls.url = f"http://127.0.0.1:{cls.server.port}/"

    @classmethod
    def tearDownClass(cls):
        cls.server.check_stop(cls())

    def runTest(self):  # lets tearDownClass hold a test case to its assertions
        pass

    def open(self, size, javascript=True):
        browser = Browser(size, javascript)
        self.addCleanup(browser.close)
        return browser

    def check_day_page(self, browser, place):
        d = browser.driver
        self.assertEqual(d.find_element(By.TAG_NAME, "h1").text, place)
        # The chart: the picture arrived and was drawn at its size.
        browser.wait(lambda d: d.execute_script(
            "const i = document.querySelector('.chart img'); return i.complete && i.naturalWidth === 640;"))
        waters = [row.text for row in d.find_elements(By.CSS_SELECTOR, "table.tides tbody tr")]
        self.assertTrue(any(w.startswith("High") for w in waters), waters)
        self.assertTrue(any(w.startswith("Low") for w in waters), waters)
        self.assertTrue(d.find_elements(By.CSS_SELECTOR, "table.best tbody tr"))
        self.assertEqual(len(d.find_elements(By.CSS_SELECTOR, ".week a.day")), 7)

    def pick_saturday(self, browser):
        """Clicks the strip's Saturday; its date."""
        d = browser.driver
        saturday = next(a for a in d.find_elements(By.CSS_SELECTOR, ".week a.day")
                        if a.find_element(By.CLASS_NAME, "weekday").text == "Sat")
        href = saturday.get_attribute("href")
        date = href.split("date=")[1]
        saturday.click()
        browser.wait(EC.url_contains("date=" + date))
        self.assertTrue(d.find_element(By.CSS_SELECTOR, ".day-table h2").text.startswith("Saturday"))
        self.assertEqual(d.find_element(By.CSS_SELECTOR, ".week a.day[aria-current=date]").get_attribute("href"), href)
        return date

    def test_search_choose_see_pick_saturday_subscribe(self):
        browser = self.open(DESKTOP)
        d = browser.driver
        d.get(self.url)
        search = d.find_element(By.ID, "q")
        search.send_keys("barnegat")
        offered = browser.wait(EC.visibility_of_element_located(
            (By.XPATH, "//ul[@id='suggestions']//a[span[1][normalize-space()='Barnegat Inlet']]")))
        offered.click()
        browser.wait(EC.url_contains("select="))
        self.check_day_page(browser, "Barnegat Inlet")
        date = self.pick_saturday(browser)
        self.check_day_page(browser, "Barnegat Inlet")
        browser.screenshot("browser-desktop-saturday.png")

        # The calendar's address (from today on, so that a subscription stays
        # current) answers iCalendar whose events reach that Saturday.
        address = d.find_element(By.CSS_SELECTOR, "a[href*='/calendar.ics?']").get_attribute("href")
        with urllib.request.urlopen(address, timeout=WAIT) as answer:
            self.assertEqual(answer.headers["Content-Type"], "text/calendar; charset=utf-8")
            calendar = icalendar.Calendar.from_ical(answer.read())
        events = list(calendar.walk("VEVENT"))
        for event in events:
            for field in ("UID", "DTSTAMP", "DTSTART", "SUMMARY"):
                self.assertIn(field, event)
        summaries = [str(e["SUMMARY"]) for e in events]
        self.assertTrue(any(s.startswith("Best fishing") for s in summaries), summaries[:5])
        self.assertTrue(any(s.startswith(("High water", "Low water")) for s in summaries), summaries[:5])
        new_york = zoneinfo.ZoneInfo("America/New_York")
        days = {e.decoded("DTSTART").astimezone(new_york).date().isoformat() for e in events}
        self.assertIn(date, days)

    def test_without_javascript_the_forms_and_links_do_it_all(self):
        browser = self.open(DESKTOP, javascript=False)
        d = browser.driver
        d.get(self.url)
        self.assertIsNone(d.find_element(By.ID, "q").get_attribute("role"))  # the script did not run
        d.find_element(By.ID, "q").send_keys("barnegat", Keys.ENTER)
        browser.wait(EC.url_contains("q=barnegat"))
        d.find_element(By.XPATH, "//ul[@class='places']//a[normalize-space()='Barnegat Inlet']").click()
        browser.wait(EC.url_contains("select="))
        self.check_day_page(browser, "Barnegat Inlet")
        self.pick_saturday(browser)

    def test_a_phone_sized_screen_in_light_and_dark(self):
        browser = self.open(PHONE)
        d = browser.driver
        d.get(self.url + "?place=Barnegat+Inlet")
        self.check_day_page(browser, "Barnegat Inlet")
        self.assertLessEqual(d.execute_script("return document.documentElement.scrollWidth"),
                             d.execute_script("return window.innerWidth"), "the page scrolls sideways")
        light = d.execute_script("return getComputedStyle(document.body).backgroundColor")
        d.execute_cdp_cmd("Emulation.setEmulatedMedia",
                          {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        dark = d.execute_script("return getComputedStyle(document.body).backgroundColor")
        brightness = lambda css: sum(int(v) for v in css[css.index("(") + 1:css.index(")")].split(",")[:3])
        self.assertGreater(brightness(light), 600)
        self.assertLess(brightness(dark), 150)
        browser.screenshot("browser-phone-dark.png")

    def test_screenshots_of_one_day_for_the_readme(self):
        # The window as a phone and a desktop show it (images/ in the README).
        for name, size in (("serve-phone.png", PHONE), ("serve-desktop.png", DESKTOP)):
            browser = self.open(size)
            browser.driver.get(self.url + "?place=Barnegat+Inlet&date=2026-07-04")
            self.check_day_page(browser, "Barnegat Inlet")
            browser.screenshot(name, whole=False)


if __name__ == "__main__":
    unittest.main(verbosity=2)
