/*
 * Resolves a control's style name and state to one merged node of the current theme and writes
 * that node onto the components beside it and onto its label, icon and knob children. The style
 * and state setters store a changed value and call Apply, which asks the theme for the node and
 * hands it to ApplyNode. The node holds the whole look, not the difference from the last state, so
 * ApplyNode resets most plate fields before reading them. Without a current theme, or with an
 * empty style, Apply changes nothing.
 */
#include "engine/ui/ui_styled.h"

#include <cctype>
#include <charconv>

#include "engine/runtime/log_sink.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_theme.h"

REFLECT(UiStyled, Component, FIELD(style), FIELD(state), FIELD(rest_state), FIELD(label),
        FIELD(sized), FIELD(text), FIELD(icon), PROPERTY(Style), PROPERTY(State), PROPERTY(Text));

namespace {

// Reads the number at the start of a scalar. from_chars leaves v alone when it finds none, so a
// missing, non-scalar or unreadable node gives the fallback. Text after the number is ignored:
// "12px" reads as 12.
float Number(const DataNode* n, float fallback) {
  if (!n || !n->IsScalar()) return fallback;
  float v = fallback;
  std::from_chars(n->scalar.data(), n->scalar.data() + n->scalar.size(), v);
  return v;
}

// A theme's "[width, colour]" (a border, the own row's edge): none reads as 0 and clear.
void WidthAndColor(const DataNode* n, float& width, UiColor& color) {
  // Both outputs are cleared first, so the border or edge of the previous state goes away when the
  // new one names none.
  width = 0;
  color = 0;
  if (!n || !n->IsList() || n->items.size() != 2) return;
  width = Number(&n->items[0], 0);
  UiColor c;
  if (UiColor::Parse(n->items[1].scalar, c)) color = c;
}

// A missing key is not "none": for the lean, "none" gives 0 while a missing key gives the theme's
// lean.
bool IsNone(const DataNode* n) {
  return n && n->IsScalar() && n->scalar == "none";
}

}  // namespace

// Setting the style it already has does nothing, so after another theme becomes current Apply has
// to be called directly.
void UiStyled::SetStyle(std::string s) {
  if (s == style) return;
  style = std::move(s);
  Apply();
}

void UiStyled::SetState(std::string s) {
  if (s == state) return;
  state = std::move(s);
  Apply();
}

void UiStyled::SetRestState(std::string s) {
  if (s == rest_state) return;
  rest_state = std::move(s);
  // The resting look lies beneath whatever state the control is in, so a tab chosen while it
  // has the focus shows its chosen fill under the ring at once.
  Apply();
}

void UiStyled::OnEnable() {
  SceneObject* o = GameObject();
  if (!text.empty() && !text_shown_) {
    if (SceneObject* l = o->Find(label)) {
      if (auto* t = l->GetComponent<UiText>()) t->SetText(text);
    }
  }
  // Set even when no text was written, so the template's text gets one chance only. The icon below
  // is put on and shown again at each enabling.
  text_shown_ = true;
  if (!icon.empty()) {
    if (SceneObject* i = o->Find("Icon")) {
      if (auto* p = i->GetComponent<UiPicture>()) p->SetPicture(icon);
      i->SetActive(true);
    }
  }
  Apply();
}

// There is no test for an equal value here, so the call also puts the text back on a label that
// has been given other words since. Without an owner or a label the text is just stored.
void UiStyled::SetText(std::string t) {
  text = std::move(t);
  SceneObject* l = GameObject() ? GameObject()->Find(label) : nullptr;
  if (auto* label_text = l ? l->GetComponent<UiText>() : nullptr) label_text->SetText(text);
}

void UiStyled::Apply() {
  UiTheme* theme = UiTheme::Current();
  if (!theme || style.empty()) return;
  // "a+b" is state b over state a (a checked control in focus), whatever rests beneath.
  const size_t plus = state.find('+');
  // "checked+focus" splits at 7 into "checked" and "focus", and the first takes the place of
  // rest_state, which is then not used. A plain "focus" lies over rest_state instead.
  const DataNode* node = plus == std::string::npos
                             ? theme->StyleState(style, rest_state, state)
                             : theme->StyleState(style, std::string_view(state).substr(0, plus),
                                                 std::string_view(state).substr(plus + 1));
  // StyleState gives null only for an unknown style. A state the style does not name yields the
  // look beneath it, without a warning.
  if (!node) {
    LogSink::Write(LogLevel::Warning, "UiStyled: unknown style '" + style + "' on " +
                                          (GameObject() ? GameObject()->Path() : std::string()));
    return;
  }
  ApplyNode(*node);
}

void UiStyled::ApplyNode(const DataNode& n) {
  UiTheme& theme = *UiTheme::Current();
  SceneObject* o = GameObject();
  if (!o) return;
  const DataNode* shape = theme.Root().Find("shape");
  if (UiPlate* plate = o->GetComponent<UiPlate>()) {
    if (const DataNode* fill = n.Find("fill")) {
      if (fill->IsScalar()) plate->fill = fill->scalar;
    }
    plate->lean = IsNone(n.Find("lean")) ? 0 : Number(n.Find("lean"), theme.Lean());
    // A style's radius is first looked up as a name in the theme's shape section and otherwise
    // read as a number, so "12" with no entry of that name gives 12. A style without one takes the
    // shape's "control" radius, or 0.
    float radius = 0;
    if (const DataNode* r = n.Find("radius")) {
      const DataNode* named =
          shape && shape->Find("radius") ? shape->Find("radius")->Find(r->scalar) : nullptr;
      radius = Number(named ? named : r, 0);
    } else if (const DataNode* r = shape ? shape->Find("radius") : nullptr) {
      radius = Number(r->Find("control"), 0);
    }
    plate->radius = radius;
    WidthAndColor(n.Find("border"), plate->border, plate->border_color);
    WidthAndColor(n.Find("edge"), plate->edge, plate->edge_color);
    plate->glow = 0;
    if (const DataNode* g = n.Find("glow"); g && !IsNone(g)) {
      UiColor c;
      if (UiColor::Parse(g->scalar, c)) plate->glow = c;
      if (const DataNode* gs = shape ? shape->Find("glow") : nullptr) {
        plate->glow_opacity = Number(gs->Find("opacity"), 0.45f);
        plate->glow_blur = Number(gs->Find("blur"), 16);
      }
    }
    plate->shadow = n.Find("shadow") && n.Find("shadow")->scalar == "true";
    plate->overlay = 0;
    if (const DataNode* ov = n.Find("overlay")) {
      UiColor c;
      if (UiColor::Parse(ov->scalar, c)) plate->overlay = c;
    }
    plate->tail = 0;
    if (const DataNode* t = n.Find("tail"); t && !IsNone(t)) {
      if (const DataNode* stripe = t->Find("twin_stripe")) {
        UiColor c;
        if (UiColor::Parse(stripe->scalar, c)) plate->tail = c;
      }
    }
    // The ring's measures come from the theme's shape section, not from the style, and are read
    // only while the ring is on. Without a focus entry there the plate keeps the measures it has.
    plate->ring = false;
    if (const DataNode* ring = n.Find("ring"); ring && ring->scalar == "focus") {
      plate->ring = true;
      if (const DataNode* f = shape ? shape->Find("focus") : nullptr) {
        if (const DataNode* b = f->Find("border"); b && b->IsList() && b->items.size() == 2) {
          plate->ring_width = Number(&b->items[0], 5);
          UiColor c;
          if (UiColor::Parse(b->items[1].scalar, c)) plate->ring_color = c;
        }
        plate->ring_outset = Number(f->Find("outset"), 9);
        UiColor c;
        if (const DataNode* g = f->Find("glow"); g && UiColor::Parse(g->scalar, c)) {
          plate->ring_glow = c;
        }
      }
    }
    // The fields above are written directly, so the plate is told once, after the last of them.
    plate->Changed();
  }
  if (UiRect* rect = o->GetComponent<UiRect>()) {
    // A scale named by the style wins even in focus. Otherwise a focused control, "checked+focus"
    // included, takes the theme's focus scale, and any other state goes back to 1.
    float scale = Number(n.Find("scale"), 1);
    const bool focused = state == "focus" || state.ends_with("+focus");
    if (focused && !n.Find("scale")) {
      const DataNode* f = shape ? shape->Find("focus") : nullptr;
      scale = Number(f ? f->Find("scale") : nullptr, 1);
    }
    rect->SetScale({scale, scale});
    if (sized) {
      // Dimensions the style does not name keep the rectangle's present values. The height is read
      // last and wins: size [300, 80] with height 96 gives 300 by 96.
      glm::vec2 s = rect->size;
      if (const DataNode* sz = n.Find("size"); sz && sz->IsList() && sz->items.size() == 2) {
        s = {Number(&sz->items[0], s.x), Number(&sz->items[1], s.y)};
      }
      s.y = Number(n.Find("height"), s.y);
      rect->SetSize(s);
      if (UiLayout* layout = o->GetComponent<UiLayout>()) {
        layout->min_size = {Number(n.Find("min_width"), layout->min_size.x), s.y};
        // A pad of 0 is applied, while a missing or negative one leaves the layout's padding
        // alone.
        float pad = Number(n.Find("pad"), -1);
        if (pad >= 0) layout->padding = {pad, 0, pad, 0};
      }
    }
  }
  // A state that tints the label and the icon (a locked tile's pale name) gives them back their
  // own colour when a state without a tint follows.
  UiColor tint;
  const DataNode* tc = n.Find("text");
  const bool tinted = tc && tc->IsScalar() && UiColor::Parse(tc->scalar, tint);
  // Keeps the untinted colour once, at the first tint: a white label tinted by two states in a row
  // still has white stored. The first state without a tint restores it and empties the store, so a
  // colour set after that is the one kept next time.
  auto paint = [&](UiGraphic* g, std::optional<UiColor>& own) {
    if (tinted) {
      if (!own) own = g->color;
      g->SetColor(tint);
    } else if (own) {
      g->SetColor(*own);
      own.reset();
    }
  };
  // A style's knob (a toggle's) takes the state's fill: pale while off, ink once checked.
  if (const DataNode* knob = n.Find("knob"); knob && knob->IsMap()) {
    const DataNode* fill = knob->Find("fill");
    SceneObject* k = o->Find("Knob");
    UiPlate* plate = k ? k->GetComponent<UiPlate>() : nullptr;
    if (plate && fill && fill->IsScalar() && plate->fill != fill->scalar) {
      plate->fill = fill->scalar;
      plate->Changed();
    }
  }
  // A style that names a picture for its icon (the video button's play sign) puts it on an Icon
  // child that has none yet; a picture the template or the code chose stays, and so does an icon
  // the code hid after that.
  if (const DataNode* pic = n.Find("icon");
      icon.empty() && pic && pic->IsScalar() && !pic->scalar.empty() &&
      !std::isdigit(static_cast<unsigned char>(pic->scalar[0]))) {
    // A value that starts with a digit is not taken for a picture's name.
    SceneObject* i = o->Find("Icon");
    UiPicture* p = i ? i->GetComponent<UiPicture>() : nullptr;
    if (p && p->Picture().empty()) {
      p->SetPicture(pic->scalar);
      i->SetActive(true);
    }
  }
  // With an empty label name neither the type nor the tint reaches a label; the icon is still
  // tinted.
  SceneObject* label_object = label.empty() ? nullptr : o->Find(label);
  if (UiText* t = label_object ? label_object->GetComponent<UiText>() : nullptr) {
    if (const DataNode* type = n.Find("type"); type && type->IsScalar()) t->SetType(type->scalar);
    paint(t, label_own_color_);
  }
  if (SceneObject* icon = o->Find("Icon")) {
    if (UiPicture* p = icon->GetComponent<UiPicture>()) paint(p, icon_own_color_);
  }
}
