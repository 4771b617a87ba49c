// The profile screen's controls help for gamepad players: a row of page buttons over a
// horizontal list of help pages in the same order; a button scrolls its page to the middle and
// is marked as the chosen tab.
// Each page is as wide as the list, so that the one chosen shows whole and no neighbour shows
// cut at its edge, whatever the screen's width. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "social/profile/profile_tab.h"

class UiButton;
class UiScrollRect;

class ControlsHelpPage : public ProfileTab {
  REFLECTED;

 public:
  // Set from the template.
  std::vector<std::string> pageButtonPaths;  // in data `pageButtons`
  std::vector<Ref<UiButton>> pageButtons;
  Ref<UiScrollRect> helpPages;

  // A button that is not one of the page buttons does nothing.
  void OnSelected(UiButton* button);
  int Selected() const { return selected_; }

  void Update() override;

 protected:
  void OnAwaked() override;

 private:
  void MarkChosen();

  int selected_ = 0;
};
