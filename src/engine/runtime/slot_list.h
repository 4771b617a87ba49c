// A list of live objects, each of which keeps its own place in it, so that one leaves in
// constant time by taking the last one's place. The list's order is therefore not kept.
#pragma once

#include <vector>

template <class T>
void AddToSlotList(std::vector<T*>& list, T* item, int T::* slot) {
  item->*slot = static_cast<int>(list.size());
  list.push_back(item);
}

// Also finds an item whose kept place is stale, and leaves its place at -1.
template <class T>
void RemoveFromSlotList(std::vector<T*>& list, T* item, int T::* slot) {
  const int at = item->*slot;
  if (at >= 0 && at < static_cast<int>(list.size()) && list[at] == item) {
    list[at] = list.back();
    list[at]->*slot = at;
    list.pop_back();
  } else {
    std::erase(list, item);
  }
  item->*slot = -1;
}
