// The actions of the main menu and the user profile hooks, each defined in
// a file of its own with its subsystem.
#pragma once

#include "shell/session.h"

namespace tw {

// Place selection: the region, area and place menus; redraws the heading itself.
void choose_place(Session& session);
// The date dialog: month menu, calendar and day field; redraws the heading itself.
void select_date(Session& session);
// The chart of the chosen place and date.  A Ctrl-Break during the chart
// sets session.settings.chart_escape.reached, after which every chart loop
// returns at once; the chart leaves graphics mode itself.
void show_chart(Session& session);
// The search of the gazetteer by a sound-alike name.
void search_by_name(Session& session);
// The editor of the user's special places.
void edit_special_places(Session& session);
// The printer model pages and the port menu.
void choose_printer(Session& session);

// The user profile "userpro.fil" in the current directory: read at start
// (setting and applying the place selection, the printer, the port and the
// special places); checked right after for whether it can be replaced at
// exit (the file itself is left as it is); written at exit, atomically, so
// that the old profile stays whole until the new one is complete.  False
// when the check or the write fails.
void read_profile(Session& session);
bool profile_file_writable(Session& session);
bool write_profile(Session& session);

}  // namespace tw
