#include "player/saved_mails.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "wire/InternalMail.h"
#include "wire/Profile.h"
#include "wire/codec.h"

namespace SavedMails {

Ptr<wire::Profile> ForSave(const Ptr<wire::Profile>& profile) {
  const auto& mails = profile ? profile->Mails() : nullptr;
  if (!mails || mails->size() <= static_cast<size_t>(Max)) return profile;
  // The newest by date; of equal dates, the later in the list. Kept in the list's order.
  std::vector<size_t> order(mails->size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto newer = [&mails](size_t a, size_t b) {
    const auto& l = (*mails)[a];
    const auto& r = (*mails)[b];
    const int64_t dl = l ? l->Date() : 0, dr = r ? r->Date() : 0;
    return dl != dr ? dl > dr : a > b;
  };
  std::nth_element(order.begin(), order.begin() + Max, order.end(), newer);
  order.resize(Max);
  std::sort(order.begin(), order.end());
  auto kept = New<List<Ptr<wire::InternalMail>>>();
  for (size_t i : order) kept->Add((*mails)[i]);
  // A copy of everything but the mails, which stay shared with the profile.
  auto saved = New<wire::Profile>();
  auto all = profile->Mails();
  profile->UnsetField("mails");
  wire::CopyFields(*profile, *saved);
  profile->SetMails(all);
  saved->SetMails(kept);
  saved->SetVersion(0);
  return saved;
}

}  // namespace SavedMails
