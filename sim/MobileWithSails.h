// A sailing ship: warships and merchants, with their name, sails and cargo-taking.
#pragma once

#include <memory>
#include <string>

#include "sim/MastSail.h"
#include "sim/MobileObject.h"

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

 protected:
  // Items 3 and 4 of the checksum, for the gunned ship to add after its own.
  void AddSailStateToChecksum(CCyclicRedundancyCheck& checksum) const;

 private:
  std::string shipName_;
  std::string description_;
  CMastSail sails_;
  std::unique_ptr<CLaunch> launch_;
};
