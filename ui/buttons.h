// The button controls: PushButton, CheckBox and RadioButton on the
// platform's "BUTTON" control, inside an outer "ZQ_Pane" pane.
//
// Invariants:
// - The outer pane is the control's pane and the wrapped button pane its
//   only child; both have the control's rectangle.
// - The check and radio styles are not automatic: the runtime sets the
//   check state, and with a pane Value always comes from the control's
//   check state (BM_GETCHECK), so nested assignments made by handlers are
//   never overwritten by the outer one.
// - The control is locked while its notifications run; a sequence stops
//   early when a handler closed the control's pane.
// - Receiver lists hold one reference to each receiver, newest first.
#pragma once

namespace zq::ui {

class WindowFrame;

void install_buttons();
// Gives the BS_DEFPUSHBUTTON look to the one button that should have it:
// the focused push button, else the window's Default button.
void update_default_look(WindowFrame* f);

}  // namespace zq::ui
