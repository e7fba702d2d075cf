// A sailing ship's crew: the base crew with sailors who trim, set and furl the sails, and voices.
#pragma once

#include <cstdint>

#include "sim/CrewMobileObject.h"

class CMobileWithSails;

// The marines a crew hands to its launch, and their upgrade level.
struct MarineParty {
  uint32_t men = 0;
  uint32_t level = 0;
};

class CCrewWithSails : public CCrewMobileObject {
 public:
  // The furl levels of the game messages: thirteenths of full sail.
  static constexpr int32_t kFurlLevels = 13;

  // As the base, not furling, furling upward, no sailors' upgrade.
  CCrewWithSails(CMobileWithSails* ship, uint16_t capacity, uint16_t jobRows);

  void SetSkill(int32_t skill) override;
  void ResetJobs() override;
  // The sail work (trim, furling) before the base crew's work.
  bool Tick() override;
  // With the job sounds of the player's ship.
  bool SetJobTarget(int32_t job, double share) override;
  uint32_t GetMen() const override;
  // With the helmsman's answer for the player's ship.
  bool SetHelmOrder(double heading, int32_t direction, bool active) override;
  int32_t GetSailorsLevel() const override { return static_cast<int32_t>(sailorsLevel_); }
  // By the repair priority: all (hull and sails half each), sails, or hull; a merchant has no
  // guns, so the guns' priority mends nothing.
  bool Repair() override;

  void SetSailorsLevel(uint32_t level) { sailorsLevel_ = level; }
  // A furl order of a level 0..13 (cut to that range): the share level / 13.
  bool SetFurlingLevel(int32_t level);
  // A furl order of a share of full sail (cut to 0..1); false when the sails are already set so.
  bool SetFurlTarget(double share);
  // Takes the men off the marines job for the launch.
  MarineParty TakeMarinesForLaunch();

  CMobileWithSails* GetShip() const { return ship_; }
  bool IsFurling() const { return isFurling_ != 0; }
  double GetFurlTarget() const { return furlTarget_; }
  int32_t GetFurlDirection() const { return furlDirection_; }
  double GetSailRate() const { return sailRate_; }
  uint16_t GetTickCount() const { return tickCount_; }
  bool UsesFirstVoices() const { return usesFirstVoices_ != 0; }

 protected:
  double* ShareOfLocation(int32_t location, int32_t side) override;
  // The sails' part of the repair, a share of it; a player's ship needs canvas.
  bool RepairSails(double share);
  // Plays one line of a voice group (0 acknowledgements, 1 hard a-port, 2 hard a-starboard, 3
  // hard around) of this crew's voice set.
  int PlayVoice(int group) const;
  // The file of a job order's sound, when the target rises or falls.
  virtual const char* JobSound(int32_t job, bool raised) const;

 private:
  // The one trim step of the game: the yards swing at most a degree a tick toward the angle
  // between heading and wind (negative when the shorter turn to the wind is to port), held
  // within 60 degrees either way; in a calm with no way they square.
  void TrimStep();
  // The sail setting moves towards the furl target as fast as the sailors manage.
  void FurlStep();

  CMobileWithSails* ship_;
  double sailRate_;
  uint8_t usesFirstVoices_ = 0;
  uint16_t tickCount_ = 0;
  uint8_t isFurling_ = 0;
  double furlTarget_ = 0.0;
  int32_t furlDirection_ = 1;
  uint32_t sailorsLevel_ = 0;
};
