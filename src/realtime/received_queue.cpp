/*
 * `reliable_` mirrors the number of reliable entries in the deque, so a push checks the reliable
 * bound without a scan; whatever adds, removes or clears entries must keep the two in step.
 */
#include "realtime/received_queue.h"

#include <algorithm>

namespace realtime {

bool ReceivedQueue::Push(std::span<const uint8_t> payload, bool reliable) {
  if (reliable && reliable_ >= reliableCapacity_) return false;
  if (entries_.size() >= capacity_) {
    auto oldest =
        std::find_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.reliable; });
    // Only reliable packets are queued, or the capacity is zero: nothing may be dropped, so the
    // newcomer is refused.
    if (oldest == entries_.end()) return false;
    entries_.erase(oldest);
  }
  entries_.push_back({{payload.begin(), payload.end()}, reliable});
  if (reliable) ++reliable_;
  return true;
}

bool ReceivedQueue::TryPop(std::vector<uint8_t>& out) {
  if (entries_.empty()) return false;
  out = std::move(entries_.front().data);
  if (entries_.front().reliable) --reliable_;
  entries_.pop_front();
  return true;
}

void ReceivedQueue::Clear() {
  entries_.clear();
  reliable_ = 0;
}

}  // namespace realtime
