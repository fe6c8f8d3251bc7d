// The points where the window and control subsystem plugs into the object
// runtime: making a control's pane and redrawing it.
//
// Invariants:
// - Until the control subsystem installs its routines, making a pane does
//   nothing and a redraw request is dropped (there is no pane to redraw).
// - A pane maker is found for the most derived built-in class of a control
//   that has one.
#pragma once
#include "object/class_record.h"
#include "object/object.h"

namespace zq {

using PaneMaker = void (*)(Object* control);
using PaneRedraw = void (*)(Object* control);  // redraws when the control has a pane

void set_pane_maker(const ClassRecord* builtin_class, PaneMaker maker);
void set_pane_redraw(PaneRedraw redraw);

// The built-in CreatePane handler every control class brings along.
extern "C" void zq_create_pane_handler(Object* control);
// Asks a control's pane to redraw; objects that are not controls are ignored.
void request_pane_redraw(Object* o);

}  // namespace zq
