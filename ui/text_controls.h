// The controls that show text besides the buttons: StaticText, GroupBox,
// PopupMenu and EditField. Each installs its pane maker (its CreatePane
// handler) and its destructor.
#pragma once

namespace zq::ui {

void install_static_text();
void install_group_box();
void install_popup_menu();
void install_edit_field();
// All four, once.
void install_text_controls();

}  // namespace zq::ui
