/*
 * Adjusts label texts and the widgets around them at run time. Several of these components watch
 * by polling: they keep the text they last saw or wrote and act when the label holds another one,
 * so the moment at which that copy is taken matters. The typewriter and the sprite placers work on
 * the same label: each typing step rewrites the text from the typewriter's own full copy and then
 * runs the placers, which swap their symbols for blanks and show sprites for the part already
 * revealed.
 */
#include "ui/binding/label_effects.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/audio/audio_tools.h"
#include "core/injector.h"
#include "core/input/input_wrapper.h"
#include "core/log.h"
#include "engine/audio/audio_clip.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_label.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "player/settings.h"
#include "ui/layout/toolkit_layout.h"
#include "ui/text/date_utils.h"
#include "ui/text/ui_localize_extended.h"

REFLECT(QorButtonLabelAnchor, Component, FIELD(label), FIELD(icon), FIELD(hotspot),
        FIELD(largeFont), FIELD(subSmallSize), FIELD(smallSize), FIELD(bigSize),
        FIELD(dontOverrideSpacing), FIELD(canBeUpdated), FIELD(toUpper), FIELD(multilineLabel),
        FIELD(labelAlignment), FIELD(iconLabelDiff), METHOD(AnchorLabel));
REFLECT(QorLabelChangeCase, ToolkitBindingExtended, FIELD(upper), FIELD(spacingVector),
        FIELD(listenLabel), METHOD(Apply));
REFLECT(LabelSpritePlacer, Component, FIELD(symbol), FIELD(sprite), FIELD(offset),
        FIELD(widthInSpaces), FIELD(label), METHOD(OnChange));
REFLECT(TypewriterEffect, Component, FIELD(charsPerSecond), FIELD(typeSound));
REFLECT(UILabelOnTextChange, Component);
REFLECT(TimeLeftTimestampApplier, Component, FIELD(updateSelfLayout),
        FIELD(isSelfLayoutUpdateForce));

namespace {

std::string ChangeCase(std::string s, bool upper) {
  // ASCII letters only: other scripts keep their own forms.
  for (char& c : s) {
    // The casts to unsigned char are required: toupper and tolower are undefined for negative
    // values, which the bytes of UTF-8 sequences are wherever char is signed.
    c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                : std::tolower(static_cast<unsigned char>(c)));
  }
  return s;
}

std::string WithoutMarker(std::string s) {
  const std::string m = TypewriterEffect::kInvisible;
  // Each search starts from the beginning again, so a marker formed by an erase is removed too:
  // "[0[00]0]" first becomes "[00]" and then empty.
  for (size_t at = s.find(m); at != std::string::npos; at = s.find(m)) s.erase(at, m.size());
  return s;
}

// The length of a toolkit code ("[ffcc00]", "[-]", "[b]") starting at `at`, or 0.
size_t CodeLength(const std::string& s, size_t at) {
  if (at >= s.size() || s[at] != '[') return 0;
  const size_t close = s.find(']', at);
  // A bracket that is not closed within nine bytes is ordinary text. For "[ffcc00]" the distance
  // is 7 and the length returned is 8.
  if (close == std::string::npos || close - at > 9) return 0;
  return close - at + 1;
}

// The start of the next whole character at or after `at`: the bytes that continue a UTF-8
// sequence are never split from the byte that begins it.
size_t CharacterBoundary(const std::string& s, size_t at) {
  while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
  return at;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

// --- QorButtonLabelAnchor ---

namespace {
// The first object of that name below `root`, depth first.
SceneObject* FindBelow(const SceneObject& root, std::string_view name) {
  for (const Ptr<SceneObject>& child : root.Children()) {
    if (!child) continue;
    if (child->Name() == name) return child.get();
    if (SceneObject* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}
}  // namespace

void QorButtonLabelAnchor::Start() {
  AnchorLabel();
  // Taken after the layout, which may have put the text in capitals; otherwise the first
  // LateUpdate would see a change.
  if (TkLabel* l = label.get()) oldText_ = l->Text();
  if (canBeUpdated) return;
  // Not polled: no per-frame cost; the caption is laid out again after each localization.
  SetEnabled(false);
  SceneObject* captionObject = label ? label->GameObject() : nullptr;
  UILocalizeExtended* localize = GetComponent<UILocalizeExtended>();
  // The button's own localizer comes first, the caption's is the fallback.
  if (!localize && captionObject) localize = captionObject->GetComponent<UILocalizeExtended>();
  if (localize) {
    localize->OnLocalized += {this, &QorButtonLabelAnchor::AnchorLabel};
    // Kept so that OnDestroy can take the handler off the same localizer, even if the label has
    // been reassigned since.
    localize_ = localize;
  }
  // A button or icon given another size lays the caption out again.
  if (TkWidget* button = GetComponent<TkWidget>())
    button->onDimensionsChanged = Callback<>{{this, &QorButtonLabelAnchor::AnchorLabel}};
  if (TkWidget* ic = icon.get())
    ic->onDimensionsChanged = Callback<>{{this, &QorButtonLabelAnchor::AnchorLabel}};
}

void QorButtonLabelAnchor::OnDestroy() {
  if (auto* localize = dynamic_cast<UILocalizeExtended*>(localize_.get()))
    localize->OnLocalized.RemoveOwner(this);
  if (TkWidget* button = GetComponent<TkWidget>()) button->onDimensionsChanged = Callback<>{};
  if (TkWidget* ic = icon.get()) ic->onDimensionsChanged = Callback<>{};
}

void QorButtonLabelAnchor::LateUpdate() {
  TkLabel* l = label.get();
  if (!canBeUpdated || !l || l->Text() == oldText_) return;
  // Remembered before the capitals are applied. With toUpper a new caption "Play" is laid out,
  // found as "PLAY" in the next frame, laid out once more and then left alone.
  oldText_ = l->Text();
  AnchorLabel();
}

// Leaves the tried size on the label, so the loop in AnchorLabel that stops at the first fit has
// already applied it. The label must not be null.
bool QorButtonLabelAnchor::Fits(float width, int size) {
  TkLabel* l = label.get();
  l->font_size = static_cast<float>(size);
  const glm::vec2 printed = l->PrintedSize(0);
  // One line: a wrapped caption would be about twice the size high.
  return printed.x <= width && printed.y <= 1.5f * static_cast<float>(size);
}

void QorButtonLabelAnchor::AnchorLabel() {
  TkLabel* l = label.get();
  TkWidget* button = GetComponent<TkWidget>();
  if (!l || !button) return;
  if (!hotspot) {
    if (SceneObject* h = FindBelow(*GameObject(), "Sprite-Hotspot"))
      hotspot = h->GetComponent<TkSprite>();
  }
  if (TkSprite* h = hotspot.get(); h && std::fabs(h->Alpha() - 40 / 255.0f) > 1e-6f)
    h->SetAlpha(40 / 255.0f);

  l->anchored = false;
  l->overflow = TkOverflow::shrink_content;
  l->keep_aspect = TkAspect::free;
  const int size = largeFont ? bigSize : smallSize;
  l->font_size = static_cast<float>(size);
  if (!dontOverrideSpacing) {
    l->spacing_set = true;
    l->spacing_x = -3;
    l->spacing_y = -3;
  }
  l->multi_line = multilineLabel;
  l->alignment = labelAlignment;
  // The case is changed before anything is measured, because capitals have other widths than small
  // letters.
  l->SetText(toUpper ? ChangeCase(l->Text(), true) : l->Text());

  const float w = static_cast<float>(button->Width()), h = static_cast<float>(button->Height());
  const glm::vec2 centre = button->CenterOffset();
  // Takes the left and bottom edges relative to the button's centre and positions the widget by
  // the middle of its box. With a button 200 wide, left -90 and width 180 give an x offset of 0.
  auto place = [&](TkWidget& widget, float left, float bottom, float width, float height) {
    widget.SetDimensions(static_cast<int>(std::lround(width)),
                         static_cast<int>(std::lround(height)));
    widget.SetLocalPosition({centre.x + left + width / 2, centre.y + bottom + height / 2, 0});
  };
  TkWidget* ic = icon.get();
  if (!ic) {
    place(*l, -0.45f * w, -0.5f * h, 0.9f * w, h);
    if (!largeFont) {
      // Goes down one point at a time, from 40 to 33 with the default sizes. If none fits, the
      // label stays at subSmallSize and shrink_content has to do the rest.
      for (int i = smallSize; i >= subSmallSize; --i)
        if (Fits(0.9f * w, i)) break;
    }
    l->MarkAsChanged();
    return;
  }
  ic->anchored = false;
  const float iconW = static_cast<float>(ic->Width()), iconH = static_cast<float>(ic->Height());
  const float limit = 0.9f * w;
  // The width of icon, gap and caption together, never more than 90% of the button. It measures
  // the label at its current font size, so it is called only after the size has been settled.
  auto total = [&] {
    return std::min(limit, static_cast<float>(iconLabelDiff) + iconW + l->PrintedSize(0).x);
  };
  if (!largeFont) {
    for (int i = smallSize; i >= subSmallSize; --i) {
      l->font_size = static_cast<float>(i);
      const glm::vec2 printed = l->PrintedSize(0);
      if (iconLabelDiff + iconW + printed.x <= limit && printed.y <= 1.5f * static_cast<float>(i))
        break;
    }
  }
  // Example: a button 400 wide, an icon of 40, a gap of 15 and a caption of 145 make 200. The icon
  // then spans -100 to -60 and the caption -45 to 100 around the centre.
  const float t = total();
  const float x = -t / 2;
  place(*ic, x, -iconH / 2, iconW, iconH);
  // When the total was capped, the caption gets only what icon and gap leave over, and zero rather
  // than a negative width if they fill the limit alone.
  const float captionWidth = std::max(0.0f, t - iconLabelDiff - iconW);
  place(*l, x + static_cast<float>(iconLabelDiff) + iconW, -0.5f * h, captionWidth, h);
  l->MarkAsChanged();
}

void QorLabelChangeCase::Apply() {
  TkLabel* l = Label();
  if (!l) return;
  // Halves go to the even neighbour, as nearbyint rounds in the default mode.
  l->spacing_set = true;
  // So -2.5 becomes -2 and -3.5 becomes -4.
  l->spacing_x = std::nearbyint(spacingVector.x);
  l->spacing_y = std::nearbyint(spacingVector.y);
  l->SetText(ChangeCase(l->Text(), upper));
}

void QorLabelChangeCase::Start() {
  // Applied ahead of the binding, so a label with an empty path, which Bind ignores, still gets
  // its case and spacing.
  Apply();
  BindingBase::Start();
}

void QorLabelChangeCase::Bind() {
  if (Path().empty()) return;
  const int depth = ContextDepth(Path());
  DataContext* ctx = BindingBase::FindContext(depth == -2 ? 0 : depth);
  if (!ctx) {
    Log::Warning("QorLabelChangeCase.Bind - context is null");
    return;
  }
  property_ = ctx->FindProperty<std::string>(Path(), this);
  if (auto* p = property_.get()) p->changed += {this, &QorLabelChangeCase::OnChange};
}

void QorLabelChangeCase::OnChange() {
  if (!listenLabel || !property_.get()) return;
  // Also serves as a guard: Apply writes the text, and a change reported during that write returns
  // at the check above instead of recursing.
  listenLabel = false;
  Apply();
  listenLabel = true;
}

// ---------------------------------------------------------------------------------------------

void LabelSpritePlacer::Awake() {
  Init();
}

void LabelSpritePlacer::Init() {
  // A label assigned beforehand is kept.
  if (label) return;
  label = GameObject()->GetComponent<TkLabel>();
}

void LabelSpritePlacer::OnChange() {
  if (!label) Init();
  TkLabel* l = label.get();
  if (!l || l->Text().empty() || symbol.empty()) return;
  // A byte offset to the first symbol. PlaceSprite replaces from there onward, so the offset still
  // points to the same place in the new text.
  const size_t i = l->Text().find(symbol);
  if (i == std::string::npos) return;
  PlaceSprite(i);
}

void LabelSpritePlacer::PlaceSprite(size_t index) {
  TkLabel* l = label.get();
  std::string text = l->Text();
  const std::string blanks(static_cast<size_t>(std::max(0, widthInSpaces)), ' ');
  for (size_t at = text.find(symbol); at != std::string::npos; at = text.find(symbol, at)) {
    text.replace(at, symbol.size(), blanks);
    // Continues behind the inserted blanks. If the symbol were itself a space, searching them
    // again would never end.
    at += blanks.size();
  }
  l->SetText(text);
  const size_t marker = text.find(TypewriterEffect::kInvisible);
  // A symbol at or behind the typewriter's marker is not revealed yet, so its sprite is not
  // switched on; its blanks are already in the text.
  if (marker != std::string::npos && index >= marker) return;
  TkSprite* s = sprite.get();
  if (!s) return;
  s->GameObject()->SetActive(true);
  s->SetPivot(TkPivot::BottomLeft);
  // The toolkit does not report glyph positions: the character's place is estimated from an
  // even advance across the label's width.
  const float share =
      text.empty() ? 0 : static_cast<float>(index) / static_cast<float>(text.size());
  const glm::vec3 p = s->GameObject()->LocalPosition();
  // Example: index 5 of 20 bytes on a label 200 wide gives a share of 0.25 and x = -100 + 50 =
  // -50, plus the offset. Depth is left as it was.
  s->GameObject()->SetLocalPosition(
      {-l->Width() / 2.0f + share * static_cast<float>(l->Width()) + offset.x, offset.y, p.z});
}

// ---------------------------------------------------------------------------------------------

void TypewriterEffect::Update() {
  // Set up in the first Update, so a text assigned after the component was added is still picked
  // up.
  if (!started_) {
    label_ = GameObject()->GetComponent<TkLabel>();
    if (TkLabel* l = label_.get()) full_ = WithoutMarker(l->Text());
    for (LabelSpritePlacer* p : GameObject()->GetComponents<LabelSpritePlacer>()) {
      placers_.emplace_back(p);
    }
    started_ = true;
  }
  TkLabel* l = label_.get();
  if (!l) return;
  // Input jumps to the last byte and not past it, so that one more step runs, writes the whole
  // text and lets the placers show their sprites. The max keeps a finished text finished.
  if (InputWrapper::AnyInput() && !full_.empty()) offset_ = std::max(offset_, full_.size() - 1);
  if (offset_ >= full_.size()) return;
  const double now = Time::unscaledTime();
  if (now < next_) return;
  // Both comparisons are needed: written_ recognises the text with the placers' blanks in it, and
  // full_ covers the first step, when written_ is still empty. A foreign text restarts the typing,
  // and its first character appears in a later Update.
  if (l->Text() != written_ && WithoutMarker(l->Text()) != full_) {
    full_ = WithoutMarker(l->Text());
    offset_ = 0;
    return;
  }
  // The floor of one character per second keeps the division below valid for zero or negative
  // speeds.
  const float cps = std::max(1.0f, charsPerSecond);
  const char c = full_[offset_];
  const bool pause = c == '\n' || c == '!' || c == '.' || c == '?';
  // At 80 characters per second the next step is due after 0.0125 s, or 0.05 s after a line break
  // or sentence end. There is at most one step per Update, so the frame rate limits the speed as
  // well.
  next_ = now + (pause ? 4.0 : 1.0) / cps;
  size_t step = 1;
  for (const auto& p : placers_) {
    const LabelSpritePlacer* placer = p.get();
    if (placer && !placer->symbol.empty() &&
        full_.compare(offset_, placer->symbol.size(), placer->symbol) == 0) {
      // A symbol is revealed whole; with the marker in the middle of it, its placer could not find
      // it.
      step = placer->symbol.size();
      break;
    }
  }
  offset_ = CharacterBoundary(full_, std::min(full_.size(), offset_ + step));
  // A code directly behind the revealed character is passed in the same step, to keep the marker
  // out of it: in "a[b]c" the first step goes from 0 to 1 and on to 4.
  offset_ += CodeLength(full_, offset_);
  offset_ = std::min(offset_, full_.size());
  l->SetText(full_.substr(0, offset_) + kInvisible + full_.substr(offset_));
  // full_ still contains the symbols, so every write brings them back and the placers must run
  // again.
  for (const auto& p : placers_) {
    if (LabelSpritePlacer* placer = p.get()) placer->OnChange();
  }
  // The placers put blanks where their symbols stood; that is still this effect's text.
  written_ = l->Text();
  if (!typeSound.empty())
    AudioTools::PlaySound(Resources::Load<AudioClip>("Sounds/" + typeSound), 0.5f);
}

// ---------------------------------------------------------------------------------------------

void UILabelOnTextChange::LateUpdate() {
  auto* l = GameObject()->GetComponent<TkLabel>();
  if (!l || l->Text() == previous_) return;
  // Stored before the event, so a text set by a handler is reported in the next frame. Several
  // changes within one frame give one event, and a first text that is not empty counts as a
  // change.
  previous_ = l->Text();
  OnTextChange.Fire();
}

// ---------------------------------------------------------------------------------------------

void TimeLeftTimestampApplier::Apply(std::function<int64_t()> timestamp, Callback<> on_zero) {
  timestamp_ = std::move(timestamp);
  on_zero_ = std::move(on_zero);
}

void TimeLeftTimestampApplier::Layout() {
  if (!updateSelfLayout) return;
  if (auto* layout = GameObject()->GetComponent<ToolkitLayout>()) {
    if (isSelfLayoutUpdateForce) {
      layout->ForceExecute();
    } else {
      layout->Execute();
    }
  }
}

void TimeLeftTimestampApplier::OnEnable() {
  Layout();
}

void TimeLeftTimestampApplier::Update() {
  auto* l = GameObject()->GetComponent<TkLabel>();
  // Until Apply supplies a source, the label's text is left alone.
  if (!timestamp_ || !l) return;
  const int64_t t = timestamp_();
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  // Without settings the clock reads 0, so no positive timestamp counts as due.
  const int64_t now = settings ? settings->CurrentServerTimestamp() : 0;
  l->SetText(DateUtils::GetTimeLeft(static_cast<int32_t>(t), static_cast<int32_t>(now),
                                    DateUtils::TimeFormat::DHMS));
  Layout();
  // A timestamp of zero or below raises nothing.
  if (t > 0 && on_zero_ && now >= t) on_zero_.Fire();
}
