/*
 * Copies the label's fields into a UiText on the same object, which measures and draws the text.
 * Sync does the copying after a text change, a resize or a request for the printed size, and in
 * the two resize modes it ends by fitting the widget's box to the text.
 */
#include "engine/ui/toolkit/tk_label.h"

#include <cmath>

#include "engine/runtime/scene_object.h"
#include "engine/text/markup.h"
#include "engine/text/utf8_text.h"
#include "engine/ui/ui_text.h"

REFLECT(TkLabel, TkWidget, FIELD(text), FIELD(font), FIELD(font_size), FIELD(spacing_set),
        FIELD(spacing_x), FIELD(spacing_y), FIELD(overflow), FIELD(alignment), FIELD(multi_line),
        FIELD(support_encoding), PROPERTY(Text), METHOD(ProcessText));

UiText& TkLabel::Inner() {
  // Found or added on first use, then kept; an existing UiText is taken over and its settings
  // overwritten by Sync.
  if (!inner_) {
    SceneObject* o = GameObject();
    UiText* t = o->GetComponent<UiText>();
    inner_ = t ? t : o->AddComponent<UiText>().get();
  }
  return *inner_.get();
}

void TkLabel::Awake() {
  TkWidget::Awake();
  Sync();
}

void TkLabel::SetText(std::string t) {
  if (t == text) return;
  text = std::move(t);
  Sync();
}

std::string TkLabel::PrintedText() const {
  if (!support_encoding) return text;
  text::StyledText styled;
  // The options match what Sync gives the UiText: no rich tags, inline codes only with
  // `support_encoding`.
  text::ParseMarkup(text, {.rich_tags = false, .inline_codes = true, .icon_marks = false}, styled);
  return text::EncodeUtf8(styled.chars);
}

void TkLabel::OnResized() {
  Sync();
}

glm::vec2 TkLabel::PrintedSize(float max_width) {
  // Fields written directly since the last Sync must reach the UiText before it measures.
  Sync();
  return Inner().Measure(max_width);
}

void TkLabel::Sync() {
  UiText& t = Inner();
  t.type = font;
  t.size = font_size;
  t.tracking = spacing_set ? spacing_x : -1;
  // Letter spacing may be negative, so -1 alone could not tell an unset spacing from a real one.
  t.own_tracking = spacing_set;
  t.line_spacing = spacing_set ? spacing_y : 0;
  t.color = color;
  t.raycast = false;
  t.rich = false;
  t.codes = support_encoding;
  // A freely resized label takes its width from the text, so it must not wrap at the old width.
  t.wrap = multi_line && overflow != TkOverflow::resize_freely;
  t.align = alignment == TkAlignment::left    ? text::HAlign::Left
            : alignment == TkAlignment::right ? text::HAlign::Right
                                              : text::HAlign::Center;
  t.overflow = overflow == TkOverflow::shrink_content  ? text::Overflow::Shrink
               : overflow == TkOverflow::clamp_content ? text::Overflow::Ellipsis
                                                       : text::Overflow::Overflow;
  t.SetText(text);
  t.MarkLayoutDirty();
  // Has to follow SetText, since ProcessText measures what the UiText holds.
  if (overflow == TkOverflow::resize_freely || overflow == TkOverflow::resize_height) {
    ProcessText();
  }
}

void TkLabel::ProcessText() {
  UiText& t = Inner();
  if (overflow == TkOverflow::resize_freely) {
    glm::vec2 s = t.Measure(0);
    // Rounded up so that the whole-number box is not smaller than the text: 120.3 gives 121.
    width = static_cast<int>(std::ceil(s.x));
    height = static_cast<int>(std::ceil(s.y));
    MarkAsChanged();
  } else if (overflow == TkOverflow::resize_height) {
    glm::vec2 s = t.Measure(static_cast<float>(width));
    height = static_cast<int>(std::ceil(s.y));
    MarkAsChanged();
  }
}
