// SPDX-License-Identifier: GPL-2.0-or-later
// Place selection: three menus side by side (county group or "Coastal
// Area", then county area or coastal region, then town or station), Right
// opening the next, Left going back, Esc leaving them all.
#include <string>
#include <vector>

#include "app/headings.h"
#include "app/place_menus.h"
#include "places/place_selection.h"
#include "ui/menu_arrows.h"

namespace tw {

namespace {

constexpr int MENU_TOP = 0;
constexpr int REGION_MENU_COL = 4;
constexpr int AREA_MENU_COL = 12;
constexpr int PLACE_MENU_COL = 20;
constexpr int MOUSE_LIMIT_ROW = 1;
constexpr std::string_view REGION_TITLE = " Select a Region ";
constexpr std::string_view AREA_TITLE = " Select an Area ";
constexpr std::string_view PLACE_TITLE = "ENT keeps ESC exits";
constexpr std::string_view MORE_FOOTER = "   More   ";
constexpr std::string_view COASTAL_AREA_ITEM = "Coastal Area";
constexpr std::string_view SPECIAL_PLACES_ITEM = " 'Special' Places";
constexpr std::string_view NO_SPECIAL_PLACES_ITEM = "# 'Special' Places";  // shown, never chosen

// One menu of the cascade and the item texts it was opened with (the mouse
// limits are computed from them again on every run).
struct CascadeMenu {
  std::vector<std::string> texts;
  int col = 0;
  MenuWindow menu = NO_MENU;

  std::vector<std::string_view> items() const { return {texts.begin(), texts.end()}; }
};

class PlaceCascade {
 public:
  explicit PlaceCascade(Session& session)
      : session_(session),
        ui_(session.ui),
        region_row_(session.settings.region_index),
        area_row_(session.settings.area_index),
        place_row_(session.settings.place_index) {}

  void run() {
    if (open_region_menu()) region_loop();
    close(region_);
    show_heading(session_);
  }

 private:
  enum class Back { to_previous, out_of_all };

  bool open_region_menu() {
    region_ = {region_items(), REGION_MENU_COL};
    if (!open(region_, REGION_TITLE, MenuChainPosition::first)) return false;
    if (region_row_ >= static_cast<int>(region_.texts.size())) region_row_ = 0;
    return true;
  }

  // The first run replays the current region without a key, so that the
  // cascade opens on the current place at once.
  void region_loop() {
    bool replay = true;
    for (;;) {
      const int result = run(region_, region_row_, replay);
      replay = false;
      if (result == MENU_ESCAPED) return;
      region_row_ = ui_.menu_current(region_.menu);
      if (result == MENU_LEFT) continue;
      if (area_loop() == Back::out_of_all) return;
    }
  }

  Back area_loop() {
    area_ = {area_items(), AREA_MENU_COL};
    if (!open(area_, AREA_TITLE, MenuChainPosition::middle)) return Back::to_previous;
    if (area_row_ >= static_cast<int>(area_.texts.size())) area_row_ = 0;
    Back back = Back::to_previous;
    for (;;) {
      const int result = run(area_, area_row_, replay_area_);
      replay_area_ = false;
      if (result == MENU_ESCAPED) {
        back = Back::out_of_all;
        break;
      }
      area_row_ = ui_.menu_current(area_.menu);
      if (result == MENU_LEFT) break;
      if (place_loop() == Back::out_of_all) {
        back = Back::out_of_all;
        break;
      }
    }
    close(area_);
    return back;
  }

  Back place_loop() {
    place_ = {place_items(), PLACE_MENU_COL};
    if (!open(place_, PLACE_TITLE, MenuChainPosition::last)) return Back::to_previous;
    if (place_row_ >= static_cast<int>(place_.texts.size())) place_row_ = 0;
    Back back = Back::out_of_all;
    for (;;) {
      const int result = run(place_, place_row_, false);
      if (result == MENU_ESCAPED) break;
      place_row_ = ui_.menu_current(place_.menu);
      if (result == MENU_RIGHT) continue;  // the last menu of the chain
      if (result == MENU_LEFT) {
        back = Back::to_previous;
        break;
      }
      choose(result);
      break;
    }
    close(place_);
    return back;
  }

  // A chosen row is applied even when it is the place chosen already.  (A
  // row that is no place cannot be chosen in the menu; should one come
  // through, the selection stays as it was rather than lose its place fields.)
  void choose(int row) {
    const PlaceSelection chosen{static_cast<std::uint16_t>(region_row_), static_cast<std::uint16_t>(area_row_),
                                static_cast<std::uint16_t>(row)};
    if (!designates_place(chosen, session_.special_places)) return;
    set_selection(session_.settings, chosen);
    apply_place_selection(session_.settings, session_.special_places);
  }

  std::vector<std::string> region_items() const {
    std::vector<std::string> texts;
    for (const CountyGroup& group : gazetteer.groups()) texts.emplace_back(group.name);
    if (gazetteer.coastal_region_count != 0) texts.emplace_back(COASTAL_AREA_ITEM);
    return texts;
  }

  std::vector<std::string> area_items() const {
    std::vector<std::string> texts;
    if (region_row_ < gazetteer.county_group_count) {
      for (const CountyArea& area : gazetteer.county_groups[region_row_].area_rows()) texts.emplace_back(area.name);
    } else {
      for (const CoastalRegion& region : gazetteer.regions()) texts.emplace_back(region.name);
    }
    const bool none = session_.special_places.special_place_count == 0;
    texts.emplace_back(none ? NO_SPECIAL_PLACES_ITEM : SPECIAL_PLACES_ITEM);
    return texts;
  }

  std::vector<std::string> place_items() const {
    std::vector<std::string> texts;
    const SpecialPlaces& special = session_.special_places;
    PlaceSelection s{static_cast<std::uint16_t>(region_row_), static_cast<std::uint16_t>(area_row_), 0};
    const bool special_list = classify_selection(s) == PlaceKind::special_place;
    for (; s.place_index < place_count(s, special); ++s.place_index) {
      const char* name = place_name_at(s, special);
      texts.push_back(special_list ? special_place_menu_item(special.slots[s.place_index]) : std::string(name));
    }
    return texts;
  }

  // Opens the menu with "   More   " on its bottom border and the arrows
  // that show where the chain goes on over the footer's second and ninth
  // characters, wherever centring put the footer (it moves by one column
  // with the parity of the menu's width).
  bool open(CascadeMenu& m, std::string_view title, MenuChainPosition position) {
    m.menu = ui_.open_menu(MENU_TOP, m.col, title, m.items(), FRAME_SINGLE);
    if (m.menu == NO_MENU) return false;
    const WindowHandle h = ui_.menu_window(m.menu);
    ui_.window_footer(h, MORE_FOOTER, 0);
    const int footer_col = ui_.window(h).left + (ui_.window_cols(h) - static_cast<int>(MORE_FOOTER.size()) + 3) / 2;
    draw_menu_arrows(ui_, footer_col + 1, ui_.window(h).bottom, position);
    return true;
  }

  int run(const CascadeMenu& m, int row, bool replay) {
    const std::vector<std::string_view> items = m.items();
    ui_.limit_mouse_to_menu(MOUSE_LIMIT_ROW, m.col + 1, items);
    return ui_.run_menu(m.menu, replay ? immediate_start(row) : paged_start(row));
  }

  void close(CascadeMenu& m) {
    ui_.close_menu(m.menu);
    m.menu = NO_MENU;
  }

  Session& session_;
  TextUi& ui_;
  // The rows last highlighted, from the current selection on.
  int region_row_;
  int area_row_;
  int place_row_;
  bool replay_area_ = true;  // only the first opening of the area menu replays its row
  CascadeMenu region_, area_, place_;
};

}  // namespace

void choose_place(Session& session) { PlaceCascade(session).run(); }

}  // namespace tw
