// A sailing ship: warships and merchants, with their name, sails, launch, upgrades and hold.
#include "sim/MobileWithSails.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/CyclicRedundancyCheck.h"
#include "sim/Behavior.h"
#include "sim/Cargo.h"
#include "sim/CrewConditions.h"
#include "sim/CrewWithSails.h"
#include "sim/Launch.h"
#include "sim/MobileClassTables.h"
#include "sim/MobileContainer.h"
#include "sim/SimContext.h"
#include "sim/SimMath.h"
#include "sim/SimHost.h"

namespace {

constexpr const char* kCashcowKeyword = "cashcow";
// The keyword and one separator character.
constexpr size_t kCashcowPrefix = 8;

// The rows of a sailing crew's job table.
constexpr uint16_t kSailingCrewRows = 4;
// The fit-out level of an AI ship by its AI level, and of any ship of a network game.
constexpr std::array<int32_t, 8> kAiFitOutLevels = {0, 0, 1, 3, 4, 1, 4, 0};
constexpr int32_t kNetworkFitOutLevel = 2;
// The elevations a ship already fitted out hands its behaviour when it wakes again.
constexpr FitOutRecord kRefitElevations = {5.0, 5.0, 15.0};

// The cashcow's hoard: gold and five crates each of spices, silk and treasure.
constexpr uint32_t kCashcowGold = 10000;
constexpr double kCashcowHeadingStep = 30.0;
struct HoardBox {
  uint32_t kind;
  float value;
};
constexpr std::array<HoardBox, 3> kCashcowHoard = {{{24, 500.0f}, {25, 1000.0f}, {26, 1500.0f}}};
constexpr uint16_t kCashcowHoardAux = 10;
constexpr uint16_t kCashcowHoardCount = 5;

// An AI ship's gold: (draw mod 380 + 20) x (AI level + 1).
constexpr uint32_t kAiGoldRange = 380;
constexpr uint32_t kAiGoldBase = 20;

// Which campaign missions restock a player's hold, by nation 0..3 (bit n: mission index n).
constexpr const char* kAlwaysRestockedCaptain = "Deck Hand";

// The supply-use accumulators: rations per man and tick, starvation per man and tick, the
// starvation debt, the fractions of ration kinds 0..3 and of luxury kinds 18..21.
constexpr size_t kRationRate = 0;
constexpr size_t kStarvationRate = 1;
constexpr size_t kStarvationDebt = 2;
constexpr size_t kRationFractions = 3;
constexpr size_t kLuxuryFractions = 7;
// One crate a man per 28800 ticks for each crate the hold has room for; a full crew runs up a
// starvation debt of 1 in 960 ticks.
constexpr float kRationsPerCell = 3.4722223e-5f;
constexpr float kStarvationPerCrew = 0.0010416667f;
constexpr float kStarvationRatingFall = 0.02f;
constexpr float kStarvationDeathShare = 0.01f;
constexpr int kSupplyKinds = 4;
constexpr uint32_t kFirstRationKind = 0;
constexpr uint32_t kFirstLuxuryKind = 18;
constexpr int kRationsList = 0;
constexpr int kLuxuriesList = 3;
constexpr std::array<const char*, kSupplyKinds> kRationNames = {"Hard Tack", "Salted Meat", "Vegetables",
                                                                "Fresh Fruits"};
constexpr std::array<const char*, kSupplyKinds> kLuxuryNames = {"Ale", "Coffee", "Tobacco", "Whiskey"};
constexpr const char* kStarvingWarning =
    "You starve the men, captain.  We must restock our rations and order the cook to feed them their fill.";
constexpr const char* kStarvedWarning = "Our crew has starved to death!";
constexpr int32_t kCrewLocations = 5;

// Recruits: land lubbers, who lower rating 2 by 0.01 a man, and seasoned sailors.
constexpr uint32_t kLandLubbers = 29;
constexpr uint32_t kSeasonedSailors = 28;
constexpr double kLubberRatingFall = 0.01;
constexpr const char* kLubbersAdded = " Land lubbers added to crew, ";
constexpr const char* kSailorsAdded = " Seasoned sailors added to crew, ";
constexpr int kRecruitsList = 4;

// The hold's standard supplies: 17 kinds in five categories, one box each.
struct StockKind {
  uint32_t kind;
  uint16_t aux;
  float value;
};
constexpr std::array<StockKind, 17> kStockKinds = {{
    {0, 100, 1.0f},    {1, 100, 5.0f},    {2, 100, 10.0f},   {3, 100, 30.0f},     // rations
    {6, 200, 200.0f},  {7, 200, 200.0f},  {8, 200, 200.0f},                      // ammunition
    {12, 100, 300.0f}, {13, 100, 400.0f}, {14, 100, 500.0f},                     // supplies
    {18, 10, 10.0f},   {19, 10, 20.0f},   {20, 10, 50.0f},   {21, 10, 75.0f},     // luxuries
    {24, 10, 500.0f},  {25, 10, 1000.0f}, {26, 10, 1500.0f},                     // special stores
}};
// The first entry of each category, and the end.
constexpr std::array<size_t, 6> kStockCategoryStarts = {0, 4, 7, 10, 14, 17};
// The rations, ammunition and supplies kinds always get a box.
constexpr size_t kAlwaysStocked = 10;
// A category's amount: draw mod range + base, by class (classes 9 to 14 share the last row).
struct StockAmount {
  int32_t range;
  int32_t base;
};
constexpr std::array<std::array<StockAmount, 5>, 10> kStockAmounts = {{
    {{{8, 12}, {8, 12}, {5, 10}, {8, 11}, {5, 2}}},
    {{{6, 12}, {8, 11}, {4, 9}, {8, 8}, {4, 1}}},
    {{{4, 12}, {6, 10}, {2, 8}, {8, 6}, {3, 0}}},
    {{{3, 8}, {4, 6}, {2, 6}, {6, 2}, {1, 0}}},
    {{{3, 6}, {4, 4}, {3, 3}, {6, 1}, {1, 0}}},
    {{{3, 4}, {6, 3}, {2, 2}, {4, 1}, {1, 0}}},
    {{{3, 2}, {5, 1}, {2, 1}, {2, 1}, {1, 0}}},
    {{{9, 10}, {3, 0}, {5, 6}, {8, 14}, {6, 4}}},
    {{{8, 8}, {1, 0}, {8, 3}, {8, 12}, {6, 3}}},
    {{{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}}},
}};

// The chance in 100, by starting condition, that a ship starts battered and worn, and how much.
constexpr std::array<uint32_t, 8> kConditionChances = {70, 60, 50, 40, 0, 50, 5, 0};
constexpr double kMostConditionHullLoss = 0.3;
constexpr double kMostConditionSailWear = 0.2;

// What each upgrade level is worth.
constexpr uint32_t kUpgradeLevelCount = 5;
constexpr uint32_t kRiggingPrice = 120;
constexpr uint32_t kLuxuryPrice = 120;
constexpr uint32_t kDamageControlPrice = 120;
constexpr uint32_t kHullPrice = 500;
constexpr uint32_t kSailorsPrice = 120;
constexpr uint32_t kMarinesPrice = 250;
constexpr uint32_t kNavigationPrice = 250;
constexpr uint32_t kGunnerPrice = 250;
constexpr uint32_t kSurgeonPrice = 120;

uint16_t ChecksumWord(double v) {
  const double r = std::floor(v * 10000.0 + 0.5);
  return static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(r)) & 0xFFFFu);
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// Index into a table of n entries; values outside it take the nearer end.
size_t ClampedIndex(int32_t value, size_t n) {
  if (value < 0) return 0;
  return std::min(static_cast<size_t>(value), n - 1);
}

// Whether a player's ship of the nation, with the captain's name, gets a fresh hold: outside a
// campaign mission always, in one when the campaign's mask names it.
bool RestocksHold(int32_t nation, const std::string& captainName) {
  const int32_t mission = Host().RunningCampaignMission();
  if (mission < 0) return true;
  const uint32_t mask = kCampaignMasks[nation >= 0 && nation < 4 ? static_cast<size_t>(nation) : 0];
  if (mission < 32 && ((mask >> mission) & 1u) != 0) return true;
  return EqualsIgnoringCase(captainName, kAlwaysRestockedCaptain);
}

}  // namespace

CMobileWithSails::CMobileWithSails(const std::string& captainName, const std::string& shipName, uint16_t id,
                                   int32_t classCode, uint32_t reach, uint8_t aiLevel, bool aiControlled,
                                   int32_t nation)
    : CMobileObject(id, classCode, reach, aiLevel, aiControlled) {
  // Lock-step: the name feeds the state (missions compare ship names), so it is drawn from the
  // game's table, where the original used the C library generator.
  const std::span<const char* const> standBy = StandByNames();
  shipName_ = EqualsIgnoringCase(shipName, kUnnamedShip) ? standBy[GameRandomWord() % standBy.size()] : shipName;
  std::string captain = captainName;
  const size_t keyword = captainName.find(kCashcowKeyword);
  if (keyword != std::string::npos) {
    // The count belongs to the game: a peer in its second game numbers its cashcows as a fresh
    // one does. Mended: the byte counter skips 0 when it wraps, which would make an ordinary ship.
    CMobileContainer* container = SimContainer();
    cashcowNumber_ = container != nullptr ? container->nextCashcowNumber : 1;
    if (container != nullptr && ++container->nextCashcowNumber == 0) container->nextCashcowNumber = 1;
    captain = captainName.substr(std::min(keyword + kCashcowPrefix, captainName.size()));
  }
  SetName(captain);
  SetNation(nation);
  launch_ = std::make_unique<CLaunch>(captainName, kNoMobile, true, nation);
}

CMobileWithSails::~CMobileWithSails() {
  CMobileContainer* container = SimContainer();
  // A ship that leaves the world while a mission is in play, no cashcow, puts out its launch as
  // the survivors' boat; the container owns the boat from then on. The container takes it
  // safely in the middle of any pass (the removal pass deletes ships): every pass reads its
  // slots afresh, and a boat registered now is woken and sorted in by the next fill.
  if (launch_ != nullptr && cashcowNumber_ == 0 && container != nullptr && Host().MissionInPlay() &&
      launch_->LaunchSurvivors(GetPosition(), GetCargo(), GetLevel())) {
    CLaunch* handedOver = launch_.release();
    static_cast<void>(handedOver);
  }
  // Otherwise the launch goes down with its ship; a launch still away leaves the container
  // first, so that nothing is left pointing at it.
  if (launch_ != nullptr && container != nullptr && container->GetMobile(launch_->GetId()) == launch_.get())
    container->UnregisterMobile(launch_->GetId());
}

void CMobileWithSails::SetLaunch(std::unique_ptr<CLaunch> launch) {
  launch_ = std::move(launch);
  if (launch_ != nullptr) launch_->SetMotherShip(this);
}

// --- Virtual operations --------------------------------------------------------------------------

uint32_t CMobileWithSails::GetValue() const {
  uint32_t value = CMobileObject::GetValue();
  // A level byte of 5 or more (or below 0) is not a level and is worth nothing.
  auto add = [&value](int64_t level, uint32_t price) {
    if (level >= 0 && level < kUpgradeLevelCount) value += static_cast<uint32_t>(level) * price;
  };
  add(sails_.GetRiggingLevel(), kRiggingPrice);
  add(luxuryLevel_, kLuxuryPrice);
  const CCrewMobileObject* crew = GetCrew();
  if (crew != nullptr) add(crew->GetDamageControlLevel(), kDamageControlPrice);
  add(GetHullLevel(), kHullPrice);
  if (crew != nullptr) {
    add(crew->GetSailorsLevel(), kSailorsPrice);
    add(crew->GetMarinesLevel(), kMarinesPrice);
  }
  add(upgradeLevels_[kNavigationUpgrade], kNavigationPrice);
  add(upgradeLevels_[kGunnerUpgrade], kGunnerPrice);
  add(hasSurgeon_, kSurgeonPrice);
  return value;
}

void CMobileWithSails::AddSailStateToChecksum(CCyclicRedundancyCheck& checksum) const {
  // Both values lie in 0..1, so the rounded words cannot overflow.
  checksum.AddWord(ChecksumWord(sails_.GetMeanCondition()));
  checksum.AddWord(ChecksumWord(sails_.GetSailSetting()));
}

void CMobileWithSails::AddStateToChecksum(CCyclicRedundancyCheck& checksum) const {
  AddSailStateToChecksum(checksum);
  AddBaseStateToChecksum(checksum);
}

bool CMobileWithSails::Update(int32_t flag) {
  if (!HasComponents()) return false;
  if (IsAiControlled()) {
    if (flag != 0) MerchantAiStep();
  } else if (!SimNetworkGame()) {
    if (const CCrewConditions* conditions = GetCrewConditions()) {
      IssueRations(conditions->GetRations() - 1);
      IssueLuxuries(conditions->GetLuxuries() - 1);
    }
  }
  ComputeTurnRate();
  Integrate(1.0);
  if ((GetFlags() & mobileflag::kCollides) != 0) {
    // Settled: the look ahead reaches with the ship's speed, so a ship at rest looks for nothing.
    const KinematicsRecord* k = GetKinematics();
    IsLandAhead(k != nullptr ? Length(k->velocity) : 0.0);
  }
  UpdateSinking();
  return CMobileObject::Update(0);
}

bool CMobileWithSails::Move() {
  const bool worked = CMobileObject::Move();
  if (!IsAiControlled()) UpdateTrail();
  return worked;
}

bool CMobileWithSails::IsSteady() const { return isSinking_ != 0; }

bool CMobileWithSails::HoldTradeStop() {
  if (!IsTradeStopped()) return false;
  const auto* crew = dynamic_cast<const CCrewWithSails*>(GetCrew());
  if (crew != nullptr && crew->GetFurlTarget() > kSimTolerance) Host().PostComputedOrder(CVM_RequestNewFurling(GetId(), 0));
  return true;
}

void CMobileWithSails::MerchantAiStep() {
  if (IsSteady() || HoldTradeStop()) return;
  CBehavior* behaviour = GetBehavior();
  const int32_t state = GetEngagementState();
  if (behaviour == nullptr || (state != 3 && state != 4)) return;
  behaviour->UpdateGoal(GetPosition(), state == 4);
  behaviour->TickSailing(this);
}

bool CMobileWithSails::CreateComponents(int32_t mode) {
  const int32_t classCode = GetClassCode();
  if (crew_ == nullptr)
    crew_ = std::make_unique<CCrewWithSails>(this, GetCrewCapacityOfClass(classCode), kSailingCrewRows);
  std::unique_ptr<FitOutRecord> record;
  if (isFittedOut_ == 0) {
    int32_t level = 0;
    if (IsAiControlled()) level = kAiFitOutLevels[ClampedIndex(GetLevel(), kAiFitOutLevels.size())];
    else if (SimNetworkGame()) level = kNetworkFitOutLevel;
    FitOut(level, record);
  } else {
    record = std::make_unique<FitOutRecord>(kRefitElevations);
  }
  const bool made = CMobileObject::CreateComponents(mode);
  if (record != nullptr && GetBehavior() != nullptr) GetBehavior()->SetFiringRanges(record->data());
  record.reset();
  if (launch_ != nullptr) launch_->SetMotherShip(this);

  CCargo* cargo = GetCargo();
  if (cashcowNumber_ != 0) {
    if (cargo != nullptr) {
      cargo->SetGold(kCashcowGold);
      for (const HoardBox& box : kCashcowHoard)
        cargo->AddItem(CSupplyBox(box.kind, box.value, kCashcowHoardAux, kCashcowHoardCount));
    }
    SetHeading(cashcowNumber_ * kCashcowHeadingStep - kSimTolerance);
    SetFlags(mobileflag::kRemoveWhenAsleep);
    if (crew_ != nullptr) crew_->KillAll();
    SetRudder(0);
  } else if (IsAiControlled()) {
    // Lock-step: the gold is drawn from the game's table, where the original used the C library.
    const uint32_t gold = (GameRandomWord() % kAiGoldRange + kAiGoldBase) * static_cast<uint32_t>(GetLevel() + 1);
    if (cargo != nullptr) cargo->SetGold(gold);
    StockHold(classCode);
  } else {
    if (RestocksHold(GetNation(), GetName())) StockHold(classCode);
    SupplyUsage* usage = GetSupplyUsage();
    const uint16_t capacity = crew_ != nullptr ? crew_->GetCapacity() : 0;
    if (usage != nullptr && capacity != 0) {
      usage->values[kRationRate] = static_cast<float>(GetCargoCapacity(static_cast<uint32_t>(classCode))) / capacity *
                                   kRationsPerCell;
      usage->values[kStarvationRate] = kStarvationPerCrew / capacity;
    }
    if (!SimNetworkGame())
      SetHeading(static_cast<double>(static_cast<float>(GameRandomWord()) * kRandomWordScale) * 360.0);
  }
  sails_.SetSailSetting(0.0);
  return made;
}

void CMobileWithSails::ApplyCondition(int32_t condition) {
  const uint8_t draw = GameRandomByte();
  if (draw % 100 < kConditionChances[ClampedIndex(condition, kConditionChances.size())]) {
    const double hullLoss = (GameRandomByte() + 1) / 255.0 * kMostConditionHullLoss;
    if (HullRecord* hull = GetHull())
      for (double& section : hull->sections) section -= hullLoss;
    sails_.ApplyWear((GameRandomByte() + 1) / 255.0 * kMostConditionSailWear);
  }
  CMobileObject::ApplyCondition(condition);
}

int32_t CMobileWithSails::GunDamageSteps(int32_t /*n*/) const { return 0; }

// --- Cargo and supplies --------------------------------------------------------------------------

void CMobileWithSails::TakeCargo(CCargo& other, std::string* report) {
  CCargo* own = GetCargo();
  if (own == nullptr) return;
  RecruitFromCargo(other.GetList(kRecruitsList), report);
  own->AddGold(other.GetGold(), report);
  other.SetGold(0);
  own->AddRations(other.GetList(0), report);
  own->AddAmmunition(other.GetList(1), report);
  own->AddSupplies(other.GetList(2), report);
  own->AddLuxuries(other.GetList(3), report);
  own->AddSpecialItems(other.GetList(4), report);
}

void CMobileWithSails::RecruitFromCargo(CSupplyBoxList& list, std::string* report) {
  CCrewMobileObject* crew = GetCrew();
  if (crew == nullptr) return;
  CSupplyBoxList::Position position = list.GetHeadPosition();
  while (!list.IsEnd(position)) {
    const CSupplyBox box = *position;
    const bool lubbers = box.kind == kLandLubbers;
    if (!lubbers && box.kind != kSeasonedSailors) {
      ++position;
      continue;
    }
    const uint32_t men = static_cast<uint32_t>(box.count) * box.contents;
    crew->AddMen(men);
    if (lubbers)
      if (CCrewConditions* conditions = GetCrewConditions())
        conditions->LowerRating(2, static_cast<float>(men * kLubberRatingFall));
    // The report names the box's full number, also when the crew took fewer.
    if (report != nullptr && men != 0)
      *report += std::to_string(men) + (lubbers ? kLubbersAdded : kSailorsAdded);
    const CSupplyBoxList::Position taken = position++;
    list.RemoveAt(taken);
  }
}

int32_t CMobileWithSails::FindSupplyKind(bool isLuxury, int32_t kindIndex) {
  const CCargo* cargo = GetCargo();
  const uint32_t first = isLuxury ? kFirstLuxuryKind : kFirstRationKind;
  auto aboard = [&](int32_t i) { return cargo != nullptr && cargo->HasKind(first + static_cast<uint32_t>(i)); };
  // Any argument is safe: the search stays within the four kinds.
  const int32_t k = std::clamp(kindIndex, -1, kSupplyKinds);
  if (k >= 0 && k < kSupplyKinds && aboard(k)) return k;
  int32_t found = -1;
  for (int32_t i = std::min(k - 1, kSupplyKinds - 1); i >= 0 && found < 0; --i)
    if (aboard(i)) found = i;
  for (int32_t i = std::max(k + 1, 0); i < kSupplyKinds && found < 0; ++i)
    if (aboard(i)) found = i;
  if (CCrewConditions* conditions = GetCrewConditions()) {
    const auto order = static_cast<uint8_t>(found + 1);
    if (isLuxury) conditions->SetLuxuries(order);
    else conditions->SetRations(order);
  }
  return found;
}

void CMobileWithSails::IssueRations(int32_t kindIndex) {
  CCargo* cargo = GetCargo();
  SupplyUsage* usage = GetSupplyUsage();
  CCrewMobileObject* crew = GetCrew();
  if (cargo == nullptr || usage == nullptr || crew == nullptr) return;
  const int32_t k = kindIndex >= 0 ? FindSupplyKind(false, kindIndex) : -1;
  std::array<float, 15>& u = usage->values;
  const auto men = static_cast<float>(crew->GetMen());
  if (k < 0) {
    u[kStarvationDebt] += men * u[kStarvationRate];
    if (CCrewConditions* conditions = GetCrewConditions())
      for (int rating : {2, 1, 0}) conditions->LowerRating(rating, kStarvationRatingFall);
    if (u[kStarvationDebt] <= 1.0f) return;
    u[kStarvationDebt] -= 1.0f;
    // The share is the single-precision 0.01, so 250 men lose 2 (2.4999999 + 0.5), not 3.
    const double share = crew->GetCapacity() * static_cast<double>(kStarvationDeathShare);
    const auto deaths = static_cast<uint32_t>(std::floor(share + 0.5));
    bool died = false;
    for (uint32_t i = 0; i < std::max(deaths, 1u) && crew->GetMen() > 0; ++i) died = StarveOneMan();
    WarnWhenIdle(died ? kStarvingWarning : kStarvedWarning);
    return;
  }
  float& fraction = u[kRationFractions + static_cast<size_t>(k)];
  fraction += men * u[kRationRate];
  if (u[kStarvationDebt] > 0.0f) {
    fraction += u[kStarvationDebt];
    u[kStarvationDebt] = 0.0f;
  }
  if (fraction <= 1.0f) return;
  const uint32_t kind = kFirstRationKind + static_cast<uint32_t>(k);
  cargo->UseOne(kRationsList, kind);
  // The last crate gone, the fraction stays above 1: the next tick draws from the next kind.
  if (cargo->HasKind(kind)) fraction -= 1.0f;
  else WarnWhenIdle(std::string("We've run out of ") + kRationNames[static_cast<size_t>(k)] + ", sir");
}

void CMobileWithSails::IssueLuxuries(int32_t kindIndex) {
  CCargo* cargo = GetCargo();
  SupplyUsage* usage = GetSupplyUsage();
  CCrewMobileObject* crew = GetCrew();
  if (cargo == nullptr || usage == nullptr || crew == nullptr || kindIndex < 0) return;
  const int32_t k = FindSupplyKind(true, kindIndex);
  if (k < 0) return;
  std::array<float, 15>& u = usage->values;
  float& fraction = u[kLuxuryFractions + static_cast<size_t>(k)];
  fraction += static_cast<float>(crew->GetMen()) * u[kRationRate];
  if (fraction <= 1.0f) return;
  const uint32_t kind = kFirstLuxuryKind + static_cast<uint32_t>(k);
  cargo->UseOne(kLuxuriesList, kind);
  if (cargo->HasKind(kind)) fraction -= 1.0f;
  else WarnWhenIdle(std::string("We've run out of ") + kLuxuryNames[static_cast<size_t>(k)] + ", sir");
}

bool CMobileWithSails::StarveOneMan() {
  CCrewMobileObject* crew = GetCrew();
  const uint32_t tick = SimMissionTick();
  const auto side = static_cast<int32_t>(tick & 1u);
  auto location = static_cast<int32_t>(tick % kCrewLocations);
  for (int32_t tries = 0; tries < kCrewLocations; ++tries, location = (location + 1) % kCrewLocations)
    if (crew->TakeMen(location, 1, side, kNoMobile)) return true;
  return false;
}

void CMobileWithSails::WarnWhenIdle(const std::string& text) const {
  if (SimPlayerMobile() == this) Host().ShowStatusMessageWhenIdle(text, kStatusTextBase);
}

void CMobileWithSails::StockHold(int32_t classCode) {
  CCargo* cargo = GetCargo();
  if (cargo == nullptr) return;
  const size_t shared = kStockAmounts.size() - 1;
  const bool ownRow = classCode >= 0 && static_cast<size_t>(classCode) < shared;
  const auto& amounts = kStockAmounts[ownRow ? static_cast<size_t>(classCode) : shared];
  for (size_t category = 0; category < amounts.size(); ++category) {
    const uint32_t r = GameRandomByte();
    const StockAmount& row = amounts[category];
    const int32_t amount = static_cast<int32_t>(r % static_cast<uint32_t>(row.range)) + row.base;
    const size_t first = kStockCategoryStarts[category];
    const size_t end = kStockCategoryStarts[category + 1];
    const auto kinds = static_cast<int32_t>(end - first);
    for (size_t entry = first; entry < end; ++entry) {
      int32_t count = amount / kinds + (entry == first ? amount % kinds : 0);
      if (halfStock_ != 0) count = (count + 1) / 2;
      if (entry < kAlwaysStocked) count = std::max(count, 1);
      else if (count == 0) continue;
      const StockKind& stock = kStockKinds[entry];
      cargo->AddItem(CSupplyBox(stock.kind, stock.value, stock.aux, static_cast<uint16_t>(count)));
    }
  }
  halfStock_ = 0;
}

// --- Upgrades ------------------------------------------------------------------------------------

uint8_t CMobileWithSails::GetUpgradeLevel(int32_t index) const {
  return index >= 0 && index < kUpgrades ? upgradeLevels_[static_cast<size_t>(index)] : 0;
}

bool CMobileWithSails::SetUpgradeLevel(int32_t index, uint8_t level) {
  if (index < 0 || index >= kUpgrades) return false;
  upgradeLevels_[static_cast<size_t>(index)] = level;
  return true;
}
