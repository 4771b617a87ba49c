/*
 * Replaces the global allocation operators with malloc and free, so that requests through new
 * raise a per-thread tally while at least one AllocationCounter lives on that thread. A counter
 * notes the tally when built and reports the growth since, so nested counters share one running
 * total.
 */
#include "allocation_counter.h"

#include <cstdlib>
#include <new>

// The test program's operator new counts what it hands out while a counter runs; it allocates
// exactly as the standard one does.
namespace {

thread_local std::size_t allocations = 0;
thread_local int counters = 0;

void* Allocate(std::size_t size) {
  // Counted before malloc runs, so a request that then fails is counted too.
  if (counters > 0) ++allocations;
  // malloc(0) may return null, which the check below would take for exhausted memory.
  if (size == 0) size = 1;
  void* p = std::malloc(size);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
// The nothrow forms must turn the bad_alloc from Allocate into null, as an exception leaving a
// noexcept function ends the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace render_testing {

AllocationCounter::AllocationCounter() : start_(allocations) {
  ++counters;
}
AllocationCounter::~AllocationCounter() {
  --counters;
}
std::size_t AllocationCounter::Count() const {
  return allocations - start_;
}

}  // namespace render_testing
