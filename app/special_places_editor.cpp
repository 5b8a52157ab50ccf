// SPDX-License-Identifier: GPL-2.0-or-later
// The editor of the user's special places: adding a place by miles from the
// current place or by its coordinates, and deleting places, while the
// "Locations" menu shows the list as it stands.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/place_dialog_style.h"
#include "app/show_message.h"
#include "app/special_places_editor.h"
#include "places/place_selection.h"
#include "places/special_places.h"

namespace tw {

namespace {

constexpr std::string_view FIRST_QUESTION = "Type 'A' to add a fishin hole. Anything else leaves.";
constexpr std::string_view QUESTION = "Do you wish to 'A'dd, 'D'elete or 'Q'uit?";
constexpr std::string_view LIST_FULL = "Sorry, selections are limited to 21 maximum.";
constexpr std::string_view LIST_EMPTY = "Sorry, there are no places to be removed!";
constexpr std::string_view DELETE_ANOTHER = "Care to DELETE another? y/N:";
constexpr std::string_view ADD_ANOTHER = "Care to add another? Y/n:";
constexpr std::string_view NAME_PROMPT = "Please give this place a name: ";
constexpr int NAME_FIELD_COL = 32;
// Between ╡ and ╞ the text sits in the frame line.
constexpr std::string_view OUT_OF_STATE = "\265Sorry, That's too far out of state.\306";

constexpr int LOCATIONS_ROW = 1;
constexpr int LOCATIONS_COL = 20;
constexpr std::string_view LOCATIONS_TITLE = "Locations";

// Distance mode: "<name> is ___ miles     of <place>", the miles typed over
// the underscores, the direction shown in the blanks after "miles".
constexpr int MILES_FIELD_OFFSET = 5;  // from the name's length
constexpr int MILES_FIELD_WIDTH = 3;
constexpr int MILES_MAX = 999;
constexpr int HINT_ROW = 1;            // the window's one inside row
constexpr int HINT_OFFSET = 15;        // from the name's length
constexpr std::uint8_t HINT_BACKGROUND_ATTR = HIGHLIGHT_ATTR;
constexpr std::string_view DIRECTION_HINTS[] = {"N/S", "E/W"};

constexpr int COORDINATE_FIELD_COL = 54;

struct CoordinateField {
  std::string_view prompt;
  int width, min, max, default_value;
};

// The coordinate fields in the order they are asked: time zone, latitude
// degrees and minutes, longitude degrees and minutes.
std::vector<CoordinateField> coordinate_fields(const Gazetteer& g) {
  return {
      {"Please input the Time Zone for this area :            ", 2, SPECIAL_TIME_ZONE_MIN, SPECIAL_TIME_ZONE_MAX,
       SPECIAL_TIME_ZONE_MIN},
      {"Please input the whole number DEGREES of Latitude :   ", 2, g.lat_min / 100, g.lat_max / 100,
       (g.lat_min + g.lat_max) / 200},
      {"Please input the whole number MINUTES of Latitude :   ", 2, 0, 59, 30},
      {"Please input the whole number DEGREES of Longitude :   ", 3, g.lon_min / 100, g.lon_max / 100,
       (g.lon_min + g.lon_max) / 200},
      {"Please input the whole number MINUTES of Longitude :   ", 2, 0, 59, 30},
  };
}

class SpecialPlacesEditor {
 public:
  explicit SpecialPlacesEditor(Session& session)
      : session_(session), ui_(session.ui), settings_(session.settings), places_(session.special_places) {}

  void run() {
    set_dialog_colours(ui_);
    if (places_.special_place_count > 0) {
      show_locations_menu();
    } else {
      if (answer_letter(show_message(ui_, FIRST_QUESTION)) != 'A') return;
      add_special_places();
    }
    question_loop();
    close_locations_menu();
  }

 private:
  // A key that only dismisses a refusal is no answer: the question comes again.
  void question_loop() {
    for (;;) {
      const int answer = answer_letter(show_message(ui_, QUESTION));
      if (answer == 'Q' || answer == platform::key::ENTER || answer == platform::key::ESC) return;
      if (answer == 'A') {
        if (places_.full())
          show_message(ui_, LIST_FULL);
        else
          add_special_places();
      } else if (answer == 'D') {
        if (places_.special_place_count == 0)
          show_message(ui_, LIST_EMPTY);
        else
          delete_special_places();
      }
    }
  }

  // ---- The "Locations" menu: open while places exist, reopened on every change.

  void show_locations_menu() {
    std::vector<std::string> texts;
    for (const SpecialPlace& place : places_.in_use()) texts.push_back(special_place_menu_item(place));
    if (texts.empty()) return;
    const std::vector<std::string_view> items(texts.begin(), texts.end());
    locations_ = ui_.open_menu(LOCATIONS_ROW, LOCATIONS_COL, LOCATIONS_TITLE, items, FRAME_DOUBLE_HORIZONTAL);
  }

  void close_locations_menu() {
    ui_.close_menu(locations_);
    locations_ = NO_MENU;
  }

  // ---- Deleting.

  void delete_special_places() {
    for (;;) {
      const int chosen = ui_.run_menu(locations_, 0);
      if (chosen < 0) return;
      keep_current_place_name(chosen);
      delete_special_place(places_, static_cast<std::size_t>(chosen));
      close_locations_menu();
      if (places_.special_place_count == 0) return;
      show_locations_menu();
      if (answer_letter(show_message(ui_, DELETE_ANOTHER)) != 'Y') return;
    }
  }

  // Deleting moves the later places down a slot, and the current place's
  // name points into its slot.  The current place stays what the heading
  // and the coordinates say it is until another is chosen, so its name is
  // kept apart before the slots move.
  void keep_current_place_name(int deleted) {
    if (classify_selection(selection_of(settings_)) != PlaceKind::special_place) return;
    if (settings_.place_index < deleted) return;  // its slot does not move
    if (settings_.place_name != session_.kept_place_name.data()) {
      const std::size_t length = ::strnlen(settings_.place_name, SPECIAL_PLACE_NAME_CHARS);
      session_.kept_place_name.fill('\0');
      std::copy_n(settings_.place_name, length, session_.kept_place_name.data());
    }
    settings_.place_name = session_.kept_place_name.data();
  }

  // ---- Adding.

  void add_special_places() {
    for (;;) {
      SpecialPlace place;
      if (!enter_place(place)) return;
      close_locations_menu();
      add_special_place(places_, place);
      show_locations_menu();
      if (places_.full()) return;
      if (answer_letter(show_message(ui_, ADD_ANOTHER)) == 'N') return;
    }
  }

  // One new place: false when the user cancelled it or it lies out of state.
  bool enter_place(SpecialPlace& place) {
    const WindowHandle window = open_entry_window(ui_);
    if (window == NO_WINDOW) return false;
    const bool entered = enter_name(window, place) && enter_position(window, place);
    ui_.close_window(window);
    return entered;
  }

  bool enter_name(WindowHandle window, SpecialPlace& place) {
    ui_.window_print_at(window, ENTRY_ROW, PROMPT_COL, NAME_PROMPT);
    std::string name;
    const int result =
        ui_.edit_text_field(window, ENTRY_ROW, NAME_FIELD_COL, NAME_FIELD_WIDTH, name, NAME_FIELD_TEMPLATE);
    if (result == FIELD_ESCAPED) return false;
    set_special_place_name(place, name);
    return true;
  }

  bool enter_position(WindowHandle window, SpecialPlace& place) {
    const std::string from = current_place_shown();
    const InputKey mode = show_message(ui_, "Will input be in miles from " + from + " [Y/n]?");
    const bool entered = answer_letter(mode) == 'N' ? enter_coordinates(window, place) : enter_miles(window, place);
    if (!entered) return false;
    if (inside_state_bounds(place.latitude, place.longitude)) return true;
    refuse_out_of_state(window);
    return false;
  }

  std::string current_place_shown() const { return display_place_name(settings_.place_name); }

  // Two passes, north or south and then east or west along the new
  // parallel; the new place keeps the current place's time zone.
  bool enter_miles(WindowHandle window, SpecialPlace& place) {
    MilesFromPlace request{settings_.latitude, settings_.longitude};
    for (int pass = 0; pass < 2; ++pass) {
      double miles = 0;
      int sign = 0;
      if (!enter_one_distance(window, place, pass, miles, sign)) return false;
      (pass == 0 ? request.north_south_miles : request.east_west_miles) = miles;
      (pass == 0 ? request.north_south_sign : request.east_west_sign) = sign;
    }
    const PlacedByMiles placed = place_by_miles(request);
    place.latitude = placed.latitude;
    place.longitude = placed.longitude;
    place.time_zone = settings_.time_zone;
    return true;
  }

  // The miles and then the direction, each of which Esc cancels.  `escaped`
  // tells Esc from a typed 127, which is a distance like any other.
  bool enter_one_distance(WindowHandle window, const SpecialPlace& place, int pass, double& miles, int& sign) {
    const int name_length = static_cast<int>(place.name_text().size());
    ui_.window_clear(window);
    print_fitting(window, std::string(place.name_text()) + " is ___ miles     of " + current_place_shown());
    draw_direction_hint(window, pass, name_length);
    std::int16_t typed = 0;
    bool escaped = false;
    ui_.input_number(window, ENTRY_ROW, name_length + MILES_FIELD_OFFSET, MILES_FIELD_WIDTH, typed, 0, MILES_MAX, 0,
                     {}, &escaped);
    if (escaped) return false;
    draw_direction_hint(window, pass, name_length);
    sign = read_direction(pass);
    miles = typed;
    return sign != 0;
  }

  // A fresh key, so that the key that ended the miles is never taken for a
  // direction: N or S in pass 0, W or E in pass 1 (+1 for north and west,
  // -1 for south and east), 0 for Esc; other keys are ignored.
  int read_direction(int pass) {
    for (;;) {
      const InputKey key = ui_.wait_key(false);
      if (key.is_char(platform::key::ESC)) return 0;
      const int letter = answer_letter(key);
      if (letter == (pass == 0 ? 'N' : 'W')) return +1;
      if (letter == (pass == 0 ? 'S' : 'E')) return -1;
    }
  }

  // Three highlighted cells in the blanks after "miles" with the directions
  // the answer may take written over them; the cursor waits on the hint.
  void draw_direction_hint(WindowHandle window, int pass, int name_length) {
    ui_.window_goto(window, HINT_ROW, name_length + HINT_OFFSET);
    int row = 0, col = 0;
    ui_.get_cursor_pos(row, col);
    ui_.write_cell_repeat('.', HINT_BACKGROUND_ATTR, 3);
    ui_.write_text(DIRECTION_HINTS[pass], field_attr);
    ui_.set_cursor(row, col);
  }

  bool enter_coordinates(WindowHandle window, SpecialPlace& place) {
    const std::vector<CoordinateField> fields = coordinate_fields(gazetteer);
    std::int16_t values[5] = {};
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const CoordinateField& f = fields[i];
      if (i + 1 == fields.size()) ui_.window_clear(window);  // the wider degrees field would show through
      ui_.window_print_at(window, ENTRY_ROW, PROMPT_COL, f.prompt);
      bool escaped = false;
      ui_.input_number(window, ENTRY_ROW, COORDINATE_FIELD_COL, f.width, values[i], f.min, f.max, f.default_value, {},
                       &escaped);
      if (escaped) return false;
    }
    place.time_zone = values[0];
    place.latitude = static_cast<std::int16_t>(values[1] * 100 + values[2]);
    place.longitude = static_cast<std::int16_t>(values[3] * 100 + values[4]);
    return true;
  }

  // A place outside the state's box is refused: the profile would drop it
  // at the next start anyway.
  void refuse_out_of_state(WindowHandle window) {
    ui_.window_footer(window, OUT_OF_STATE, 0);
    ui_.wait_key(false);
  }

  // Prints a prompt from PROMPT_COL, cut so that it never reaches the last
  // inside column (writing there wraps and scrolls the one line away).
  void print_fitting(WindowHandle window, const std::string& text) {
    const auto room = static_cast<std::size_t>(std::max(ui_.window_cols(window) - PROMPT_COL, 0));
    ui_.window_print_at(window, ENTRY_ROW, PROMPT_COL, std::string_view(text).substr(0, room));
  }

  Session& session_;
  TextUi& ui_;
  CurrentSettings& settings_;
  SpecialPlaces& places_;
  MenuWindow locations_ = NO_MENU;
};

}  // namespace

void edit_special_places(Session& session) { SpecialPlacesEditor(session).run(); }

}  // namespace tw
