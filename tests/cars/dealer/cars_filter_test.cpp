// The dealer's list: which cars a filter lets through, how they are grouped and ordered, and
// where the list falls back when a filter lets nothing through.
#include "cars/dealer/cars_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "cars/car_condition_manager.h"
#include "cars/car_purchase_manager.h"
#include "cars/dealer/shop_filter_helper.h"
#include "player/config.h"
#include "player/locks.h"
#include "shop/funds/price_manager.h"
#include "ui/text/localization.h"
#include "upgrades/garage_fixture.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/Config.h"
#include "wire/License.h"
#include "wire/Price.h"

namespace {

// Tests fill the settings' catalogue through Add, narrow filter_ and read the cars back as names.
// The settings and the profile come from GarageTest, so its SetUp has to run before anything here
// touches them.
class CarsFilterTest : public testing_garage::GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    // Every class and tier is open to the player.
    std::set<int32_t> all;
    // Ids 0 to 255 go into one set that Locks::ToBits packs for the profile, so no expectation
    // below depends on a locked class or tier.
    for (int i = 0; i < 256; ++i) all.insert(i);
    profile_->Thrift()->SetUnlockedContent(Locks::ToBits(all));
    // The map starts empty and is handed to the settings before the filter is resolved; Add keeps
    // filling this same object.
    prices_ = New<Map<int32_t, Ptr<wire::Price>>>();
    settings_->UpdateCarPriceList(prices_);
    filter_ = DependencyInjector::Resolve<CarsFilter>();
  }

  // A car the dealer sells; prices in funds unless `premium`.
  Ptr<Cars::Car> Add(int32_t id, const std::string& asset, wire::CarClass c, wire::Tier t,
                     int32_t brand, int32_t price = 1000, bool premium = false) {
    auto record = New<wire::Car>();
    record->SetId(id);
    record->SetAssetName(asset);
    record->SetModel(asset);
    record->SetActive(true);
    record->SetCls(c);
    record->SetTier(t);
    record->SetBrandId(brand);
    record->SetPremiumOnly(premium);
    auto p = New<wire::Price>();
    if (premium) {
      p->SetPremiumAmount(price);
    } else {
      p->SetAmount(price);
    }
    // The price id is derived from the car id: car 3 gets price 1003. Two cars added with one id
    // would share a price entry, so ids must differ within a test.
    prices_->Set(1000 + id, p);
    // Handing the map over after each new price means the tests need not rely on the settings
    // noticing a change inside a map they were given earlier.
    settings_->UpdateCarPriceList(prices_);
    record->SetPriceId(1000 + id);
    auto car = New<Cars::Car>(record);
    settings_->Cars()->AddCar(car);
    return car;
  }
  // Appends an active custom build to the car. The build takes the car's own price id, so price
  // cannot tell the two entries apart in a list.
  void AddBuild(const Ptr<Cars::Car>& car, const std::string& id) {
    // A record that has no builds yet returns null here, so the first call starts a list and later
    // calls extend it.
    auto builds = car->Thrift()->CustomBuilds() ? car->Thrift()->CustomBuilds()
                                                : New<List<Ptr<wire::CarCustomBuild>>>();
    auto build = New<wire::CarCustomBuild>();
    build->SetId(id);
    build->SetActive(true);
    build->SetPriceId(car->Thrift()->PriceId());
    builds->Add(build);
    car->Thrift()->SetCustomBuilds(builds);
  }
  // Takes the setter as a member pointer so that one helper can fill either the new cars or the
  // out-of-stock cars. The new list replaces the earlier one; ids are not added to it.
  void SetList(void (wire::Config::*set)(Ptr<List<int32_t>>), std::vector<int32_t> ids) {
    auto list = New<List<int32_t>>();
    for (int32_t id : ids) list->Add(id);
    (settings_->Config()->GetThriftData().get()->*set)(list);
  }
  // Turns entries into comparable text. The suffix "+cb" marks an entry for a custom build, so a
  // car with one build shows up twice, as "camaro+cb" and "camaro".
  static std::vector<std::string> Names(const std::vector<Ptr<FilteredCar>>& cars) {
    std::vector<std::string> out;
    for (const auto& c : cars) {
      out.push_back(c->Car()->AssetName() + (c->CustomBuildOrStock->CustomBuild ? "+cb" : ""));
    }
    return out;
  }

  Ptr<Map<int32_t, Ptr<wire::Price>>> prices_;
  Ptr<CarsFilter> filter_;
};

using Strings = std::vector<std::string>;

TEST_F(CarsFilterTest, ABrandFilterListsThatBrandsCarsAndTheirBuilds) {
  Ptr<Cars::Car> a = Add(1, "camaro", wire::CarClass::COMPACT_SPORTS, wire::Tier::STREET, 10);
  Add(2, "barracuda", wire::CarClass::COMPACT_SPORTS, wire::Tier::STREET, 20);
  AddBuild(a, "b-1");
  filter_->Reset();
  filter_->SetBrandsFilter({10});
  // Brand 20 drops the barracuda. The camaro gives two entries, and its build stands before the
  // stock car.
  EXPECT_EQ(Names(filter_->GetFilteredCars()->InStockCars), (Strings{"camaro+cb", "camaro"}));
  EXPECT_EQ(filter_->GetFilterHeader(), Localize(CarDealerFilterHeader::DisabledBrandFilter));
  // Checked after GetFilteredCars on purpose: computing the list is what settles the pending
  // change.
  EXPECT_FALSE(filter_->FilterChanged());
  // An empty list leaves the brand filter as it was.
  filter_->SetBrandsFilter({});
  EXPECT_EQ(filter_->Conditions()->BrandIdsFilter, (std::vector<int32_t>{10}));
}

TEST_F(CarsFilterTest, EventConditionsNeedEveryListAndDealerConditionsAnyOne) {
  Add(1, "camaro", wire::CarClass::COMPACT_SPORTS, wire::Tier::STREET, 10);
  Add(2, "barracuda", wire::CarClass::STREET_RACER, wire::Tier::STREET, 10);
  Add(3, "bmw_z4", wire::CarClass::COMPACT_SPORTS, wire::Tier::STREET, 20);
  // Both rounds set the same two filters and differ only in the type of conditions. The camaro
  // meets brand and class, the barracuda only the brand, the bmw_z4 only the class, so "every
  // list" leaves one car and "any one" leaves three.
  for (bool event : {true, false}) {
    if (event) {
      filter_->ChangeFilterConditions(New<EventsFilterConditions>());
    } else {
      filter_->ChangeFilterConditions(New<CarDealerFilerConditions>());
    }
    // The lists are stored in the current conditions object, so they are set after the swap above,
    // in each round anew.
    filter_->SetBrandsFilter({10});
    filter_->SetClassTiersFilter({{wire::CarClass::COMPACT_SPORTS, wire::Tier::STREET}});
    Strings cars = Names(filter_->GetFilteredCars()->InStockCars);
    // Sorted because this test is about which cars pass, not about their order.
    std::sort(cars.begin(), cars.end());
    EXPECT_EQ(cars, event ? Strings{"camaro"} : (Strings{"barracuda", "bmw_z4", "camaro"}))
        << event;
  }
  // Event conditions with only the custom flag let every car through.
  auto custom = New<EventsFilterConditions>();
  custom->SetIsCheckForIsCustomConditionRequired(true);
  filter_->ChangeFilterConditions(custom);
  EXPECT_EQ(filter_->GetFilteredCars()->InStockCars.size(), 3u);
  EXPECT_EQ(filter_->GetFilterHeader(), Localize(CarDealerFilterHeader::DisabledFilter));
}

TEST_F(CarsFilterTest, AListOfChosenModelsIsCaptionedByItsModelAndNeverAsAllCars) {
  Add(1, "camaro", wire::CarClass::COMPACT_SPORTS, wire::Tier::STREET, 10);
  Add(2, "barracuda", wire::CarClass::STREET_RACER, wire::Tier::STREET, 20);
  // One caption case: which conditions to use, the model and brand ids to filter by, and the
  // caption expected. A single known model gives its own name, which Add sets to the asset name.
  // Two models, or an id such as 99 that no car has, give the general model caption.
  struct Case {
    bool event;
    std::vector<int32_t> models, brands;
    std::string header;
  };
  for (const Case& c : {
           // A new car's presentation: the dealer's conditions, one model.
           Case{false, {1}, {}, "camaro"},
           // An event's car: the event's conditions, one model.
           Case{true, {2}, {}, "barracuda"},
           Case{false, {1, 2}, {}, Localize(CarDealerFilterHeader::ModelFilter)},
           Case{false, {99}, {}, Localize(CarDealerFilterHeader::ModelFilter)},
           // The dealer's own captions come first, as before.
           Case{false, {1}, {20}, Localize(CarDealerFilterHeader::DisabledBrandFilter)},
           Case{false, {}, {}, Localize(CarDealerFilterHeader::DisabledFilter)},
       }) {
    if (c.event) {
      filter_->ChangeFilterConditions(New<EventsFilterConditions>());
    } else {
      filter_->ChangeFilterConditions(New<CarDealerFilerConditions>());
    }
    filter_->SetModelIdsFilter(c.models);
    // An empty brand list does not clear the filter, so the fresh conditions made above are what
    // keep brand 20 of the fifth case out of the sixth.
    filter_->SetBrandsFilter(c.brands);
    EXPECT_EQ(filter_->GetFilterHeader(), c.header) << c.event << " " << c.models.size();
  }
}

TEST_F(CarsFilterTest, AFilterOfAllCarsOrOfNothingListsEveryCar) {
  Add(1, "camaro", wire::CarClass::COMPACT_SPORTS, wire::Tier::STREET, 10);
  Add(2, "barracuda", wire::CarClass::COMPACT_SPORTS, wire::Tier::STREET, 20);
  SetList(&wire::Config::SetOutOfStockCars, {2});
  filter_->Reset();
  // The flag alone asks for the whole catalogue; no brand, model or class list is set beside it.
  filter_->ConditionsRequired().SetIsAllCarsRequired(true);
  Ptr<FilteredCars> all = filter_->GetFilteredCars();
  EXPECT_EQ(Names(all->InStockCars), Strings{"camaro"});
  // A car out of stock is still listed, but apart from the others.
  EXPECT_EQ(Names(all->OutOfStockCars), Strings{"barracuda"});
  // Computing the list leaves the flag set, unlike the fallback below, which resets the
  // conditions.
  EXPECT_TRUE(filter_->Conditions()->IsAllCarsRequired());
  // A brand no car has falls back to every car, with the conditions reset.
  filter_->Reset();
  filter_->SetBrandsFilter({0});
  EXPECT_EQ(Names(filter_->GetFilteredCars()->InStockCars), Strings{"camaro"});
  // Holds in two states: no filter is left, or the one that is left is the all-cars flag. Only a
  // surviving brand filter would fail it.
  EXPECT_FALSE(filter_->HaveAnyFilters() && !filter_->Conditions()->IsAllCarsRequired());
}

TEST_F(CarsFilterTest, CarsAllOutOfStockAreListedAndTheNextRequestComputesAgain) {
  Add(1, "camaro", wire::CarClass::COMPACT_SPORTS, wire::Tier::STREET, 10);
  SetList(&wire::Config::SetOutOfStockCars, {1});
  filter_->Reset();
  Ptr<FilteredCars> cars = filter_->GetFilteredCars();
  // With nothing in stock the single car moves to the in-stock list, so the main list is not blank
  // while cars exist.
  EXPECT_EQ(Names(cars->InStockCars), Strings{"camaro"});
  EXPECT_TRUE(cars->OutOfStockCars.empty());
  // In this fallback the change stays pending, which is what makes the next GetFilteredCars
  // compute again and not reuse this result.
  EXPECT_TRUE(filter_->FilterChanged());
}

TEST_F(CarsFilterTest, ACatalogueWithoutShopCarsGivesAnEmptyList) {
  filter_->Reset();
  // With no car to fall back on, the request still returns an object, with both lists empty.
  Ptr<FilteredCars> cars = filter_->GetFilteredCars();
  EXPECT_TRUE(cars->InStockCars.empty());
  EXPECT_TRUE(cars->OutOfStockCars.empty());
}

TEST_F(CarsFilterTest, TheDefaultFilterIsTheLicencesClassUntilThePlayerOwnsSuchACar) {
  // The player's one car (the test car, class D street) matches licence 1 (class D).
  profile_->SetLicense(wire::License::LICENSE_1);
  // Compact sports at street tier is class D, the class licence 1 asks for, so the player already
  // owns a fitting car.
  stock_->Thrift()->SetCls(wire::CarClass::COMPACT_SPORTS);
  stock_->Thrift()->SetTier(wire::Tier::STREET);
  filter_->ChangeFilterConditions(New<CarDealerFilerConditions>());
  filter_->UpdateInitialFilter();
  // As the class is covered, the initial filter turns to sales, and the caption follows it.
  EXPECT_TRUE(filter_->Conditions()->IsCheckForIsSalesConditionRequired());
  EXPECT_EQ(filter_->GetFilterHeader(), Localize(CarDealerFilterHeader::DisabledPromoFilter));
  // Licence 3 asks for class B; the player owns none.
  profile_->SetLicense(wire::License::LICENSE_3);
  filter_->ChangeFilterConditions(New<CarDealerFilerConditions>());
  // True because no owned car is of the licence's class; UpdateInitialFilter then takes the career
  // branch and fills the class and tier pairs in place of the sales flag.
  EXPECT_TRUE(filter_->ShouldFilterByCurrentCarClass());
  filter_->UpdateInitialFilter();
  EXPECT_FALSE(filter_->Conditions()->ClassesAndTiersFilter.empty());
  EXPECT_FALSE(filter_->Conditions()->IsCheckForIsSalesConditionRequired());
  EXPECT_EQ(filter_->GetFilterHeader(), Localize(CarDealerFilterHeader::DisabledCareerFilter));
  // Fun cars are left out of the career pairs.
  for (const ClassTier& p : filter_->Conditions()->ClassesAndTiersFilter)
    EXPECT_NE(p.carClass, wire::CarClass::FUN);
}

TEST_F(CarsFilterTest, CarsGoToOneGroupEach) {
  profile_->SetLicense(wire::License::LICENSE_1);  // class level D
  Ptr<Cars::Car> newCar = Add(1, "camaro", wire::CarClass::STREET_RACER, wire::Tier::STREET, 1);
  Ptr<Cars::Car> gone = Add(2, "barracuda", wire::CarClass::STREET_RACER, wire::Tier::STREET, 1);
  AddBuild(gone, "b-1");
  Ptr<Cars::Car> career = Add(3, "bmw_z4", wire::CarClass::COMPACT_SPORTS, wire::Tier::STREET, 1);
  Ptr<Cars::Car> race = Add(4, "bmw_e36", wire::CarClass::STREET_RACER, wire::Tier::RACE, 1);
  SetList(&wire::Config::SetNewCars, {1});
  SetList(&wire::Config::SetOutOfStockCars, {2});
  ShopFilterHelper helper(*settings_, *DependencyInjector::Resolve<CarConditionManager>(),
                          *DependencyInjector::Resolve<CarPurchaseManager>());
  filter_->Reset();
  // The input holds five entries: four stock cars and the barracuda's build. The groups checked
  // below hold one, one, one and two, so no entry is lost or listed twice.
  helper.FilterCars(filter_->GetAllCars());
  // Flattens a bucket tier by tier, so the expected names also fix the order of the tiers.
  auto names = [](const ShopFilterHelper::Bucket& b) {
    Strings out;
    for (const auto& [tier, list] : b)
      for (const auto& c : list)
        out.push_back(c->Car()->AssetName() + (c->CustomBuildOrStock->CustomBuild ? "+cb" : ""));
    return out;
  };
  // Being on the new-cars list decides the group, although the camaro could also be bought.
  EXPECT_EQ(names(helper.NewCars), Strings{"camaro"});
  EXPECT_EQ(names(helper.OutOfStockCars), Strings{"barracuda"});
  // A custom build is never out of stock; the career class is D (compact sports street).
  EXPECT_EQ(names(helper.NeededCarsByCareer), Strings{"bmw_z4"});
  // The build from the street tier comes before the race car, because the bucket runs through its
  // tiers in order.
  EXPECT_EQ(names(helper.PurchasableCars), (Strings{"barracuda+cb", "bmw_e36"}));
  EXPECT_EQ(helper.PurchasableCars.begin()->first, wire::Tier::STREET);
  // Any entry of the same catalogue car is found, whichever entry was sorted.
  FilteredCar stockOfGone(New<Cars::CustomBuildOrStock>(gone, nullptr));
  // stockOfGone is a newly made entry, so a comparison of entry pointers would not find it.
  EXPECT_TRUE(ShopFilterHelper::IsContains(helper.OutOfStockCars, stockOfGone));
  EXPECT_FALSE(ShopFilterHelper::IsContains(helper.NewCars, stockOfGone));
}

TEST_F(CarsFilterTest, ATierListRunsByClassThenAvailabilityThenPriceAndBrand) {
  // Cars 1, 5 and 6 cost the same 50000, which leaves the brand to decide: brand 2 goes before
  // brand 5. Cars 5 and 6 tie on that as well, so they show whether the sort is stable.
  Add(1, "camaro", wire::CarClass::STREET_RACER, wire::Tier::STREET, 5, 50000);
  Add(2, "barracuda", wire::CarClass::STREET_RACER, wire::Tier::STREET, 5, 100, true);
  Add(3, "bmw_z4", wire::CarClass::STREET_RACER, wire::Tier::STREET, 5, 10);
  // The highest price in funds, yet expected first: class is compared before price.
  Add(4, "bmw_e36", wire::CarClass::COMPACT_SPORTS, wire::Tier::STREET, 5, 90000);
  Add(5, "bmw_e92", wire::CarClass::STREET_RACER, wire::Tier::STREET, 2, 50000);
  Add(6, "bmw_m6", wire::CarClass::STREET_RACER, wire::Tier::STREET, 2, 50000);
  SetList(&wire::Config::SetOutOfStockCars, {3});
  ShopFilterHelper helper(*settings_, *DependencyInjector::Resolve<CarConditionManager>(),
                          *DependencyInjector::Resolve<CarPurchaseManager>());
  // The entries arrive in catalogue order, the order that ties must keep.
  std::vector<Ptr<FilteredCar>> all = filter_->GetAllCars();
  // The compact car first (class 1); then funds, premium only, and the crate car last
  // whatever its price; equal price and brand keep the input order.
  EXPECT_EQ(Names(helper.OrderCar(all, *DependencyInjector::Resolve<PriceManager>())),
            (Strings{"bmw_e36", "bmw_e92", "bmw_m6", "camaro", "barracuda", "bmw_z4"}));
}

}  // namespace

// Under a career filter a tier's personal offers follow that tier's career cars; a tier with
// offers and no career cars gets the offers as its list.
TEST(CarsFilterCombineTest, PersonalOffersJoinTheCareerCarsOfTheirTier) {
  // These entries hold no car at all. Combining works on the pointers alone, and the checks
  // compare which entry landed where.
  auto car = [] { return New<FilteredCar>(nullptr); };
  Ptr<FilteredCar> career = car(), streetOffer = car(), raceOffer = car();
  // Not const, unlike the offers: the career bucket is changed in place and is itself the result.
  CarsFilter::TierBucket careerCars{{wire::Tier::STREET, {career}}};
  const CarsFilter::TierBucket offers{{wire::Tier::STREET, {streetOffer}},
                                      {wire::Tier::RACE, {raceOffer}}};
  CarsFilter::CombineMlAndCareerCars(offers, careerCars);
  // The offer is appended, so the career car keeps its place at the front.
  EXPECT_EQ(careerCars[wire::Tier::STREET], (std::vector<Ptr<FilteredCar>>{career, streetOffer}));
  EXPECT_EQ(careerCars[wire::Tier::RACE], std::vector<Ptr<FilteredCar>>{raceOffer});
  // Two tiers in all: the race tier was added and street was extended, not duplicated.
  EXPECT_EQ(careerCars.size(), 2u);
}
