// A sailing ship: warships and merchants, with their name, sails and cargo-taking.
#pragma once

#include <memory>
#include <string>

#include "sim/GrapplingTurret.h"
#include "sim/MastSail.h"
#include "sim/MobileObject.h"
#include "sim/RigLayouts.h"

class CCargo;
class CLaunch;

class CMobileWithSails : public CMobileObject {
 public:
  CMobileWithSails(const std::string& captainName, const std::string& shipName, uint16_t id, int32_t classCode,
                   uint32_t reach, uint8_t aiLevel, bool aiControlled, int32_t nation);
  ~CMobileWithSails() override;

  // Mean sail condition and sail setting ahead of the base's items.
  void AddStateToChecksum(CCyclicRedundancyCheck& checksum) const override;

  // Takes another cargo's gold and goods aboard, appending what came to the report.
  virtual void TakeCargo(CCargo& other, std::string* report);

  // Fires the grappling hook toward a side; false when none flew. Hooks and lines arrive with
  // the grappling code.
  virtual bool FireGrapplingHook(int32_t side);
  // The ship's own launch, or null while it has none. The ship owns it; while the launch is away
  // the container holds it registered but never deletes it.
  CLaunch* GetLaunch() const { return launch_.get(); }
  // Gives the ship its launch (the sailing ship's creation makes one with the ship).
  void SetLaunch(std::unique_ptr<CLaunch> launch);

  const std::string& GetShipName() const { return shipName_; }
  // Empty at creation; a mission ship takes the note of its world-file record.
  const std::string& GetDescription() const { return description_; }
  void SetDescription(const std::string& text) { description_ = text; }
  CMastSail& GetSails() { return sails_; }
  const CMastSail& GetSails() const { return sails_; }

  // --- The rig ---------------------------------------------------------------------------------
  // Fits the sails and the grappling turret from the rig layout of the ship's nation and class
  // and marks the ship fitted out; an AI-controlled ship also gets the record of its guns'
  // elevations for its behaviour. False (nothing fitted) for a class or nation without a layout.
  bool FitOut(int32_t level, std::unique_ptr<FitOutRecord>& record) override;
  bool IsFittedOut() const { return isFittedOut_ != 0; }
  // Makes the turret of a grappling place; false when none could be made or set up.
  bool AttachGrapplingTurret(const RigEntry& entry);
  CGrapplingTurret* GetGrapplingTurret() const { return grapplingTurret_.get(); }
  // 0xFFFF without a turret, 0 idle, 1 and 2 line states (2 reeling in).
  uint16_t GetGrapplingLineState() const { return grapplingLineState_; }
  // The crew's sail repair; a ship not AI-controlled uses a unit of canvas for every 4.0 of it.
  // Always true.
  bool RepairSailsAtSea(double amount);
  // The ship yard's repair of kind 0 (hull) or 1 (sails) for 1..4 quarters bought; false (and
  // nothing repaired) for any other kind or number of quarters.
  bool Repair(int32_t kind, double amount, int32_t quarters);
  // Stand-in until Sailing ship lands.
  bool CreateComponents(int32_t mode) override;
  uint32_t GetLuxuryLevel() const { return 0; }

 protected:
  // The rig part of every sailing ship's fit-out: the turret of the first grappling place and
  // the sails of the masts.
  void FitRig(const RigLayout& layout);

  // Items 3 and 4 of the checksum, for the gunned ship to add after its own.
  void AddSailStateToChecksum(CCyclicRedundancyCheck& checksum) const;

 private:
  std::string shipName_;
  std::string description_;
  CMastSail sails_;
  std::unique_ptr<CLaunch> launch_;
  std::unique_ptr<CGrapplingTurret> grapplingTurret_;
  uint8_t isFittedOut_ = 0;
  uint16_t grapplingLineState_ = 0xFFFF;
};
