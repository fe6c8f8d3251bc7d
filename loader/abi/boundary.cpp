#include "loader/abi/boundary.h"

#include <cstdlib>

namespace zq::abi {

uint32_t call_root(CodePtr code, std::initializer_list<uint32_t> args) {
  if (args.size() > kRootMaxArgs) std::abort();  // a runtime bug, never program input
  return zq_call_root(code, static_cast<uint32_t>(args.size()), args.begin());
}

}  // namespace zq::abi
