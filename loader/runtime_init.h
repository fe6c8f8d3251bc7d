// Runtime initialisation: the compiled program's first call that sets up
// its world (RuntimeInit), and the state it leaves behind.
//
// Invariants:
// - Runs once per process; a second call does nothing.
// - Steps in order: window classes, OLE, built-in classes, plugins, default
//   font, pending plugin imports, program classes, super classes, linking,
//   application class, project objects, MDI frame, application object, its
//   Open event.
// - A damaged class table or project objects list is reported as an error
//   value; the entry routine shows it in a "ZQ App" box and ends the process
//   with a non-zero status before any program code runs.
// - The application object lives until the process ends (one reference
//   held here).
#pragma once
#include <cstdint>

#include "loader/project_image.h"
#include "loader/result.h"
#include "object/object.h"
#include "platform/win32.h"

namespace zq {

Status runtime_init(const ProgramImage& image, uint32_t table_address, HINSTANCE instance);

// The application object, borrowed; null before initialisation.
Object* application_object();
bool runtime_initialised();

// Forgets the state of an earlier initialisation (tests only; class
// records stay, as they always do).
void reset_runtime_init_for_tests();

}  // namespace zq
