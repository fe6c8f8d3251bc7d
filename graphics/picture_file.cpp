// Pictures read from files: ".bmp" files (by name comparison of the
// extension) through the checked reader; other formats need an image
// importer, which this runtime does not have, and give nil.
#include <string>
#include <vector>

#include "base/raise.h"
#include "entry_decls.h"
#include "files/folder_item.h"
#include "graphics/bmp_reader.h"
#include "graphics/picture_object.h"
#include "values/name_compare.h"

namespace zq::entry {
using namespace zq::graphics;

Object* FolderItemOpenImage(Object* item) {
  if (!item) raise_builtin_exception(BuiltinException::NilObject);
  std::string path = files::item_path(item);
  if (path.size() < 4 || !name_equal(std::string_view(path).substr(path.size() - 4), ".bmp")) return nullptr;
  std::vector<uint8_t> bytes;
  if (!read_whole_file(files::os_path(path), &bytes)) return nullptr;
  HBITMAP bitmap = bitmap_from_bmp(bytes.data(), bytes.size());
  NativeImage* image = new_bitmap_image(bitmap);
  return image ? new_picture(image) : nullptr;
}

}  // namespace zq::entry
