#pragma once
// The packets received from the peer, oldest first, within fixed bounds.
//
// A peer that sends faster than the race reads cannot make it grow without end: when the queue
// is full the oldest packet that came without reliable delivery is dropped to make room, and a
// packet that came reliably (the start messages) is only refused once the reliable ones alone
// reach their own bound, so the first of them are the ones kept.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace realtime {

class ReceivedQueue {
 public:
  ReceivedQueue(size_t capacity, size_t reliableCapacity)
      : capacity_(capacity), reliableCapacity_(reliableCapacity) {}

  // False when the packet was refused.
  bool Push(std::span<const uint8_t> payload, bool reliable);
  bool TryPop(std::vector<uint8_t>& out);
  void Clear();

  size_t Size() const { return entries_.size(); }
  size_t ReliableSize() const { return reliable_; }

 private:
  struct Entry {
    std::vector<uint8_t> data;
    bool reliable;
  };
  std::deque<Entry> entries_;
  size_t capacity_;
  size_t reliableCapacity_;
  size_t reliable_ = 0;
};

}  // namespace realtime
