/*
 * Keeps page-rounded memory from VirtualAlloc under a single owner. A block is filled by allocate,
 * after which protect can change the access of the whole mapping; a move or release empties the
 * object it takes the address from.
 */
#include "loader/block.h"

namespace zq {

namespace {
constexpr uint32_t kPage = 4096;
}

PageBlock& PageBlock::operator=(PageBlock&& o) noexcept {
  if (this != &o) {
    this->~PageBlock();
    data_ = o.data_;
    size_ = o.size_;
    mapped_ = o.mapped_;
    o.data_ = nullptr;
    o.size_ = o.mapped_ = 0;
  }
  return *this;
}

PageBlock::~PageBlock() {
  if (data_) VirtualFree(data_, mapped_, MEM_RELEASE);
}

bool PageBlock::allocate(uint32_t size, DWORD prot) {
  // Size 0 still takes one page, and 4097 bytes take two, 8192.
  uint32_t mapped = size == 0 ? kPage : ((size + kPage - 1) / kPage) * kPage;
  if (mapped < size) return false;  // wrapped near 4 GiB
  void* p = VirtualAlloc(nullptr, mapped, MEM_COMMIT | MEM_RESERVE, prot);
  if (!p) return false;
  this->~PageBlock();
  data_ = static_cast<uint8_t*>(p);
  size_ = size;
  mapped_ = mapped;
  return true;
}

bool PageBlock::protect(DWORD prot) {
  DWORD old;
  if (!data_ || !VirtualProtect(data_, mapped_, prot, &old)) return false;
  FlushInstructionCache(GetCurrentProcess(), data_, mapped_);
  return true;
}

uint8_t* PageBlock::release() {
  uint8_t* p = data_;
  data_ = nullptr;
  size_ = mapped_ = 0;
  return p;
}

}  // namespace zq
