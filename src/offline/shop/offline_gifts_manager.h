// Prize-box gifts in offline mode: claiming a ready gift answers locally. The gift is used up,
// its box joins the player's unopened boxes and is opened at once, as after the server's answer.
// A new offline player holds one ready gift of the basic box: his first box is free, as a new
// player's first crate is on the server. Main thread only, like the service it replaces.
#pragma once

#include "rewards/gifts/gifts_manager.h"

class OfflineGiftsManager : public GiftsManager {
  REFLECTED;

 public:
  void ClaimFreePrizeBox(wire::PrizeBoxType type,
                         Callback<Ptr<wire::ClaimGiftResponse>> callback) override;
};
