// SPDX-License-Identifier: GPL-2.0-or-later
// The printer model pages and the port menu, driven by key scripts on a
// headless machine.  The machine takes a look at the screen and the
// settings each time a key is read, so a test sees what the user saw before
// each key.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/printer_menus.h"
#include "platform/headless/headless_platform.h"

namespace tw {
namespace {

constexpr std::uint8_t ITEM = MENU_ITEM_ATTR;
constexpr std::uint8_t BAR = HIGHLIGHT_ATTR;
constexpr int PAGE_WIDTH = 31;  // frame included: 24-character names + 5, and the frame

class WatchedMachine : public platform::HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  std::function<void()> before_key;
  platform::KeyStroke read_key() override {
    if (before_key) before_key();
    return HeadlessPlatform::read_key();
  }
};

// What was on the screen and in the settings when a key was read.
struct Seen {
  platform::TextScreen screen;
  int top_left = -1;  // left edge of the window on top
  int windows = 0;
  int model = 0;
  std::string port;

  std::string text(int row, int col, int length) const {
    std::string out;
    for (int c = col; c < col + length; ++c) out.push_back(static_cast<char>(screen.at(row, c).ch));
    return out;
  }
  int page() const { return top_left / PRINTER_PAGE_STEP; }
};

std::vector<platform::ScriptCommand> script(std::string_view source) {
  auto parsed = platform::parse_key_script(source);
  EXPECT_FALSE(parsed.error) << parsed.error->text;
  return std::move(parsed.commands);
}

// The printer menus over a patterned screen, on April 15, with the main
// program's mouse handler and menu colours.  A key "type Z" follows the script: it must still
// be unread when the menus have closed of their own accord.
struct PrinterMenus {
  explicit PrinterMenus(std::string_view keys) : machine(script(std::string(keys) + "\ntype Z")), session(machine) {
    session.ui.setup_mouse(MOUSE_CALL_MASK);
    session.ui.set_menu_colours(MENU_ITEM_ATTR, MENU_FRAME_ATTR, HIGHLIGHT_ATTR);
    session.settings.month = 3;
    session.settings.day = 15;
    auto& screen = machine.text();
    for (int i = 0; i < platform::TEXT_ROWS * platform::TEXT_COLS; ++i)
      screen.cells[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>('!' + i % 90),
                                                   static_cast<std::uint8_t>(i % 251)};
    before = screen.cells;
    machine.before_key = [this] { seen.push_back(look()); };
  }

  void run() {
    choose_printer(session);
    keys_read = static_cast<int>(seen.size());
    machine.before_key = {};
  }
  Seen look() const {
    const TextUi& ui = session.ui;
    const WindowHandle top = ui.top_window();
    return {machine.text(), top == NO_WINDOW ? -1 : ui.window(top).left, ui.open_window_count(),
            session.settings.printer_model, std::string(session.settings.output_port.data())};
  }
  // Every page and menu closed, the screen as it was, and the key after the
  // script never read.
  ::testing::AssertionResult closed_by_itself() {
    if (session.ui.open_window_count() != 0) return ::testing::AssertionFailure() << "a window is still open";
    if (machine.text().cells != before) return ::testing::AssertionFailure() << "the screen was not restored";
    if (machine.script_finished()) return ::testing::AssertionFailure() << "the menus waited for another key";
    return ::testing::AssertionSuccess();
  }
  std::string port() const { return session.settings.output_port.data(); }

  WatchedMachine machine;
  Session session;
  std::array<platform::Cell, platform::TEXT_ROWS * platform::TEXT_COLS> before{};
  std::vector<Seen> seen;
  int keys_read = 0;
};

TEST(PrinterPages, RowsPerPageAndFileNames) {
  const int rows[] = {22, 22, 22, 22, 22, 14, 0};
  for (int page = 0; page <= PRINTER_PAGE_COUNT; ++page) EXPECT_EQ(printer_page_rows(page), rows[page]) << page;
  EXPECT_EQ(printer_page_rows(-1), 0);
  EXPECT_EQ(port_file_name(4, 15), "F0415.DAT");
  EXPECT_EQ(port_file_name(1, 1), "F0101.DAT");
  EXPECT_EQ(port_file_name(12, 31), "F1231.DAT");
}

// The menus never meet a system printer of the machine they run on: the
// system printers' page finds no server, at a port where none listens.
class NoCupsServer : public ::testing::Environment {
 public:
  void SetUp() override {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    server = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    ::setenv("CUPS_SERVER", server.c_str(), 1);
  }
  static inline std::string server;
};
const auto* const no_cups_server = ::testing::AddGlobalTestEnvironment(new NoCupsServer);

TEST(PrinterPages, RightAndLeftPageThroughTheModelsAndEscClosesAll) {
  struct {
    std::string_view keys;
    std::vector<int> pages;  // the page on top as each key is read
  } cases[] = {
      {"Left\nRight\nLeft\nLeft\nEsc", {0, 0, 1, 0, 0}},        // Left on the first page does nothing
      // After the models the system printers' page; Right there does nothing.
      {"Right 5\nRight\nRight\nLeft\nEsc", {0, 1, 2, 3, 4, 5, 6, 6, 5}},
      {"Right\nRight\nEsc", {0, 1, 2}},                         // Esc on a later page closes all
  };
  for (const auto& c : cases) {
    PrinterMenus menus(c.keys);
    menus.run();
    ASSERT_EQ(menus.keys_read, static_cast<int>(c.pages.size())) << c.keys;
    for (std::size_t i = 0; i < c.pages.size(); ++i) {
      if (c.pages[i] < SYSTEM_PRINTER_PAGE) {
        EXPECT_EQ(menus.seen[i].page(), c.pages[i]) << c.keys << ", key " << i;
      }
      EXPECT_EQ(menus.seen[i].windows, c.pages[i] + 1) << c.keys << ", key " << i << ": pages below stay open";
    }
    EXPECT_TRUE(menus.closed_by_itself()) << c.keys;
    EXPECT_EQ(menus.session.settings.printer_model, DEFAULT_PRINTER_MODEL) << c.keys;
    EXPECT_EQ(menus.port(), "LPT1") << c.keys;
  }
}

TEST(PrinterPages, RightButtonClosesAll) {
  PrinterMenus menus("Right\nmouse release right");
  menus.run();
  EXPECT_TRUE(menus.closed_by_itself());
  EXPECT_EQ(menus.session.settings.printer_model, DEFAULT_PRINTER_MODEL);
}

TEST(PrinterPages, FrameTitleFooterAndArrowsOfEachPage) {
  PrinterMenus menus("Right 5\nEsc");
  menus.run();
  ASSERT_EQ(menus.keys_read, 6);
  struct {
    int page;
    std::uint8_t left_arrow, right_arrow;
    std::string_view first, last;
  } cases[] = {
      {0, 0x6F, 0xEE, " A. AMT Office Printer   ", " V. C. Itoh Prowriter II "},
      {2, 0xEE, 0xEE, " A. Epson LQ Series - Col", " V. IDS IDS-560          "},
      {5, 0xEE, 0xEE, " A. TI 850               ", " N. Toshiba PageLaser 12 "},  // the system printers follow
  };
  for (const auto& c : cases) {
    const Seen& s = menus.seen[static_cast<std::size_t>(c.page)];
    const int left = PRINTER_PAGE_STEP * c.page;
    const int bottom = printer_page_rows(c.page) + 1;
    EXPECT_EQ(s.top_left, left) << c.page;
    EXPECT_EQ(s.text(0, left, PAGE_WIDTH), "\332\264 'Enter' Keeps 'ESC' Exits \303\277") << c.page;
    EXPECT_EQ(s.text(bottom, left, PAGE_WIDTH), "\300\304\304\304\304\304\304\304\304\304 \033 More \032 "
                                                "\304\304\304\304\304\304\304\304\304\304\331")
        << c.page;
    EXPECT_EQ(s.screen.at(bottom, left + 11).attr, c.left_arrow) << c.page;
    EXPECT_EQ(s.screen.at(bottom, left + 18).attr, c.right_arrow) << c.page;
    EXPECT_EQ(s.text(1, left + 1, 25), c.first) << c.page;
    EXPECT_EQ(s.text(bottom - 1, left + 1, 25), c.last) << c.page;
    EXPECT_EQ(s.screen.at(1, left + 1).attr, BAR) << c.page << ": the bar starts on the first row";
  }
}

// With no server the system printers' page says so in one row, which
// cannot be chosen; the page stays on the screen, its arrows pointing back.
TEST(PrinterPages, SystemPrintersPageWithoutAServer) {
  PrinterMenus menus("Right 6\nEnter\nEsc");
  menus.run();
  ASSERT_EQ(menus.keys_read, 8);
  const Seen& s = menus.seen[6];
  const std::string row = " A. No CUPS server answers at " + NoCupsServer::server + ". ";
  EXPECT_EQ(s.text(1, s.top_left + 1, static_cast<int>(row.size())), row);
  EXPECT_EQ(s.screen.at(1, s.top_left + 1).attr, ITEM) << "no bar on a row that cannot be chosen";
  EXPECT_EQ(s.text(2, s.top_left, 1), "\300") << "one row";
  EXPECT_LE(s.top_left + static_cast<int>(row.size()) + 3, platform::TEXT_COLS) << "frame and shadow on the screen";
  EXPECT_EQ(menus.seen[7].windows, 7) << "Enter chose nothing";
  EXPECT_TRUE(menus.closed_by_itself());
  EXPECT_EQ(system_printer_of(menus.session.settings), "");
}

// The rows of the system printers' page.
TEST(PrinterPages, SystemPrinterRows) {
  SystemPrinterList list;
  list.names = {"Office_Laser", "B\xC3\xBCro", std::string(70, 'x')};
  const std::vector<std::string> rows = system_printer_rows(list);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "System printer: Office_Laser");
  EXPECT_EQ(rows[1], "System printer: B\201ro");
  EXPECT_EQ(rows[2], "System printer: " + std::string(43, 'x') + "~") << "cut to fit the screen";
  list.names.assign(30, "q");
  EXPECT_EQ(system_printer_rows(list).size(), static_cast<std::size_t>(PRINTER_PAGE_ROWS));
  list.names.clear();
  EXPECT_EQ(system_printer_rows(list), std::vector<std::string>{"#The system knows no printers."});
  list.error = "No CUPS server answers at localhost:631.";
  EXPECT_EQ(system_printer_rows(list), std::vector<std::string>{"#No CUPS server answers at localhost:631."});
}

TEST(PrinterPages, RowThatOpenedTheNextPageLosesTheBarUntilItComesBack) {
  PrinterMenus menus("Down 3\nRight\nLeft\nEsc");
  menus.run();
  ASSERT_EQ(menus.keys_read, 6);
  const Seen& on_page_1 = menus.seen[4];
  const Seen& back_on_page_0 = menus.seen[5];
  EXPECT_EQ(on_page_1.page(), 1);
  EXPECT_EQ(on_page_1.screen.at(4, 1).attr, ITEM) << "row D of page 0 shows no bar";
  EXPECT_EQ(on_page_1.screen.at(4, 2).ch, 'D');
  EXPECT_EQ(on_page_1.screen.at(1, 10).attr, BAR) << "page 1 starts on its first row";
  EXPECT_EQ(back_on_page_0.page(), 0);
  EXPECT_EQ(back_on_page_0.screen.at(4, 1).attr, BAR) << "back on page 0 the bar is where it was";
}

TEST(PrinterPages, ChoosingAPortSetsModelAndPortTogetherAndClosesEveryPage) {
  struct {
    std::string_view keys;
    int model;
    std::string_view port;
  } cases[] = {
      {"Right\nRight\ntype M\ntype B", 56, "LPT2"},  // "HP LaserJet": page 2, row 12
      {"Right\nRight\nDown 12\nEnter\nDown\nEnter", 56, "LPT2"},
      {"Right 5\ntype n\ntype H", 123, "COM4"},  // the last model
      {"Up\nEnter\ntype E", 21, "COM1"},         // Up on the first row wraps to the last
      {"Right\nLeft\ntype a\nUp\nEnter", 0, "F0415.DAT"},
  };
  for (const auto& c : cases) {
    PrinterMenus menus(c.keys);
    menus.run();
    EXPECT_EQ(menus.session.settings.printer_model, c.model) << c.keys;
    EXPECT_EQ(menus.port(), c.port) << c.keys;
    EXPECT_TRUE(menus.closed_by_itself()) << c.keys;
    for (const Seen& s : menus.seen) {
      EXPECT_EQ(s.model, DEFAULT_PRINTER_MODEL) << c.keys << ": nothing changes before the port is chosen";
      EXPECT_EQ(s.port, "LPT1") << c.keys;
    }
  }
}

TEST(PortMenu, EscReturnsToTheModelPageWithTheSettingsUnchanged) {
  PrinterMenus menus("Right\nRight\ntype M\nEsc\ntype N\ntype E");
  menus.run();
  ASSERT_EQ(menus.keys_read, 6);
  EXPECT_EQ(menus.seen[3].top_left, PORT_MENU_COL);
  EXPECT_EQ(menus.seen[3].windows, 4);
  const Seen& after_esc = menus.seen[4];
  EXPECT_EQ(after_esc.page(), 2) << "the page that opened the port menu is on top again";
  EXPECT_EQ(after_esc.windows, 3);
  EXPECT_EQ(after_esc.model, DEFAULT_PRINTER_MODEL);
  EXPECT_EQ(after_esc.port, "LPT1");
  EXPECT_EQ(after_esc.screen.at(13, 19).attr, BAR) << "the bar stays on \"HP LaserJet\"";
  EXPECT_EQ(menus.session.settings.printer_model, 57) << "a later choice on that page still counts";
  EXPECT_EQ(menus.port(), "COM1");
  EXPECT_TRUE(menus.closed_by_itself());
}

TEST(PortMenu, RowsTitleFooterAndSeparators) {
  PrinterMenus menus("Enter\nEsc\nEsc");
  menus.run();
  ASSERT_EQ(menus.keys_read, 3);
  const Seen& s = menus.seen[1];
  const int left = PORT_MENU_COL;
  EXPECT_EQ(s.text(4, left, 22), "\332\304\304\304\304\264Connect to\303\304\304\304\304\277");
  const std::string_view rows[] = {" A. LPT1", " B. LPT2", " C. LPT3", "\303\304\304\304\304\304\304\304",
                                   " E. COM1", " F. COM2", " G. COM3", " H. COM4",
                                   "\303\304\304\304\304\304\304\304", " J. F0415.DAT"};
  for (int row = 0; row < PORT_MENU_ROWS; ++row) {
    const std::string_view expected = rows[row];
    const int col = expected.front() == '\303' ? left : left + 1;
    EXPECT_EQ(s.text(PORT_MENU_ROW + 1 + row, col, static_cast<int>(expected.size())), expected) << row;
  }
  EXPECT_EQ(s.text(15, left, 22), "\300\304\304\304\304\264ESC Aborts\303\304\304\304\304\331");
  EXPECT_EQ(s.screen.at(5, left + 1).attr, BAR) << "the bar starts on LPT1";
}

TEST(PortMenu, SeparatorsCannotBeChosen) {
  struct {
    std::string_view keys;
    std::string_view port;
  } cases[] = {
      {"Down 3\nEnter", "COM1"},       // from LPT3 the bar steps over the separator
      {"Down 7\nEnter", "F0415.DAT"},  // and over the second one
      {"Up\nEnter", "F0415.DAT"},      // Up from the first row wraps to the file
      {"Up 2\nEnter", "COM4"},
      {"Up 5\nEnter", "COM1"},
      {"Up 6\nEnter", "LPT3"},
      {"type d\ntype I\nEnter", "LPT1"},  // a separator's letter does nothing
      {"type j", "F0415.DAT"},
  };
  for (const auto& c : cases) {
    PrinterMenus menus("Enter\n" + std::string(c.keys));
    menus.run();
    EXPECT_EQ(menus.session.settings.printer_model, 0) << c.keys;
    EXPECT_EQ(menus.port(), c.port) << c.keys;
    EXPECT_TRUE(menus.closed_by_itself()) << c.keys;
  }
}

}  // namespace
}  // namespace tw
