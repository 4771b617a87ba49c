#pragma once
// Counts the heap allocations made on this thread while a counter is alive.

#include <cstddef>

namespace render_testing {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  std::size_t Count() const;

 private:
  std::size_t start_;
};

}  // namespace render_testing
