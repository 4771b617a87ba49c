/*
 * Moves a strip of items endlessly past a mask, and types a text out character by character. For
 * the strip, Run clones the items until there are enough to go round, Update shifts the content by
 * the time passed, and CheckSwap carries an item that has left the mask to the other end. For the
 * text, Play takes the label's current string and UpdateText shows it up to index_, with the rest
 * transparent; Update steps index_ on, and Finish restores the full string and fires the callback.
 * An index_ of -1 means nothing is being typed.
 */
#include "ui/canvas/running_line.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/extensions/object_extensions.h"
#include "core/input/input_wrapper.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/snap_extensions.h"

namespace {

// A missing rectangle counts as size zero, so the length comparisons need no null checks.
glm::vec2 SizeOf(const UiRect* r) {
  return r ? r->LocalRect().Size() : glm::vec2(0);
}

float Length(glm::vec2 v) {
  return glm::length(v);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Running line

glm::vec2 RunningLine::Axis() const {
  // A horizontal speed wins: with both speeds set, lengths and swaps are still judged along x
  // alone.
  return std::abs(distancePerSecond.x) < 1e-5f ? glm::vec2(0, 1) : glm::vec2(1, 0);
}

bool RunningLine::LeftOrUp() const {
  // Canvas y grows downward: a strip moving up has a negative y speed.
  return distancePerSecond.x < 0 || distancePerSecond.y < 0;
}

float RunningLine::Now() const {
  return static_cast<float>(Time::time());
}

// Equal lengths count as wider. Without a mask its length is 0, so the strip still moves, but
// CheckSwap leaves the order alone.
bool RunningLine::ContentIsWider() const {
  const glm::vec2 axis = Axis();
  return Length(SizeOf(targetPanel.get()) * axis) >= Length(SizeOf(mask.get()) * axis);
}

// Rebuilds at once instead of waiting for the frame's own pass, because the callers measure
// rectangles straight after changing the children.
void RunningLine::RefreshLayouts() {
  if (UiRect* r = targetPanel.get())
    if (UiCanvas* canvas = r->Canvas()) canvas->Rebuild();
}

void RunningLine::Start() {
  if (runOnStart) Run();
}

void RunningLine::Run() {
  // -1 lies before any game time, so the next Update moves the strip without waiting.
  next_update_ = -1;
  last_update_ = Now();
  UiRect* content = targetPanel.get();
  if (!content) return;
  // Gathered first, because destroying a child changes the list being walked.
  std::vector<Ptr<SceneObject>> inactive;
  for (const Ptr<SceneObject>& child : content->GameObject()->Children())
    if (child && !child->ActiveSelf()) inactive.push_back(child);
  for (const Ptr<SceneObject>& child : inactive) DestroyImmediate(child.get());
  ExpandContent();
  cached_ = true;
  RefreshLayouts();
  // Line the content's start up with the mask's along the axis.
  if (ContentIsWider() && mask) SnapExtensions::SnapRectMin(*mask, *content, Axis());
}

void RunningLine::ExpandContent() {
  UiRect* content = targetPanel.get();
  RefreshLayouts();
  const glm::vec2 size = SizeOf(content), view = SizeOf(mask.get());
  std::vector<Ptr<SceneObject>> sources;
  for (const Ptr<SceneObject>& child : content->GameObject()->Children())
    if (child && child->ActiveSelf()) sources.push_back(child);
  if (sources.empty()) return;
  const float n = static_cast<float>(sources.size());
  // For example, three items 200 wide in a mask of 300 stay as they are, since 200 is below 300 -
  // 200 / 3 = 233; at 240 wide the limit is 220 and cloning goes on.
  if (cloningMode == CloningMode::OnlyWhenContentIsWider && size.x < view.x - size.x / n) return;
  // An axis without speed needs no spare length, so it counts as long enough.
  const bool enoughX = distancePerSecond.x == 0 || size.x >= 2 * view.x;
  const bool enoughY = distancePerSecond.y == 0 || size.y >= 2 * view.y;
  if (enoughX && enoughY && sources.size() > 2) return;
  const UiLayout* layout = content->GameObject()->GetComponent<UiLayout>();
  const float spacing = layout ? layout->gap : 0;
  // Counts the sets needed, the original included. One item 100 long with a gap of 20 in a mask of
  // 300 gives ceil(300 / 120) + 1 = 4; several items 200 long together give floor(600 / 220) = 2.
  // A unit of zero or less would break the division, so it yields the minimum of 2.
  auto copiesFor = [&](float contentLength, float maskLength) {
    const float unit = contentLength + spacing;
    if (unit <= 0) return 2;
    const int c = sources.size() == 1 ? static_cast<int>(std::ceil(maskLength / unit)) + 1
                                      : static_cast<int>(std::floor(2 * maskLength / unit));
    return std::max(2, c);
  };
  int copies = 2;
  if (distancePerSecond.x != 0) copies = copiesFor(size.x, view.x);
  if (distancePerSecond.y != 0) copies = std::max(copies, copiesFor(size.y, view.y));
  // Starts at 1 because the originals are the first set. Whole sets are cloned in turn, so A B is
  // followed by A B and the sequence repeats evenly.
  for (int pass = 1; pass < copies; ++pass) {
    for (const Ptr<SceneObject>& source : sources) {
      Ptr<SceneObject> clone = Instantiate(*source, content->GameObject());
      clone->SetLocalScale(source->LocalScale());
    }
  }
}

void RunningLine::RemoveContent() {
  UiRect* content = targetPanel.get();
  if (!content) return;
  TransformExtensions::DestroyChildren(content->GameObject());
  content->SetPos({0, 0});
  // Stops CheckSwap from reordering until Run has filled the strip again.
  cached_ = false;
}

void RunningLine::Update() {
  const float now = Now();
  if (now <= next_update_ || !ContentIsWider() || !targetPanel) return;
  // The step follows the real time since the last move, so updatesCountSec changes the smoothness
  // and not the speed: -60 per second at 30 updates gives about -2 a move.
  glm::vec2 step = distancePerSecond * (now - last_update_);
  if (on_hold_) step *= holdSpeedUp;
  targetPanel->SetPos(targetPanel->Pos() + step);
  next_update_ = now + 1.0f / static_cast<float>(std::max(1, updatesCountSec));
  last_update_ = now;
  CheckSwap();
}

void RunningLine::CheckSwap() {
  UiRect* content = targetPanel.get();
  if (!cached_ || !content || !mask) return;
  const auto& children = content->GameObject()->Children();
  if (children.size() < 2) return;
  const bool leftOrUp = LeftOrUp();
  // The item that leaves the mask first: the front one when moving left or up, else the last.
  SceneObject* leading = (leftOrUp ? children.front() : children.back()).get();
  UiRect* item = leading ? leading->GetComponent<UiRect>() : nullptr;
  if (!item) return;
  RefreshLayouts();
  const ui::Rect m = mask->WorldRect(), r = item->WorldRect();
  const bool touching = r.x0 <= m.x1 && r.x1 >= m.x0 && r.y0 <= m.y1 && r.y1 >= m.y0;
  if (touching) return;
  const glm::vec2 axis = Axis();
  const glm::vec2 distance = (r.Center() - m.Center()) * axis;
  const glm::vec2 reach = (m.Size() + r.Size()) * 0.5f * axis;
  // Rejects an item that misses the mask only sideways. With a mask 300 long and an item of 100,
  // the centres must be at least 200 apart along the axis.
  if (Length(distance) < Length(reach)) return;
  // The leading item has left the mask: it goes to the other end, and the content moves back by
  // what its neighbour moved, so nothing jumps on screen.
  SceneObject* neighbour = children[leftOrUp ? 1 : children.size() - 2].get();
  UiRect* n = neighbour->GetComponent<UiRect>();
  // With items 100 long and a gap of 20, the neighbour's centre goes from 170 to 50 when the first
  // item leaves the front, so the content is moved by +120.
  const glm::vec2 before = n->LocalRect().Center();
  leading->SetSiblingIndex(leftOrUp ? static_cast<int>(children.size()) - 1 : 0);
  // A new child order alone does not ask for a layout pass: without one the neighbour seems not
  // to move, the content is not moved back, and at the next pass every item jumps an item's
  // length ahead, so that the next one leaves too and the strip runs dry.
  content->MarkLayoutDirty();
  RefreshLayouts();
  const glm::vec2 after = n->LocalRect().Center();
  content->SetPos(content->Pos() - (after - before));
  RefreshLayouts();
  next_update_ = -1;
  last_update_ = Now();
}

bool RunningLine::Handles(UiEventKind kind) const {
  return kind == UiEventKind::PointerDown || kind == UiEventKind::PointerUp;
}

void RunningLine::OnEvent(UiEventKind kind, UiPointer&) {
  if (kind == UiEventKind::PointerDown) on_hold_ = true;
  if (kind == UiEventKind::PointerUp) on_hold_ = false;
}

// ---------------------------------------------------------------------------------------------
// Typewriter

std::string Typewriter::WrapTransparent(const std::string& value) {
  return std::string("<color=") + transparentHex + ">" + value + "</color>";
}

void Typewriter::Start() {
  if (!text) text = GetComponent<UiText>();
  if (playOnStart) Play({});
}

void Typewriter::Init(const std::string& value) {
  if (text) text->SetText(value);
}

// Reads the text from the label, so Init or any other change of it has to come before this call.
void Typewriter::Play(Callback<> onFinish) {
  if (!text) text = GetComponent<UiText>();
  callback_ = std::move(onFinish);
  target_text_ = LocalizationExtensions::FixOldTags(text ? text->Text() : std::string());
  FindTags();
  index_ = 0;
  UpdateText();
}

void Typewriter::Stop() {
  if (index_ != -1) Finish();
}

// Returns the index of the closing character of a group that opens at i, or i itself if none opens
// there. In "<b>Hi</b>" index 0 gives 2 and index 5 gives 8. An unclosed group runs to the last
// character; an opening character in last place gives the length, which UpdateText takes as the
// end.
int Typewriter::SkipGroup(const std::string& s, int i, char open, char close) {
  const int length = static_cast<int>(s.size());
  if (i < 0 || i >= length || s[static_cast<size_t>(i)] != open) return i;
  if (i + 1 >= length - 1) return i + 1;
  for (int k = i + 1; k <= length - 2; ++k)
    if (s[static_cast<size_t>(k)] == close) return k;
  return length - 1;
}

// Takes tags by turns as opening and closing without reading their names, so it relies on tags
// that are not nested. "<b>Hi</b>" gives {2, 4}: the opening tag's '>' and the last character of
// the content.
void Typewriter::FindTags() {
  tags_.clear();
  const int length = static_cast<int>(target_text_.size());
  int openEnd = -1;
  for (int i = 0; i < length; ++i) {
    if (target_text_[static_cast<size_t>(i)] != '<') continue;
    const int end = SkipGroup(target_text_, i, '<', '>');
    if (openEnd < 0) {
      openEnd = end;
    } else {
      tags_.push_back({openEnd, i - 1});
      openEnd = -1;
    }
    i = end;
  }
}

// Keeps the untyped letters in the string, only transparent, so the typed ones hold their places.
// For "<b>Hi</b>!" and p = 3 it joins "<b>H", a transparent "i", "</b>" and a transparent "!"; the
// hidden part is split so that the colour tags never straddle the closing tag. p must lie inside
// the text, which UpdateText makes sure of.
std::string Typewriter::BuildRichText(int p) const {
  const std::string& s = target_text_;
  const int length = static_cast<int>(s.size());
  std::string typed = s.substr(0, static_cast<size_t>(std::clamp(p + 1, 0, length - 1)));
  const Tag* enclosing = nullptr;
  for (const Tag& t : tags_)
    if (t.ContentStart < p && p <= t.ContentEnd) enclosing = &t;
  int next = p + 1;
  if (enclosing) {
    if (enclosing->ContentEnd > p)
      typed += WrapTransparent(
          s.substr(static_cast<size_t>(p + 1), static_cast<size_t>(enclosing->ContentEnd - p)));
    const int close = SkipGroup(s, enclosing->ContentEnd + 1, '<', '>');
    typed += s.substr(static_cast<size_t>(enclosing->ContentEnd + 1),
                      static_cast<size_t>(std::max(0, close - enclosing->ContentEnd)));
    next = close + 1;
  }
  if (next < length && p < length)
    return typed + WrapTransparent(s.substr(static_cast<size_t>(next)));
  return s;
}

void Typewriter::UpdateText() {
  const int before = index_;
  // SkipGroup stops on the closing character, so one more step reaches the text behind it:
  // "{a}<b>Hi" goes from 0 to 3 and then to 6, the "H".
  index_ = SkipGroup(target_text_, index_, '{', '}');
  if (index_ != before && index_ < static_cast<int>(target_text_.size())) ++index_;
  const int afterBraces = index_;
  index_ = SkipGroup(target_text_, index_, '<', '>');
  if (index_ != afterBraces && index_ < static_cast<int>(target_text_.size())) ++index_;
  const int length = static_cast<int>(target_text_.size());
  if (index_ >= length) {
    Finish();
    return;
  }
  if (text) text->SetText(BuildRichText(index_));
  double delay = 1.0 / std::max(1, charsPerSecond);
  const char c = target_text_[static_cast<size_t>(index_)];
  // Line breaks, sentence ends and a skipped brace group hold four times as long: at 20 characters
  // a second, 0.2 s instead of 0.05 s.
  const bool pause =
      c == '\n' || c == '!' || c == '.' || c == '?' ||
      (before >= 0 && before < length && target_text_[static_cast<size_t>(before)] == '{');
  if (pause) delay *= 4;
  next_char_ = Time::unscaledTime() + delay;
}

void Typewriter::Update() {
  if (index_ == -1) return;
  if (InputWrapper::AnyInput()) {
    Stop();
    return;
  }
  if (Time::unscaledTime() < next_char_) return;
  // One step a frame at most, so the frame rate caps the typing speed.
  ++index_;
  if (index_ >= static_cast<int>(target_text_.size())) {
    Finish();
    return;
  }
  UpdateText();
}

void Typewriter::Finish() {
  index_ = -1;
  if (text) text->SetText(target_text_);
  // The callback is taken out before it fires, so it may call Play with a new one without that
  // being cleared afterwards.
  Callback<> done = std::move(callback_);
  callback_ = nullptr;
  done.Fire();
}

REFLECT(RunningLine, UiEventHandler, FIELD(distancePerSecond), FIELD(holdSpeedUp),
        FIELD(updatesCountSec), FIELD(targetPanel), OPTIONAL(mask), FIELD(runOnStart),
        FIELD(cloningMode));
// text may stay unset, as Start and Play then look for a UiText on the same object.
REFLECT(Typewriter, IAnimation, FIELD(animationName), OPTIONAL(text), FIELD(charsPerSecond),
        FIELD(playOnStart));
