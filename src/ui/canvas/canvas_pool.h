// Lends a few expensive list views to many cheap placeholders: each update, placeholders
// that came into the visible area get a view, those that left give theirs back. The pool
// only keeps the books; its owner moves, fills and parks the views. Main thread only.
//
//   CanvasPool<CarTile, TileContent> pool;
//   pool.Available.push_back(tile);                    // the owner's views
//   pool.SpawnedPlaceholders.Add(placeholderRect, content);
//   auto& changes = pool.Update(viewport);             // then place changes.ReleasedLive
#pragma once

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "core/log.h"
#include "engine/runtime/object.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_rect.h"

template <class TView, class TData>
class CanvasPool {
 public:
  struct PoolUpdateResult {
    std::vector<TView*> ReturnedToPool;  // a set: each view once
    std::vector<std::tuple<UiRect*, TView*, TData>> ReleasedLive;
  };

  // A placeholder is known by its address as well, so that it can be found once destroyed.
  struct Placeholder {
    Ref<UiRect> rect;
    const UiRect* id = nullptr;
    TData data;
  };
  struct Loan {
    const UiRect* id = nullptr;
    Ref<TView> view;
  };

  std::vector<Ref<TView>> Available;  // the top of the stack is the back
  std::vector<Loan> InUse;
  std::vector<Placeholder> SpawnedPlaceholders;

  void AddPlaceholder(UiRect* placeholder, TData data) {
    SpawnedPlaceholders.push_back({placeholder, placeholder, std::move(data)});
  }

  // The changes of this update; valid until the next one. Allocates nothing once the
  // scratch lists have grown to the list's size.
  const PoolUpdateResult& Update(const UiRect& viewPort) {
    ui::Rect view = viewPort.WorldRect();
    returns_.clear();
    releases_.clear();
    bool any = !Available.empty();
    for (Placeholder& entry : SpawnedPlaceholders) {
      UiRect* p = entry.rect.get();
      bool visible = p && Touches(p->WorldRect(), view);
      bool lent = Find(entry.id) != InUse.end();
      if (visible && !lent) {
        if (any) {
          releases_.push_back({p, &entry.data});
        } else {
          Log::Warning("Not enough objects in pool");
        }
      } else if (!visible && lent) {
        returns_.push_back(entry.id);
      }
    }
    result_.ReleasedLive.clear();
    result_.ReturnedToPool.clear();
    for (const UiRect* id : returns_) {
      auto it = Find(id);
      Ref<TView> v = it->view;
      Available.push_back(v);
      InUse.erase(it);
      if (v) result_.ReturnedToPool.push_back(v.get());
    }
    for (auto& [p, data] : releases_) {
      if (Available.empty()) break;
      Ref<TView> v = Available.back();
      Available.pop_back();
      InUse.push_back({p, v});
      result_.ReleasedLive.emplace_back(p, v.get(), *data);
      auto& back = result_.ReturnedToPool;
      back.erase(std::remove(back.begin(), back.end(), v.get()), back.end());
    }
    returns_.clear();
    releases_.clear();
    return result_;
  }

  // Takes every view back and forgets the placeholders (before a new list is laid out).
  PoolUpdateResult ClearSpawned() {
    PoolUpdateResult r;
    for (Loan& loan : InUse) {
      if (loan.view) r.ReturnedToPool.push_back(loan.view.get());
      Available.push_back(loan.view);
    }
    InUse.clear();
    SpawnedPlaceholders.clear();
    return r;
  }

 private:
  // Touching counts as meeting.
  static bool Touches(const ui::Rect& a, const ui::Rect& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
  }
  auto Find(const UiRect* id) {
    return std::find_if(InUse.begin(), InUse.end(), [id](const Loan& l) { return l.id == id; });
  }

  PoolUpdateResult result_;
  std::vector<const UiRect*> returns_;
  std::vector<std::pair<UiRect*, TData*>> releases_;
};
