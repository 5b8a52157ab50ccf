// SPDX-License-Identifier: GPL-2.0-or-later
// The small centred message box of the place dialogs: one line of text,
// one key.
#pragma once

#include <string_view>

#include "ui/text_ui.h"

namespace tw {

// Shows `text` in a shadowed single-line box on rows 11 to 13, centred on
// the screen, in the current window colours; waits for one key (mouse
// motion gives none, but a left click gives Enter and a right click Esc),
// closes the box and gives the key.
InputKey show_message(TextUi& ui, std::string_view text);

// The key as an answer letter: a plain character upper-cased, or 0 for an
// extended key (whose scan code is no letter, even where it equals one).
int answer_letter(const InputKey& key);

}  // namespace tw
