// Every allocation of the binary it is linked into, counted: what the heap holds now and the
// most it held since the last reset. Each block keeps its size ahead of the caller's part so
// that delete can count it off. In a file of its own, so that no caller sees both halves.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};
constexpr std::size_t kHeader = alignof(std::max_align_t);

}  // namespace

std::size_t HeapLive() {
  return live.load();
}
std::size_t HeapPeak() {
  return peak.load();
}
void ResetHeapPeak() {
  peak.store(live.load());
}

void* operator new(std::size_t size) {
  void* block = std::malloc(size + kHeader);
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  *static_cast<std::size_t*>(block) = size;
  const std::size_t now = live.fetch_add(size) + size;
  std::size_t top = peak.load();
  while (now > top && !peak.compare_exchange_weak(top, now)) {
  }
  return static_cast<unsigned char*>(block) + kHeader;
}

void operator delete(void* pointer) noexcept {
  if (pointer == nullptr) {
    return;
  }
  void* block = static_cast<unsigned char*>(pointer) - kHeader;
  live.fetch_sub(*static_cast<std::size_t*>(block));
  std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept {
  operator delete(pointer);
}
