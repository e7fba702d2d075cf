// The ship's boat: a small mobile that joins the container only while it is away from its ship.
#pragma once

#include <cstdint>
#include <string>

#include "sim/MobileObject.h"

class CMobileWithSails;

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
  CLaunch(const std::string& name, uint16_t id, bool aiControlled, int32_t nation);

  CLaunch* AsLaunch() override { return this; }

  // Sets the mother ship only when none is set.
  void SetMotherShip(CMobileWithSails* ship);
  CMobileWithSails* GetMotherShip() const { return motherShip_; }
  uint32_t GetLaunchState() const { return launchState_; }
  void SetLaunchState(uint32_t state) { launchState_ = state; }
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

  // --- The way home ----------------------------------------------------------------------------
  // The other ship's launch of a trade meeting; false when the id names no launch (the id is
  // kept all the same).
  bool SetPartnerLaunch(uint16_t id);
  uint16_t GetPartnerLaunchId() const { return partnerId_; }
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

  uint32_t tradeGold = 0;
  // The launch carries marines to a port.
  uint8_t marines = 0;

 private:
  void PlayReturningVoice() const;

  uint32_t launchState_ = kLaunchAboard;
  CMobileWithSails* motherShip_ = nullptr;
  uint16_t partnerId_ = kNoMobile;
};
