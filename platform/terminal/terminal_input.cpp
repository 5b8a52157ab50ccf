// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/terminal_input.h"

#include <charconv>

#include "platform/cp437.h"
#include "platform/pc_keys.h"

namespace tw::platform {

namespace {

constexpr char ESC = '\x1B';

// The second byte of the sequences whose rest is waited for: CSI (ESC [),
// SS3 (ESC O) and APC (ESC _).
bool is_introducer(char c) { return c == '[' || c == 'O' || c == '_'; }

// A byte no sequence goes on with: a control byte, DEL, or one outside ASCII.
bool breaks_sequence(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte >= 0x7F;
}

TerminalEvent key_event(KeyStroke key) {
  TerminalEvent e;
  e.key = key;
  return e;
}

TerminalEvent mouse_event(TerminalEvent::Kind kind, MouseButton button, int col, int row) {
  TerminalEvent e;
  e.kind = kind;
  e.button = button;
  e.col = col;
  e.row = row;
  return e;
}

// xterm's modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl, 8 meta).
KeyModifiers modifiers_from(int parameter) {
  if (parameter < 2) return {};
  const int bits = parameter - 1;
  return KeyModifiers{(bits & 1) != 0, (bits & 4) != 0, (bits & 10) != 0};
}

std::vector<int> numbers(std::string_view text) {
  std::vector<int> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find_first_of(";:", start);
    const std::string_view part = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    int value = 0;
    std::from_chars(part.data(), part.data() + part.size(), value);
    out.push_back(value);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

// The key of a VT220 "ESC [ n ~" sequence.
std::optional<PcKey> tilde_key(int n) {
  switch (n) {
    case 1: case 7: return PcKey::home;
    case 2: return PcKey::insert;
    case 3: return PcKey::del;
    case 4: case 8: return PcKey::end;
    case 5: return PcKey::page_up;
    case 6: return PcKey::page_down;
    case 11: return PcKey::f1;
    case 12: return PcKey::f2;
    case 13: return PcKey::f3;
    case 14: return PcKey::f4;
    case 15: return PcKey::f5;
    case 17: return PcKey::f6;
    case 18: return PcKey::f7;
    case 19: return PcKey::f8;
    case 20: return PcKey::f9;
    case 21: return PcKey::f10;
    case 23: return PcKey::f11;
    case 24: return PcKey::f12;
    default: return std::nullopt;
  }
}

// The key of a final letter shared by CSI and SS3 sequences.
std::optional<PcKey> letter_key(char final) {
  switch (final) {
    case 'A': return PcKey::up;
    case 'B': return PcKey::down;
    case 'C': return PcKey::right;
    case 'D': return PcKey::left;
    case 'H': return PcKey::home;
    case 'F': return PcKey::end;
    case 'P': return PcKey::f1;
    case 'Q': return PcKey::f2;
    case 'R': return PcKey::f3;
    case 'S': return PcKey::f4;
    default: return std::nullopt;
  }
}

// The length of the UTF-8 sequence a lead byte starts (0: not a lead byte).
std::size_t utf8_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead < 0xE0) return 2;
  if (lead >= 0xE0 && lead < 0xF0) return 3;
  if (lead >= 0xF0 && lead < 0xF5) return 4;
  return 0;
}

char32_t utf8_decode(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  char32_t cp = s.size() == 1 ? lead : (lead & (0x7F >> s.size()));
  for (std::size_t i = 1; i < s.size(); ++i) cp = cp << 6 | (static_cast<unsigned char>(s[i]) & 0x3F);
  return cp;
}

// A character typed with the given modifiers (from a CSI u sequence or an Esc prefix).
std::optional<TerminalEvent> character_event(char32_t cp, bool ctrl, bool alt) {
  if (ctrl && (cp == U'c' || cp == U'C')) {
    TerminalEvent e;
    e.kind = TerminalEvent::Kind::ctrl_c;
    return e;
  }
  if (alt) {
    if (auto stroke = alt_key_stroke(cp)) return key_event(*stroke);
  }
  if (ctrl) {
    if (auto stroke = ctrl_key_stroke(cp)) return key_event(*stroke);
  }
  switch (cp) {
    case 13: return key_event(plain_key(key::ENTER));
    case 9: return key_event(plain_key(key::TAB));
    case 27: return key_event(plain_key(key::ESC));
    case 127: case 8: return key_event(plain_key(key::BACKSPACE));
    default: break;
  }
  const std::uint8_t ch = cp < 0x80 ? static_cast<std::uint8_t>(cp) : unicode_to_cp437(cp, 0);
  if (ch == 0) return std::nullopt;
  return key_event(plain_key(ch));
}

}  // namespace

void TerminalInputDecoder::feed(std::string_view bytes, std::int64_t now_ms) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  last_feed_ms_ = now_ms;
}

int TerminalInputDecoder::hold_limit_ms() const {
  return pending_.size() >= 2 && pending_[0] == ESC && is_introducer(pending_[1]) ? SEQUENCE_TIMEOUT_MS
                                                                                  : ESCAPE_TIMEOUT_MS;
}

int TerminalInputDecoder::ms_until_timeout(std::int64_t now_ms) const {
  if (pending_.empty()) return -1;
  const std::int64_t left = last_feed_ms_ + hold_limit_ms() - now_ms;
  return left < 0 ? 0 : static_cast<int>(left);
}

std::optional<TerminalEvent> TerminalInputDecoder::next(std::int64_t now_ms) {
  while (!pending_.empty()) {
    const Parsed parsed = parse(pending_, now_ms - last_feed_ms_);
    if (parsed.status == Status::incomplete) return std::nullopt;
    pending_.erase(0, parsed.length);
    if (parsed.event) return parsed.event;
  }
  return std::nullopt;
}

TerminalInputDecoder::Parsed TerminalInputDecoder::parse(std::string_view s, std::int64_t quiet_ms) {
  const auto byte = static_cast<unsigned char>(s[0]);
  const bool timed_out = quiet_ms >= ESCAPE_TIMEOUT_MS;
  if (byte == ESC) return parse_escape(s, quiet_ms);
  if (byte == 3) return {Status::event, 1, character_event(U'c', true, false)};
  if (byte == 10) return {Status::event, 1, key_event(plain_key(key::ENTER))};  // a terminal that maps CR to NL
  if (byte < 0x80) {
    if (byte == 0) return {Status::skip, 1, std::nullopt};
    return {Status::event, 1, character_event(byte, false, false)};
  }
  const std::size_t length = utf8_length(byte);
  if (length == 0) return {Status::skip, 1, std::nullopt};
  if (s.size() < length) return {timed_out ? Status::skip : Status::incomplete, 1, std::nullopt};
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return {Status::skip, 1, std::nullopt};
  return {Status::event, length, character_event(utf8_decode(s.substr(0, length)), false, false)};
}

TerminalInputDecoder::Parsed TerminalInputDecoder::parse_escape(std::string_view s, std::int64_t quiet_ms) {
  const Parsed lone_escape{Status::event, 1, key_event(plain_key(key::ESC))};
  if (s.size() < 2) return quiet_ms >= ESCAPE_TIMEOUT_MS ? lone_escape : Parsed{Status::incomplete, 1, std::nullopt};
  if (!is_introducer(s[1])) {
    const auto next = static_cast<unsigned char>(s[1]);
    if (next < 0x20 || next == 0x7F || next >= 0x80) return lone_escape;
    // Alt held with a character: the PC's Alt key codes, else the character alone.
    auto event = character_event(next, false, true);
    return {Status::event, 2, event};
  }
  const Parsed parsed = s[1] == '[' ? parse_csi(s) : s[1] == 'O' ? parse_ss3(s) : parse_apc(s);
  // A sequence whose end never came (a reply cut short) is no key.
  if (parsed.status == Status::incomplete && quiet_ms >= SEQUENCE_TIMEOUT_MS) return {Status::skip, s.size()};
  return parsed;
}

TerminalInputDecoder::Parsed TerminalInputDecoder::parse_csi(std::string_view s) {
  if (s.size() >= 3 && s[2] == 'M') return parse_mouse_x10(s);
  if (s.size() >= 3 && s[2] == '[') {  // the Linux console's F1 to F5: ESC [ [ A .. E
    if (s.size() < 4) return {Status::incomplete};
    if (s[3] >= 'A' && s[3] <= 'E')
      return {Status::event, 4, key_event(pc_key_stroke(static_cast<PcKey>(static_cast<int>(PcKey::f1) + (s[3] - 'A'))))};
    return {Status::skip, 4};
  }
  // Parameter bytes, intermediate bytes, one final byte.
  std::size_t i = 2;
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
  const std::size_t parameters_end = i;
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
  if (i >= s.size()) return {Status::incomplete};
  const char final = s[i];
  // A control byte (an Esc that starts the next sequence) breaks the sequence off.
  if (breaks_sequence(final)) return {Status::skip, i};
  const std::size_t length = i + 1;
  if (final < 0x40 || final > 0x7E) return {Status::skip, length};
  std::string_view parameters = s.substr(2, parameters_end - 2);
  const char prefix = parameters.empty() ? '\0' : parameters[0];
  if (prefix == '<' || prefix == '?' || prefix == '>' || prefix == '=') parameters.remove_prefix(1);
  const std::vector<int> p = numbers(parameters);
  const int modifier = p.size() >= 2 ? p[1] : 0;

  if (prefix == '<' && (final == 'M' || final == 'm') && p.size() >= 3) {
    const int code = p[0];
    const int col = p[1] - 1, row = p[2] - 1;
    if ((code & 64) != 0) return {Status::skip, length};  // the wheel
    if ((code & 32) != 0) return {Status::event, length, mouse_event(TerminalEvent::Kind::mouse_move, MouseButton::left, col, row)};
    const MouseButton button = (code & 3) == 0 ? MouseButton::left : (code & 3) == 1 ? MouseButton::middle : MouseButton::right;
    if ((code & 3) == 3) return {Status::skip, length};
    return {Status::event, length,
            mouse_event(final == 'M' ? TerminalEvent::Kind::mouse_press : TerminalEvent::Kind::mouse_release, button, col, row)};
  }
  if (prefix == '?' && final == 'c') {
    TerminalEvent e;
    e.kind = TerminalEvent::Kind::device_attributes;
    e.attributes = p;
    return {Status::event, length, e};
  }
  if (prefix != '\0' && prefix >= '0' && prefix <= '9') {
    // plain numbers: fall through
  } else if (prefix != '\0' && prefix != ';') {
    return {Status::skip, length};
  }
  if (auto named = letter_key(final)) return {Status::event, length, key_event(pc_key_stroke(*named, modifiers_from(modifier)))};
  switch (final) {
    case 'Z': return {Status::event, length, key_event(pc_key_stroke(PcKey::shift_tab))};
    case 'E': return {Status::event, length, std::nullopt};  // keypad 5
    case '~': case '^': case '$': case '@': {
      const auto named = tilde_key(p[0]);
      if (!named) return {Status::skip, length};  // bracketed paste marks and the like
      KeyModifiers mods = modifiers_from(modifier);
      if (final == '^' || final == '@') mods.ctrl = true;  // rxvt's Ctrl and Ctrl+Shift forms
      return {Status::event, length, key_event(pc_key_stroke(*named, mods))};
    }
    case 'a': case 'b': case 'c': case 'd': {  // rxvt's Shift+arrows: plain arrows on the PC
      static constexpr PcKey ARROWS[] = {PcKey::up, PcKey::down, PcKey::right, PcKey::left};
      return {Status::event, length, key_event(pc_key_stroke(ARROWS[final - 'a']))};
    }
    case 'u': {
      const KeyModifiers mods = modifiers_from(modifier);
      return {Status::event, length, character_event(static_cast<char32_t>(p[0]), mods.ctrl, mods.alt)};
    }
    default: return {Status::skip, length};
  }
}

// An application program command, as terminals answer the kitty graphics
// query: ESC _ G keys ; message ESC \.  Anything else of that form is
// dropped, and so is one that an Esc other than its end breaks off.
TerminalInputDecoder::Parsed TerminalInputDecoder::parse_apc(std::string_view s) {
  const std::size_t end = s.find(ESC, 2);
  if (end == std::string_view::npos || end + 1 == s.size()) return {Status::incomplete};
  if (s[end + 1] != '\\') return {Status::skip, end};
  const std::size_t length = end + 2;
  const std::string_view body = s.substr(2, end - 2);
  if (body.empty() || body[0] != 'G') return {Status::skip, length};
  TerminalEvent e;
  e.kind = TerminalEvent::Kind::graphics_reply;
  const std::size_t semicolon = body.find(';');
  e.graphics_ok = semicolon != std::string_view::npos && body.substr(semicolon + 1) == "OK";
  return {Status::event, length, e};
}

TerminalInputDecoder::Parsed TerminalInputDecoder::parse_ss3(std::string_view s) {
  std::size_t i = 2;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;  // an old xterm's modifier: ESC O 5 P
  if (i >= s.size()) return {Status::incomplete};
  const char final = s[i];
  if (breaks_sequence(final)) return {Status::skip, i};
  const std::size_t length = i + 1;
  int modifier = 0;
  std::from_chars(s.data() + 2, s.data() + i, modifier);
  if (auto named = letter_key(final)) return {Status::event, length, key_event(pc_key_stroke(*named, modifiers_from(modifier)))};
  switch (final) {
    case 'a': case 'b': case 'c': case 'd': {  // rxvt's Ctrl+arrows
      static constexpr PcKey ARROWS[] = {PcKey::up, PcKey::down, PcKey::right, PcKey::left};
      return {Status::event, length, key_event(pc_key_stroke(ARROWS[final - 'a'], KeyModifiers{false, true, false}))};
    }
    case 'M': return {Status::event, length, key_event(plain_key(key::ENTER))};
    default: break;
  }
  // The keypad in application mode: ESC O j .. y are * + , - . / 0 .. 9.
  if (final >= 'j' && final <= 'y') return {Status::event, length, key_event(plain_key(static_cast<std::uint8_t>(final - 'j' + '*')))};
  return {Status::skip, length};
}

TerminalInputDecoder::Parsed TerminalInputDecoder::parse_mouse_x10(std::string_view s) {
  if (s.size() < 6) return {Status::incomplete};
  const int code = static_cast<unsigned char>(s[3]) - 32;
  const int col = static_cast<unsigned char>(s[4]) - 33;
  const int row = static_cast<unsigned char>(s[5]) - 33;
  if ((code & 64) != 0) return {Status::skip, 6};
  if ((code & 32) != 0) return {Status::event, 6, mouse_event(TerminalEvent::Kind::mouse_move, MouseButton::left, col, row)};
  if ((code & 3) == 3) return {Status::event, 6, mouse_event(TerminalEvent::Kind::mouse_release, last_pressed_, col, row)};
  last_pressed_ = (code & 3) == 0 ? MouseButton::left : (code & 3) == 1 ? MouseButton::middle : MouseButton::right;
  return {Status::event, 6, mouse_event(TerminalEvent::Kind::mouse_press, last_pressed_, col, row)};
}

}  // namespace tw::platform
