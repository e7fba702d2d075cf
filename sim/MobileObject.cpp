// Base of every object that lives on the sea: ships, launches, canoes, whales and icebergs.
#include "sim/MobileObject.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/CyclicRedundancyCheck.h"
#include "base/RandomTable.h"
#include "platform/System.h"
#include "sim/Behavior.h"
#include "sim/Cargo.h"
#include "sim/CrewConditions.h"
#include "sim/CrewMobileObject.h"
#include "sim/CrewWithSails.h"
#include "sim/MobileClassTables.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "sim/MobileWithSails.h"
#include "sim/OutlineMgr.h"
#include "sim/Rudder.h"
#include "sim/SimContext.h"
#include "sim/SimMath.h"
#include "sim/WaypointRoute.h"
#include "sim/World.h"

namespace {

// The AI's search range, by the reach nibble.
constexpr std::array<int32_t, 5> kReachRanges = {256, 640, 736, 960, 1280};
// The hull level of a starting condition.
constexpr std::array<int32_t, 8> kHullLevels = {0, 0, 1, 3, 4, 1, 4, 0};
// The crew skill of a human-controlled object.
constexpr int32_t kHumanSkill = 7;

// Indexed by class code, so the order must follow the codes: code 9 gives "Launch".
// GetClassDisplayName tests the code against the table's size first.
constexpr std::array<const char*, 15> kClassDisplayNames = {
    "120-gunner", "100-gunner", "74-gunner",       "38-gunner",       "18-gunner",
    "12-gunner",  "10-gunner",  "Merchant(Large)", "Merchant(Small)", "Launch",
    "Canoe",      "Whale(Large)", "Whale(Small)",  "Iceberg(Large)",  "Iceberg(Small)",
};

// Hull points of an object without an outline: 64 units north of it for the bow, south else.
constexpr double kNoOutlineOffset = 64.0;

std::string Upper(const std::string& text) {
  std::string out = text;
  // The cast matters where char is signed: std::toupper is undefined for a negative value other
  // than EOF, which an accented letter in a name could give.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// round(v) of the checksum: floor(v + 0.5) as a signed 32-bit integer. Values outside that
// range (only a broken state has them) are clamped, so every peer still feeds the same bits.
int32_t ChecksumRound(double v) {
  // Halves round up: 2.5 gives 3 and -2.5 gives -2. The range tests below come before the cast
  // because converting an out-of-range double to an integer is undefined.
  const double r = std::floor(v + 0.5);
  // Only a NaN is unequal to itself; it feeds the checksum a 0.
  if (!(r == r)) return 0;
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

// Keeps the value modulo 65536. A heading of 359.9 degrees arrives as 359900 and leaves as 32220,
// which is enough to tell two peers apart but not to read the heading back.
uint16_t LowWord(int32_t v) { return static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFFu); }

}  // namespace

// A new object has no components yet: SetActiveByDistance builds them on waking. An object that is
// not AI-controlled is marked always awake, so distance never puts it to sleep.
CMobileObject::CMobileObject(uint16_t id, int32_t classCode, uint32_t reach, uint8_t aiLevel, bool aiControlled)
    : id_(id), classCode_(classCode) {
  flags_ = static_cast<uint8_t>(mobileflag::kCollides | mobileflag::kHittable |
                                (aiControlled ? mobileflag::kAiControlled : mobileflag::kAlwaysAwake));
  // Reach 0 and reach 1 both store nibble 0. With reach 3 and AI level 4 the nibble is 2 and the
  // level byte 0x24.
  const uint32_t reachNibble = reach == 0 ? 0 : (reach - 1) & 0x0F;
  levelByte_ = static_cast<uint8_t>((reachNibble << 4) | (aiLevel & 0x0F));
  uint32_t index = reachNibble;
  // The three largest gun classes wake one row further out: a 74-gunner of reach 3 takes row 3
  // instead of 2. Row 4 and beyond are not raised.
  if (index < 4 && classCode >= kClass120Gunner && classCode <= kClass74Gunner) ++index;
  // Reaches beyond the table (the world files make none) take its widest range.
  wakeRange_ = kWakeRanges[std::min<uint32_t>(index, kWakeRanges.size() - 1)];
}

CMobileObject::~CMobileObject() { DestroyComponents(); }

// --- Virtual operations --------------------------------------------------------------------------

uint32_t CMobileObject::GetValue() const { return cargo_ != nullptr ? cargo_->GetValue() : 0; }

void CMobileObject::AddStateToChecksum(CCyclicRedundancyCheck& checksum) const { AddBaseStateToChecksum(checksum); }

// Peers compare the result, so the fields, their order, their widths and their scales must be the
// same on all of them. Positions count to a hundredth: 1234.567 goes in as 123457.
void CMobileObject::AddBaseStateToChecksum(CCyclicRedundancyCheck& checksum) const {
  checksum.AddDword(ChecksumRound(preciseX_ * 100.0));
  checksum.AddDword(ChecksumRound(preciseY_ * 100.0));
  // An object asleep has no attitude and no hull record: its heading and hits count as 0.
  const double heading = attitude_ != nullptr ? attitude_->stepStartHeading : 0.0;
  checksum.AddWord(LowWord(ChecksumRound(heading * 1000.0)));
  checksum.AddWord(LowWord(ChecksumRound(MeanIntegrity() * 10000.0)));
  checksum.AddWord(static_cast<uint16_t>(hull_ != nullptr ? hull_->hits : 0));
}

// Asleep, none of the three parts exists, so nothing changes and the result is false.
bool CMobileObject::Update(int32_t /*flag*/) {
  UpdateHeel();
  if (crewConditions_ != nullptr) crewConditions_->UpdateRatings();
  return trialOutline_ != nullptr && trialOutline_->Update();
}

// An object without components counts as whole (MeanIntegrity gives 1.0) and so as steady.
bool CMobileObject::IsSteady() const { return MeanIntegrity() > kSimTolerance; }

void CMobileObject::Respawn(const IntPoint& point) {
  // The position comes first because waking copies it into the attitude record, the outlines'
  // owner and the start of the trail.
  SetPosition(point);
  // Straight to sleep and back: the sleep is made here rather than through the distance test,
  // so that no class can be removed and deleted in the middle of its own respawn.
  flags_ = mobileflag::kAwake;
  PutToSleep();
  // kAwake is left out so that the next call takes its waking branch and builds new components;
  // kAlwaysAwake makes the distance key of 0 irrelevant. The AI flag is not set again either.
  flags_ = mobileflag::kAlwaysAwake | mobileflag::kCollides | mobileflag::kHittable;
  SetActiveByDistance(0);
  if (this == SimPlayerMobile()) Host().PlayersShipRespawned(GetClassCode());
}

// Only marks the object: it and its components still exist when this returns.
void CMobileObject::Destroy(int32_t /*reason*/) { SetFlags(mobileflag::kPendingRemoval); }

uint8_t CMobileObject::GetSailSteps() const {
  // Rounds down, so a sail setting just short of full still reports one step less than
  // kFurlLevels.
  if (const CMobileWithSails* ship = IsShip() ? AsSailingShip() : nullptr)
    return static_cast<uint8_t>(std::floor(ship->GetSails().GetSailSetting() * CCrewWithSails::kFurlLevels));
  return CCrewWithSails::kFurlLevels;
}

double CMobileObject::GetSailSetting() const {
  if (const CMobileWithSails* ship = IsShip() ? AsSailingShip() : nullptr)
    return ship->GetSails().GetSailSetting();
  // An object without sails counts as under full sail. In ComputeTurnRate that makes t = 1 and the
  // sail factor about 1, so its turning is not reduced.
  return 1.0;
}

double CMobileObject::GetHeel() const { return attitude_ != nullptr ? attitude_->heel : 0.0; }
double CMobileObject::GetPitch() const { return attitude_ != nullptr ? attitude_->pitch : 0.0; }
double CMobileObject::GetDamage() const { return HasComponents() && hull_ != nullptr ? 1.0 - hull_->MeanIntegrity() : 0.0; }

// The whole-number and the exact position are set together: Integrate measures the next step from
// the exact one, and a stale value there would pull the object back.
void CMobileObject::SetPosition(const IntPoint& point) {
  x_ = point.x;
  y_ = point.y;
  preciseX_ = point.x;
  preciseY_ = point.y;
}

// Builds what an awake object needs from its flags, class, level and position, which must
// therefore be set before. Everything starts fresh; what an earlier waking held is not restored.
bool CMobileObject::CreateComponents(int32_t mode) {
  const bool ai = IsAiControlled();
  const int32_t level = GetLevel();
  cargo_ = std::make_unique<CCargo>(static_cast<uint8_t>(GetCargoCapacity(static_cast<uint32_t>(classCode_))));
  rudder_ = std::make_unique<CRudder>(ai ? CRudder::LimitFactorOfLevel(level) : 1.0);
  kinematics_ = std::make_unique<KinematicsRecord>();
  tickCount_ = 0;
  // With the tick count at 0, the first scrape sound can come at tick 129 after waking:
  // ApplyDisplacement needs a difference above 64, and 129 - 64 = 65.
  kinematics_->lastScrapeTick = 64;
  attitude_ = std::make_unique<AttitudeRecord>();
  // The step target starts at the present position, so a Move before the first Integrate leaves
  // the object where it is.
  attitude_->newX = preciseX_;
  attitude_->newY = preciseY_;
  hull_ = std::make_unique<HullRecord>();
  // This level stands for a human-controlled object; for an AI one ApplyCondition below replaces
  // it when the level is in its table.
  hull_->hullLevel = SimNetworkGame() ? 2 : 0;
  crewConditions_ = std::make_unique<CCrewConditions>();
  crewConditions_->Bind(this);
  if (ai) {
    const int32_t reach = GetReach();
    // A reach of 3 takes row 2, a range of 736. Reach 0 takes the same row for the classes up to
    // the 74-gunner and row 1, 640, for the others. The cap below keeps larger reaches at 1280.
    size_t search = reach >= 1 ? static_cast<size_t>(reach - 1) : (classCode_ <= kClass74Gunner && classCode_ >= 0 ? 2 : 1);
    search = std::min(search, kReachRanges.size() - 1);
    // Mended: the original drew the trade-willing flag from the C library generator, which each
    // peer runs on its own; it steers the AI, so it comes from the lock-step table here.
    bool tradeWilling;
    // An always-awake merchant takes no word from the shared random table. The test must therefore
    // come out alike on every peer, or their later draws would no longer match.
    if ((flags_ & mobileflag::kAlwaysAwake) != 0 && (classCode_ == kClassMerchantLarge || classCode_ == kClassMerchantSmall))
      tradeWilling = false;
    else
      tradeWilling = GameRandomWord() % 4 < 3;
    behaviour_ = std::make_unique<CBehavior>(mode, classCode_ >= 0 && classCode_ <= kClass10Gunner ? SideOn : Ram, tradeWilling);
    // Needs hull_ and behaviour_ in place already: ApplyCondition passes over whichever is null
    // without a word.
    ApplyCondition(level);
    behaviour_->SetEngageRange(static_cast<uint32_t>(kReachRanges[search]));
  } else {
    trail_ = std::make_unique<TrailRecord>();
    // (-1, -1) marks an unused point. Point 0 must hold the real position, since UpdateTrail
    // measures the distance sailed from it.
    for (IntPoint& p : trail_->points) p = {-1, -1};
    trail_->points[0] = GetPosition();
    supplyUsage_ = std::make_unique<SupplyUsage>();
  }
  // A crew already made is kept, so one of another type can be put in place before this runs.
  if (crew_ == nullptr)
    crew_ = std::make_unique<CCrewMobileObject>(this, classCode_ < 10 ? GetCrewCapacityOfClass(classCode_) : 100, 3);
  committedOutline_ = std::make_unique<COutlineMgr>();
  committedOutline_->SetOwner(this);
  trialOutline_ = std::make_unique<COutlineMgr>();
  trialOutline_->SetOwner(this);
  // The committed outline is worked out first and copied to the trial one, so both start equal.
  // From then on Move copies the other way, trial to committed.
  committedOutline_->Update();
  trialOutline_->CopyFrom(*committedOutline_);
  crew_->SetSkill(ai ? level : kHumanSkill);
  // Set last, so HasComponents() holds only once every part is built. Until then GetHullPointExact
  // gives its stand-by points.
  SetFlags(mobileflag::kComponents);
  return true;
}

// A condition outside 0..7 changes nothing. Condition 3 gives hull level 3, but 5 gives 1: the
// table does not rise with the condition.
void CMobileObject::ApplyCondition(int32_t condition) {
  if (condition < 0 || static_cast<size_t>(condition) >= kHullLevels.size()) return;
  if (hull_ != nullptr) hull_->hullLevel = kHullLevels[static_cast<size_t>(condition)];
  if (behaviour_ != nullptr) behaviour_->ApplyAiLevel(this, condition);
}

bool CMobileObject::FitOut(int32_t /*level*/, std::unique_ptr<FitOutRecord>& /*record*/) { return false; }

// --- Waking and components -----------------------------------------------------------------------

bool CMobileObject::SetActiveByDistance(uint32_t key) {
  bool inRange = (flags_ & mobileflag::kAlwaysAwake) != 0;
  if (!inRange) {
    // The tick count restarts at 0 on each waking, so an object that has been awake for more than
    // kTiredTicks is measured against the other range.
    const uint32_t range = attitude_ != nullptr && tickCount_ > kTiredTicks ? kTiredWakeRange : wakeRange_;
    inRange = key < range;
  }
  // Respawn, SetRoute and a waking AddCargoItem set kAlwaysAwake first, so they always end in this
  // branch and may go on using the object.
  if (inRange) {
    if ((flags_ & mobileflag::kAwake) == 0) {
      SetFlags(mobileflag::kAwake);
      CreateComponents(IsAiControlled() ? 2 : 3);
    }
    return true;
  }
  if ((flags_ & mobileflag::kAwake) == 0) return false;
  PutToSleep();
  // Whales and icebergs are not kept asleep but removed for good, as is any object so marked.
  // After a false result the caller must not assume that the object still exists.
  if (classCode_ >= kClassWhaleLarge || (flags_ & mobileflag::kRemoveWhenAsleep) != 0) {
    Host().ReleaseImage(*this);
    CMobileContainer* container = SimContainer();
    // This object is deleted here; nothing of it may be touched after.
    if (container != nullptr) container->RemoveMobile(id_);
  }
  return false;
}

void CMobileObject::PutToSleep() {
  ClearFlags(mobileflag::kAwake);
  DestroyComponents();
}

// Crew, hull, cargo and route are lost here; the id, class, level byte, position and name are
// plain members and survive sleep. The flag goes first, so HasComponents() is already false while
// the parts are released.
void CMobileObject::DestroyComponents() {
  ClearFlags(mobileflag::kComponents);
  crew_.reset();
  hull_.reset();
  cargo_.reset();
  rudder_.reset();
  route_.reset();
  kinematics_.reset();
  attitude_.reset();
  crewConditions_.reset();
  committedOutline_.reset();
  trialOutline_.reset();
  behaviour_.reset();
  trail_.reset();
  supplyUsage_.reset();
}

// --- Identity ------------------------------------------------------------------------------------

std::string CMobileObject::GetClassDisplayName() const {
  if (classCode_ < 0 || static_cast<size_t>(classCode_) >= kClassDisplayNames.size()) return {};
  return kClassDisplayNames[static_cast<size_t>(classCode_)];
}

void CMobileObject::SetCaptainName(const std::string& name, int32_t rank) {
  const std::string upper = Upper(name);
  // Tested on the name as given, before a stand-by name replaces it. "Captain Nobody" thus gets
  // its stand-by name without a title added below.
  const bool captainsName = upper.compare(0, 4, "CAPT") == 0;
  std::string chosen = name;
  // Which stand-by name a nobody gets is cosmetic: it draws from the cosmetic generator.
  if (upper == "CAPTAIN NOBODY") {
    plat::System* system = plat::System::currentOrNull();
    const int pick = system != nullptr ? system->cosmeticRandom().next() : 0;
    const std::span<const char* const> names = StandByNames();
    chosen = names[static_cast<size_t>(pick) % names.size()];
  }
  if (name.find("Roger the Red") != std::string::npos || name.find("no captain") != std::string::npos) {
    name_ = name;
    return;
  }
  // Titles are only for AI-controlled classes below the canoe; the others take the name as it is.
  if (captainsName || !IsAiControlled() || classCode_ >= kClassCanoe) {
    name_ = chosen;
    return;
  }
  switch (rank) {
    case 0:
    case 1:
    case 5: name_ = "Captain " + chosen; break;
    case 2:
    case 3: name_ = "Admiral " + chosen; break;
    case 4: name_ = "Rear Adm. " + chosen; break;
    case 6: name_ = "Dead " + chosen; break;
    default: break;  // other ranks keep the name as it was
  }
}

std::string CMobileObject::FormatStateDump() const {
  const double rudder = rudder_ != nullptr ? rudder_->GetAngle() : 0.0;
  const double heading = attitude_ != nullptr ? attitude_->stepStartHeading : 0.0;
  double sail = 0.0;
  double guns = 0.0;
  unsigned long long shotsFired = 0;
  if (const auto* ship = IsShip() ? dynamic_cast<const CMobileWithSails*>(this) : nullptr)
    sail = ship->GetSails().GetMeanCondition();
  if (const auto* gunShip = classCode_ >= 0 && classCode_ <= kClass10Gunner ? dynamic_cast<const CMobileShip*>(this) : nullptr) {
    // A condition of 1 - damage, as the guns report it; a ship without guns reports 0.
    if (gunShip->GetGuns().GetPresentCount() != 0) guns = 1.0 - gunShip->GetGuns().GetAverageDamage();
    shotsFired = gunShip->GetGuns().shotsFired;
  }
  const unsigned long long hits = hull_ != nullptr ? hull_->hits : 0;
  // snprintf cuts the text at 511 characters, so a very long name costs the end of the dump, not
  // memory past the buffer.
  char text[512];
  std::snprintf(text, sizeof text,
                "Mobile #%d, %s\n  (%8.2f, %8.2f)   Head= %8.3f   Rudder= %8.4f   Hull= %8.4f   Sail= %8.4f   Guns= %8.4f\n"
                "   ShotsFired = %llu, ShotsHit = %llu\n",
                static_cast<int>(id_), name_.c_str(), preciseX_, preciseY_, heading, rudder, MeanIntegrity(), sail, guns,
                shotsFired, hits);
  return text;
}

// --- Relations and state queries -----------------------------------------------------------------

bool CMobileObject::IsEnemy(const CMobileObject& other) const {
  if (SimNetworkGame()) return true;
  // Being hunted makes an enemy whatever the nations say, and it is tested both ways, so hunter
  // and hunted agree on it.
  if (IsAiControlled() && behaviour_ != nullptr && behaviour_->GetTargetId() == other.GetId()) return true;
  if (other.IsAiControlled() && other.behaviour_ != nullptr && other.behaviour_->GetTargetId() == id_) return true;
  const CWorld* world = SimWorld();
  return world != nullptr && world->GetRelation(nation_, other.nation_) == CWorld::kHostile;
}

bool CMobileObject::IsAIOrNetworkGame() const { return IsAiControlled() || SimNetworkGame(); }

int32_t CMobileObject::GetEngagementState() const {
  if (!IsAiControlled() || behaviour_ == nullptr) return 3;
  return behaviour_->GetEngagementState(this);
}

int32_t CMobileObject::GetHullLevel() const { return hull_ != nullptr ? hull_->hullLevel : 0; }

void CMobileObject::SetHullLevel(int32_t level) {
  if (hull_ != nullptr) hull_->hullLevel = level;
}

double CMobileObject::MeanIntegrity() const {
  return HasComponents() && hull_ != nullptr ? hull_->MeanIntegrity() : 1.0;
}

// --- Routes --------------------------------------------------------------------------------------

void CMobileObject::SetRoute(const WaypointRouteRecord& record, bool floorWaits) {
  if (record.count == 0) return;  // mended: a record without points has no first point to take
  SetPosition(record.points[0]);
  // A single point only places the object; any route it already had stays.
  if (record.count < 2) return;
  auto route = std::make_unique<CWaypointRoute>();
  route->Assign(record, floorWaits);
  route_ = std::move(route);
  // Waking builds the behaviour that StartRoute needs. It leaves route_ alone, so the route can be
  // set beforehand. A human-controlled object has no behaviour and skips the start.
  SetFlags(mobileflag::kAlwaysAwake);
  SetActiveByDistance(0);
  if (behaviour_ != nullptr && route_ != nullptr) behaviour_->StartRoute(route_->GetCurrentWait(), classCode_ >= kClassMerchantLarge);
}

void CMobileObject::SetWanderRoute() {
  const CWorld* world = SimWorld();
  if (world == nullptr) return;
  const IntPoint found = world->FindSeaNear(GetPosition(), 320.0);
  // A negative coordinate means that no sea was found; the old route then stays.
  if (found.x < 0 || found.y < 0) return;
  WaypointRouteRecord record;
  record.count = 2;
  record.points[0] = GetPosition();
  record.points[1] = found;
  record.waits.fill(CWaypointRoute::kWaitFloor);
  // The two ends get waits of their own, the unused points the floor value. Unlike SetRoute, this
  // neither wakes the object nor starts its behaviour on the route.
  record.waits[0] = 40;
  record.waits[1] = 120;
  auto route = std::make_unique<CWaypointRoute>();
  route->Assign(record, true);
  route_ = std::move(route);
}

bool CMobileObject::SetRouteWait(uint16_t wait) { return route_ != nullptr && route_->SetWait(wait, -1); }

IntPoint CMobileObject::GetNextWaypoint() const {
  const IntPoint* next = route_ != nullptr ? route_->GetNextPoint() : nullptr;
  return next != nullptr ? *next : IntPoint{-1, -1};
}

// --- Rudder and heading --------------------------------------------------------------------------

void CMobileObject::SetRudder(int16_t angle) {
  if (rudder_ == nullptr) return;
  rudder_->SetAngleClamped(angle);
  // All four values must go: ComputeTurnRate blends the last rate and drive into the new rate, so
  // any left over would keep the ship turning with the rudder amidships.
  if (angle == 0 && kinematics_ != nullptr) {
    kinematics_->lastTurnRate = 0.0;
    kinematics_->turnRate = 0.0;
    kinematics_->lastTurnDrive = 0.0;
    kinematics_->turnDrive = 0.0;
  }
}

void CMobileObject::SetHeading(double degrees) {
  // The helmsman gets the new heading as his order, so that he does not steer back to the old one.
  // fmod keeps the sign: -370 becomes -10.
  if (crew_ != nullptr) crew_->SetHelmOrder(std::fmod(degrees, 360.0), 0, false);
  if (attitude_ == nullptr) return;
  attitude_->heading = degrees;
  // DriveAlongHeading and the checksum read this copy, so the new heading counts at once and not
  // only after the next Move.
  attitude_->stepStartHeading = degrees;
}

// Leaves stepStartHeading alone, so the drive follows the turn only after the next Move. The
// heading wraps: 350 + 20 gives 10.
void CMobileObject::TurnBy(double degrees) {
  if (degrees == 0.0 || attitude_ == nullptr) return;
  double h = attitude_->heading + degrees;
  while (h >= 360.0) h -= 360.0;
  while (h < 0.0) h += 360.0;
  attitude_->heading = h;
}

// --- Positions and outlines ----------------------------------------------------------------------

OutlineSize CMobileObject::GetOutlineSize() const {
  if (committedOutline_ == nullptr) return {};
  const plat::Rect& bounds = committedOutline_->GetBounds();
  return {bounds.width(), bounds.height()};
}

DoublePoint CMobileObject::GetHullPointExact(int i) const {
  if (committedOutline_ == nullptr || !HasComponents())
    return {preciseX_, preciseY_ + (i == 0 ? -kNoOutlineOffset : kNoOutlineOffset)};
  return committedOutline_->GetHullPolygon().GetPoint(static_cast<uint32_t>(i));
}

IntPoint CMobileObject::GetHullPoint(int i) const {
  const DoublePoint p = GetHullPointExact(i);
  return {RoundHalfAway(p.x), RoundHalfAway(p.y)};
}

IntPoint CMobileObject::GetTrialOutlinePoint(int i) const {
  // Without a trial outline the committed hull point serves, or the fixed offset when that is
  // missing too.
  if (trialOutline_ == nullptr || !HasComponents()) return GetHullPoint(i);
  const DoublePoint& p = trialOutline_->GetHullPolygon().GetPoint(static_cast<uint32_t>(i));
  return {RoundHalfAway(p.x), RoundHalfAway(p.y)};
}

// t runs from the centre (0) to the hull point (1). With the centre at y = 100 and the bow at y =
// 36, t = 0.5 gives 68.
IntPoint CMobileObject::GetHullPointToward(int i, double t) const {
  const DoublePoint p = GetHullPointExact(i);
  return {RoundHalfAway(preciseX_ + (p.x - preciseX_) * t), RoundHalfAway(preciseY_ + (p.y - preciseY_) * t)};
}

// --- Cargo ---------------------------------------------------------------------------------------

bool CMobileObject::HasCargoItem(uint32_t kind) const { return cargo_ != nullptr && cargo_->HasKind(kind); }

void CMobileObject::AddCargoItem(uint32_t kind, float value, uint16_t contents, uint16_t count, bool wake) {
  // An object asleep has no hold, and goods for it are dropped below. Waking it first creates the
  // hold, and kAlwaysAwake then keeps distance from destroying it with the goods.
  if (wake) {
    SetFlags(mobileflag::kAlwaysAwake);
    SetActiveByDistance(0);
  }
  if (cargo_ != nullptr) cargo_->AddItem(CSupplyBox(kind, value, contents, count));
}
