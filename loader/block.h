// A payload block in memory: page-aligned, owned, never moved.
//
// code1 and data1 live in blocks from VirtualAlloc so that any alignment the
// compiler kept relative to a block's start also holds in memory, and so that
// code1 can be made executable. code2 and data2 are plain byte vectors.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win32.h"

namespace zq {

class PageBlock {
 public:
  PageBlock() = default;
  PageBlock(const PageBlock&) = delete;
  PageBlock& operator=(const PageBlock&) = delete;
  PageBlock(PageBlock&& o) noexcept { *this = static_cast<PageBlock&&>(o); }
  PageBlock& operator=(PageBlock&& o) noexcept;
  ~PageBlock();

  // Allocates size bytes (at least one page) with the given protection.
  bool allocate(uint32_t size, DWORD protect);
  bool protect(DWORD protect);
  uint8_t* data() const { return data_; }
  uint32_t size() const { return size_; }
  // Gives up ownership: the block stays mapped for the life of the process.
  uint8_t* release();

 private:
  uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t mapped_ = 0;
};

using ByteBlock = std::vector<uint8_t>;

}  // namespace zq
