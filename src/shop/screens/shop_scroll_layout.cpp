/*
 * Turns the category descriptors into a row of separators and tiles, and works out which category
 * the player is looking at. Build fills elements_ in strip order, Align lays the row out and
 * derives categoryPositions_ from it, and Update compares those positions with the reading line on
 * each frame, firing an event on a change. Positions exist only between Align and the next Clear,
 * so nothing is reported while the strip is being rebuilt.
 */
#include "shop/screens/shop_scroll_layout.h"

#include <cmath>

#include "core/log.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "shop/goods/shop_scroll_utility.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"

REFLECT(ShopScrollElementCategory, ShopScrollElement, FIELD(title));
REFLECT(ShopScrollLayout, Component, FIELD(root), FIELD(snapList), FIELD(separatorTemplate),
        FIELD(categoryPositionOffsetNormalized));

void ShopScrollElementCategory::Init(const std::string& categoryName,
                                     const ShopScrollCategoryInfo& info) {
  categoryName_ = categoryName;
  UiText* label = title.get();
  if (!label) return;
  // The key wins over the server's name; with neither, the title keeps the template's text.
  if (!info.NameLocalizeId.empty())
    label->SetText(Localize(info.NameLocalizeId));
  else if (info.LocalizedName)
    label->SetText(LocalizationExtensions::ParseServerLocalization(info.LocalizedName));
}

void ShopScrollLayout::Clear() {
  for (const Ref<ShopScrollElement>& element : elements_)
    if (ShopScrollElement* e = element.get()) Destroy(e->GameObject());
  // productsInfo_ is kept, so a Build after Clear without a new Init works from the same
  // descriptors again.
  elements_.clear();
  // The keys' links between the tiles went with them: the strip aligned anew links its new ones.
  if (SnapList* list = snapList.get()) list->ContentRemoved.Fire(list);
  // The strip built anew reports its category again, so that the new tab bar lights its tab.
  categoryPositions_.clear();
  currentCategoryPosition_.clear();
}

void ShopScrollLayout::Build() {
  SceneObject* parent = root ? root->GameObject() : nullptr;
  if (!parent) return;
  Ptr<Template> separator =
      separatorTemplate.empty() ? nullptr : Resources::LoadTemplate(separatorTemplate);
  for (std::string_view order : ShopScrollUtility::CategoriesOrder) {
    const std::string name(order);
    auto products = productsInfo_.Products.find(name);
    if (products == productsInfo_.Products.end() || products->second.empty()) continue;
    // Without a separator template the tiles are still built, but no category element exists, so
    // Align records no positions and no category is ever reported.
    if (separator) {
      Ptr<SceneObject> object = separator->Instantiate(parent);
      if (auto* category = object ? object->GetComponent<ShopScrollElementCategory>() : nullptr) {
        object->SetName(object->Name() + "-" + name);
        category->Init(name, productsInfo_.Categories[name]);
        elements_.push_back(category);
      }
    }
    for (const Ptr<ShopScrollProductInfo>& product : products->second) {
      ShopScrollElement* element = product ? product->Build(parent) : nullptr;
      if (!element) {
        Log::Warning("A shop tile of " + name + " could not be made and is left out");
        continue;
      }
      if (element->GameObject()->Parent() != parent)
        element->GameObject()->SetParent(parent, false);
      elements_.push_back(element);
    }
  }
}

void ShopScrollLayout::Align() {
  // The list must be laid out first, since the world positions read below depend on it. They are
  // stored relative to the content's left edge, so scrolling does not change them: content at -300
  // and a separator at 500 give 800.
  snapList->Align(false);
  categoryPositions_.clear();
  const float contentStart = root ? root->WorldRect().x0 : 0;
  for (const Ref<ShopScrollElement>& element : elements_) {
    auto* category = dynamic_cast<ShopScrollElementCategory*>(element.get());
    if (!category) continue;
    UiRect* rect = category->RectTransform();
    categoryPositions_.emplace_back(category->ElementName(),
                                    rect ? rect->WorldRect().x0 - contentStart : 0);
  }
}

void ShopScrollLayout::Refresh() {
  // A copy: a refresh may ask for a rebuild, which clears the list.
  const std::vector<Ref<ShopScrollElement>> elements = elements_;
  for (const Ref<ShopScrollElement>& element : elements)
    if (ShopScrollElement* e = element.get()) e->Refresh();
}

void ShopScrollLayout::SnapToElement(const std::string& elementName,
                                     SnapList::SnapAlignment alignment, Callback<> onFinished) {
  for (size_t i = 0; i < elements_.size(); ++i) {
    // Separators answer with their category name and default tiles with their good's id, so one
    // search serves both; the first match in strip order wins.
    if (elements_[i] && elements_[i]->ElementName() == elementName) {
      SnapToElement(i, alignment, std::move(onFinished));
      return;
    }
  }
}

void ShopScrollLayout::SnapToElement(size_t index, SnapList::SnapAlignment alignment,
                                     Callback<> onFinished) {
  SnapList* list = snapList.get();
  ShopScrollElement* element = index < elements_.size() ? elements_[index].get() : nullptr;
  if (!list || !element) return;
  // Set before SnapTo, so that a snap finishing within the call still leaves the flag cleared.
  snapping_ = true;
  list->SnapTo(element->RectTransform(), alignment, SnapList::SelectType::RunAnimation,
               {{this, [this, onFinished](SnapList*) {
                   // Cleared before onFinished fires, so a handler that starts another snap keeps
                   // that snap's flag set.
                   snapping_ = false;
                   onFinished.Fire();
                 }}});
}

void ShopScrollLayout::DisableScroll() {
  if (SnapList* list = snapList.get())
    if (UiScrollRect* scroll = list->Scroll()) scroll->SetEnabled(false);
}

std::string ShopScrollLayout::CategoryAt(
    const std::vector<std::pair<std::string, float>>& positions, float readingLine) {
  std::string candidate;
  // The last match wins, so positions must ascend. With A at 0, B at 800 and C at 1500, a line at
  // 900 gives B, a line at exactly 800 still gives A, and a line at 0 matches none and falls back
  // to A.
  for (const auto& [name, position] : positions)
    if (position < readingLine) candidate = name;
  if (candidate.empty() && !positions.empty()) candidate = positions[0].first;
  return candidate;
}

void ShopScrollLayout::Update() {
  if (refreshRequired_) {
    Refresh();
    refreshRequired_ = false;
  }
  // Categories passed during a snap are not reported; the first check after it ends reports the
  // one it landed on, if that differs.
  if (!categoryPositions_.empty() && !snapping_) UpdateCurrentCategory();
}

void ShopScrollLayout::UpdateCurrentCategory() {
  SnapList* list = snapList.get();
  UiRect* view = list ? list->Rect() : nullptr;
  if (!view) return;
  const ui::Rect v = view->WorldRect();
  // Measured from the content's left edge, like categoryPositions_: a view 1200 wide at 100, an
  // offset of 0.25 and content at -700 give 300 + 800 = 1100.
  const float reading =
      v.Width() * categoryPositionOffsetNormalized + std::abs(v.x0 - root->WorldRect().x0);
  std::string candidate = CategoryAt(categoryPositions_, reading);
  if (candidate == currentCategoryPosition_) return;
  // Stored before firing, so a handler that asks CurrentCategory gets the new name.
  currentCategoryPosition_ = candidate;
  CategoryPositionChanged.Fire(candidate);
}
