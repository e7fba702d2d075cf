// The ship's boat: a small mobile that joins the container only while it is away from its ship.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sim/MobileObject.h"
#include "sim/SupplyBox.h"

class CMarineParty;
class CMobileWithSails;
class CPort;

// 0 aboard, 1 outward to a port, 2 docked, 3 returning, 4 outward to a meeting, 5 waiting there,
// 6 exchange done, 7 returning from the meeting, 8 lifeboat, 9 survivors' boat.
enum LaunchState : uint32_t {
  kLaunchAboard = 0,
  kLaunchToPort = 1,
  kLaunchDocked = 2,
  kLaunchReturning = 3,
  kLaunchToMeeting = 4,
  kLaunchWaiting = 5,
  kLaunchExchanged = 6,
  kLaunchReturningFromMeeting = 7,
  kLaunchLifeboat = 8,
  kLaunchSurvivors = 9,
};

class CLaunch : public CMobileObject {
 public:
  // Speed steps run 0..13, thirteenths of the boat's way, as a ship's furling levels.
  static constexpr uint8_t kSpeedSteps = 13;
  // The launch puts out, and comes home to, this far from its ship.
  static constexpr double kShipSideDistance = 12.0;
  // The wait at a meeting point once the exchange is made; at a port the launch waits for the
  // port to send it home.
  static constexpr uint16_t kMeetingWait = 48;
  static constexpr uint16_t kPortWait = 65535;
  // The full way is made from this far off the next point; closer in the boat slows.
  static constexpr double kFullWayDistance = 96.0;
  // What the captain hears of an errand for a launch that is away.
  static constexpr const char* kAwayText = "Sorry Captain, we have to wait for the launch to return.";

  CLaunch(const std::string& name, uint16_t id, bool aiControlled, int32_t nation);
  ~CLaunch() override;

  CLaunch* AsLaunch() override { return this; }
  const CLaunch* AsLaunch() const override { return this; }

  // --- Virtual operations ---------------------------------------------------------------------
  // Aboard, nothing; otherwise the behaviour's route and the trip's steps, the drive and the
  // look for land, then the base update.
  bool Update(int32_t flag) override;
  bool Move() override;
  uint8_t GetSailSteps() const override { return speedSteps_; }
  double GetSailSetting() const override { return speedSteps_ * (1.0 / kSpeedSteps); }
  bool CreateComponents(int32_t mode) override;
  bool FitOut(int32_t level, std::unique_ptr<FitOutRecord>& record) override;
  // The drive: full way far from the next point, less close in and off the bearing.
  void Integrate(double step) override;
  // Lost to the shooter; a lifeboat or survivors' boat is removed.
  bool OnProjectileHit(CProjectile* projectile, const IntPoint& point) override;

  // Sets the mother ship only when none is set.
  void SetMotherShip(CMobileWithSails* ship);
  CMobileWithSails* GetMotherShip() const { return motherShip_; }
  uint32_t GetLaunchState() const { return launchState_; }
  void SetLaunchState(uint32_t state) { launchState_ = state; }
  bool IsAway() const { return launchState_ != kLaunchAboard; }
  // Lifeboats and survivors' boats belong to no ship: the container owns and deletes them.
  bool IsLifeboat() const { return launchState_ == kLaunchLifeboat || launchState_ == kLaunchSurvivors; }
  // The mobile is the mother ship and the launch is on its way out (states 1, 2 and 4), so the
  // two pass through each other.
  bool IsOutboundFrom(const CMobileObject* mobile) const;
  // Lost to a mobile (shot, or picked up): out of the container. True for a lifeboat or a
  // survivors' boat, which the caller then deletes; any other launch is back aboard.
  bool Lose(uint16_t byId, bool withEffect);
  // The survivors' boat of a ship that leaves the world (position, its cargo, its AI level): an
  // aboard launch of a ship not flagged to go when asleep is put out there with a quarter of
  // the cargo and joins the container, fleeing; any launch is its ship's no more. True when it
  // joined the container, which then owns it; otherwise it goes with its ship.
  bool LaunchSurvivors(const IntPoint& position, CCargo* cargo, int32_t level);
  // A free launch set at a point as a lifeboat, awake, with a heading.
  void PlaceAsLifeboat(const IntPoint& point, double heading);

  // --- The trips -------------------------------------------------------------------------------
  // The REQ_NEW_FURLING order of a launch: 0..13.
  void SetSpeedSteps(uint8_t level) { speedSteps_ = level; }
  // To a port to trade: the goods and gold go into the launch's cargo; the port receives it on
  // arrival. The container's answer to the launch's joining.
  bool SendToPort(CPort* port, uint32_t gold, const CSupplyBoxList& goods);
  // To a port with marines of a level, who go ashore there.
  bool SendMarines(CPort* port, uint8_t men, int32_t level);
  // To a meeting point with another ship's launch, carrying gold and goods.
  bool SendToTradeMeeting(const IntPoint& point, uint32_t gold, const CSupplyBoxList& goods);
  // The other ship's launch of a trade meeting; false when the id names no launch (the id is
  // kept all the same).
  bool SetPartnerLaunch(uint16_t id);
  uint16_t GetPartnerLaunchId() const { return partnerId_; }
  // Hands the marines to the port: their count and level; the party is left empty (count 0,
  // level -1). Without a party, 0 men of level 0.
  uint8_t TakeMarines(int32_t& level);
  CMarineParty* GetMarineParty() const { return party_.get(); }
  // Men in the marine party, 0 without one: the crew counts them among its men.
  uint32_t GetMarinesAboard() const;
  CPort* GetDestination() const { return destination_; }

  // --- The way home ----------------------------------------------------------------------------
  // Orders the launch back: outward, docked or returning it rows home; on its way to a meeting,
  // waiting there or done there it leaves the meeting, and so does its partner. Aboard, a
  // lifeboat or a survivors' boat: nothing.
  void Recall();
  // Back toward the ship; a docked launch whose marines went ashore is aboard at once.
  void ReturnToShip();
  void ReturnFromMeeting();
  // Aboard again: the gold and the goods go to the ship and the launch leaves the container.
  void ComeAboard();
  // 12 units from the ship toward the launch, where the way home ends.
  IntPoint ReturnPoint() const;

  // Goods the launch brings back from a trip: what it buys at a port, or what the partner
  // carries to a meeting.
  CSupplyBoxList goodsToReceive;
  // The next trip's load, planned while the launch is aboard: crates its ship will hand it and
  // the gold; they leave the hold only as the launch is sent.
  CSupplyBoxList cargoPlan;
  uint32_t goldPlan = 0;
  uint32_t tradeGold = 0;
  // The launch carries marines to a port.
  uint8_t marines = 0;

 private:
  // Shared by the three trips: the two-point route from beside the ship to the point, the
  // behaviour's target, the heading straight at the point.
  void LaunchToward(const IntPoint& destination);
  void ArriveAtMeeting();
  // The exchange of two launches at the meeting point: each takes what the other carries.
  void ExchangeWith(CLaunch& partner);
  CLaunch* ResolvePartner() const;
  // What the launch carries goes to its ship's hold (nothing without a ship).
  void UnloadIntoShip();
  // The party's men go back to the mother ship's crew; without a ship they stay in the party.
  void ReturnMarinesToShip();
  // Out of the container and no longer drawn.
  void LeaveTheSea();
  void PlayVoice(const char* which) const;
  bool IsPlayersLaunch() const;

  uint32_t launchState_ = kLaunchAboard;
  CMobileWithSails* motherShip_ = nullptr;
  uint8_t speedSteps_ = 0;
  uint16_t partnerId_ = kNoMobile;
  CPort* destination_ = nullptr;
  std::unique_ptr<CMarineParty> party_;
};
