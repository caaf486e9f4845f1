// Global memory blocks are the platform's own.
#include "runtime/global_memory.h"

#include <windows.h>

namespace rt {
namespace {

// A GlobalBlock only carries the HGLOBAL; these casts convert it back and forth.
HGLOBAL Native(GlobalBlock block) {
  return reinterpret_cast<HGLOBAL>(block);
}

}  // namespace

GlobalBlock GlobalAlloc(unsigned flags, std::size_t bytes) {
  return reinterpret_cast<GlobalBlock>(::GlobalAlloc(flags, bytes));
}

// Passes on the platform's result: null once the block is freed, the block itself when freeing
// fails.
GlobalBlock GlobalFree(GlobalBlock block) {
  return reinterpret_cast<GlobalBlock>(::GlobalFree(Native(block)));
}

void* GlobalLock(GlobalBlock block) {
  return ::GlobalLock(Native(block));
}

bool GlobalUnlock(GlobalBlock block) {
  return ::GlobalUnlock(Native(block)) != FALSE;
}

std::size_t GlobalSize(GlobalBlock block) {
  return ::GlobalSize(Native(block));
}

// RtlMoveMemory copies correctly even when the two ranges overlap.
void CopyMemoryBytes(void* destination, const void* source, std::size_t length) {
  ::RtlMoveMemory(destination, source, length);
}

}  // namespace rt
