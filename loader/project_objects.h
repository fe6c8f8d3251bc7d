// The project objects: what runtime initialisation makes from the project
// objects list, numbered from 1 by list position.
//
// Invariants:
// - The table has m + 1 slots; slot 0 is always empty. Each filled slot owns
//   one reference to its object for the life of the process.
// - make_project_objects sets up the process-wide table before it makes the
//   first object and fills each slot as soon as its object exists, so code
//   run by a later entry (a kind-5 constructor) finds the earlier objects;
//   a settings entry likewise takes effect when it is met.
// - Entries are read only inside data1; a damaged entry is an error value.
// - Kinds 1, 3 and 6 to 10 fill slot i + 1; kinds 2, 4 and 5 fill none;
//   unknown kinds are skipped.
// - The value v of kinds 1, 3 and 6 to 8 goes into the object's first field
//   after the base fields.
#pragma once
#include <cstdint>
#include <vector>

#include "loader/project_image.h"
#include "loader/project_settings.h"
#include "loader/result.h"
#include "object/object_handle.h"
#include "platform/win32.h"

namespace zq {

// Makes the objects of the list in order; a settings entry becomes the
// application's settings when it is met.
Status make_project_objects(const ProgramImage& image, uint32_t list_address,
                                            HINSTANCE instance);

// Replaces the process-wide table (emptied by tests).
void set_project_objects(std::vector<ObjectHandle> slots);
// The object with that number, borrowed; null for 0, an empty slot or a
// number outside the table.
Object* project_object(int32_t index);

}  // namespace zq
