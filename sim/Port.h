// A port of the land map: its goods, prices and purse, its buildings and land batteries, its tick.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Geometry.h"
#include "sim/Cargo.h"
#include "sim/MarineParty.h"
#include "sim/ProjectileLauncher.h"

class CLaunch;
class CMobileObject;
class CProjectile;

// The land creates its ports while it reads their records and owns them; it runs every port's
// tick once per game tick, in port order.
class CPort {
 public:
  // A building with its garrison; batteries are buildings of kind 6.
  class CPortBuilding {
   public:
    static constexpr uint16_t kMostMen = 32767;

    CPortBuilding() = default;
    // Made safe: a garrison beyond the 32767 men its 16 signed bits hold is kept at 32767 (it
    // read as a negative count).
    CPortBuilding(uint16_t garrisonValue, int32_t kindValue)
        : kind(kindValue),
          garrison(static_cast<int16_t>(garrisonValue < kMostMen ? garrisonValue : kMostMen)),
          fullGarrison(garrisonValue < kMostMen ? garrisonValue : kMostMen) {}
    virtual ~CPortBuilding() = default;
    CPortBuilding(const CPortBuilding&) = delete;
    CPortBuilding& operator=(const CPortBuilding&) = delete;

    // Adds amount men (losses when negative), kept within 0..full garrison. Amount comes back
    // as what did not fit: the men beyond the full garrison, or the losses beyond the men
    // there were. True when the building ends empty (also one that already was).
    bool AdjustGarrison(int16_t& amount);

    int32_t kind = 0;
    uint8_t destroyed = 0;  // no rule sets it; a set flag counts as 100% damaged
    int16_t garrison = 0;
    uint16_t fullGarrison = 255;
  };

  // A building with a gun that fires a fixed fan of three shots at any hostile mobile in reach.
  class CPortLandBattery : public CPortBuilding {
   public:
    static constexpr int32_t kKind = 6;
    // The gun's elevation with its powder: 5 x 1.2.
    static constexpr double kElevation = 6.0;
    // Range of the battery's shot: 200 + 20 x its elevation.
    static constexpr double kReach = 320.0;
    // The fan's outer shots turn this far from the facing and start this far out along it.
    static constexpr int32_t kFanDegrees = 20;
    static constexpr double kFanOffset = 8.0;

    CPortLandBattery(uint16_t garrisonValue, int32_t gunSize, int32_t facingDegrees, const IntPoint& at);

    // From the port's tick: reload by the garrison's share, then fire when loaded and a
    // hostile mobile is within reach.
    void Tick(const CPort& port);
    // The fan, straight away (the gun must be loaded, or nothing is fired).
    void Fire(const CPort& port);
    // The first mobile of the active set, slot 0 first, that the port is hostile to and whose
    // position lies within reach; null when there is none.
    const CMobileObject* FindTarget(const CPort& port) const;

    IntPoint GetPosition() const { return {x, y}; }

    int32_t facing = 0;  // whole degrees, 0 north, clockwise
    double reach = kReach;
    int32_t x = 0;
    int32_t y = 0;
    CProjectileLauncher gun;
  };

  static constexpr int32_t kGoodsProfiles = 22;
  static constexpr int32_t kTechLevels = 5;
  static constexpr uint32_t kPricedKinds = 30;
  static constexpr uint32_t kStartingGold = 10000;

  // The founding nation -1 means the nation itself. Stocks and prices the goods from one draw
  // of the game random table, as every port's creation does.
  CPort(const std::string& name, int32_t goodsProfile, int32_t unused, int32_t techLevel, int32_t dockX, int32_t dockY,
        uint16_t buildingCount, int32_t nation, int32_t foundingNation);
  virtual ~CPort();
  CPort(const CPort&) = delete;
  CPort& operator=(const CPort&) = delete;

  // --- Goods and trade ------------------------------------------------------------------------
  // The port's price of a kind 0..29; any other kind is priced as kind 7.
  float GetPrice(uint32_t kind) const;
  // What the port pays for one unit: floor(price + 0.5).
  int32_t GetBuyingPrice(uint32_t kind) const;
  // What the port asks for one unit: floor(1.25 x price + 0.5).
  int32_t GetSellingPrice(uint32_t kind) const;
  // "%c,%c": the tech level letter ('E' lowest .. 'A') and the goods profile letter ('A'..'V').
  std::string GetLevelLetters() const;
  // The one-line description of the hover tip, with the relation to the viewer's nation (1
  // friendly, 2 hostile, else neutral) and the port nation's name as the windows show it.
  std::string Describe(uint32_t relation, std::string_view nationName) const;
  // The sum of the full garrisons of the counted buildings.
  uint32_t GetGarrison() const;
  // The sum of the garrisons now of every building.
  uint32_t GetGarrisonNow() const;
  void AddItem(uint32_t kind, float value, uint16_t aux, uint16_t count);
  // One crate of the mission special item of that number; false, adding nothing, for a
  // number that names no item.
  bool AddSpecialItem(int32_t number);
  bool HasCargoItem(uint32_t kind) const;
  CCargo& GetCargo() { return *cargo_; }
  const CCargo& GetCargo() const { return *cargo_; }
  // The trade dialog offers the rumours; a mission gives the port its text.
  void AddRumour(const std::string& text) { rumours_.push_back(text); }
  const std::vector<std::string>& GetRumours() const { return rumours_; }
  void SetText(const std::string& text) { text_ = text; }
  const std::string& GetText() const { return text_; }
  // 1 at creation; set again when marines land.
  uint8_t GetFlag() const { return flag_; }

  // --- Nation and neighbourhood ---------------------------------------------------------------
  // The world's relation of the port's nation to the nation is hostile; false without a world.
  bool IsHostileTo(int32_t nation) const;
  // The mobile's position lies within 128 units of the dock for a human-controlled mobile,
  // within 320 for an AI one.
  bool IsMobileNear(const CMobileObject& mobile) const;

  // --- Buildings and batteries ----------------------------------------------------------------
  // Both return the new entry's index in the buildings array.
  uint32_t AddBuilding(int32_t kind, uint16_t garrison);
  uint32_t AddBattery(uint16_t garrison, const IntPoint& position, int32_t facing);
  // 100 for a destroyed building, else 100 - floor(garrison / (full + tolerance) x 100 + 0.5);
  // 100 for an index the port does not have.
  uint8_t GetBuildingDamage(uint32_t index) const;
  // A gun shot crossing a tile of a building: a battery's shot over a port it is not hostile
  // to, or a building already 100% damaged, lets it fly on; otherwise the damage waits for the
  // port's next tick and the shot's flight ends. 1 when it struck, 0 when it flies on.
  uint32_t HitBuilding(uint32_t index, CProjectile* shot);
  // The port's tick: a docked trading launch's time at the dock, the batteries, the damage of
  // the tick into garrison losses, then the assault while marines are ashore.
  void Tick();

  // --- Launches and the assault (sim/PortAssault.cpp) -----------------------------------------
  // A launch at the dock. A trading launch hands over its gold and goods, the port paying for
  // the goods at its buying prices; it takes the goods it came for, crate by crate while their
  // selling prices are covered, and what is left of the purse; 64 ticks later the port sends
  // it home. A launch of marines puts two ashore as a new party.
  void ReceiveLaunch(CLaunch& launch);
  // One assault tick: the parties are reinforced from the docked launch, fight and fall; the
  // port is captured when no building has a man left.
  void ResolveAssault();
  // Marines come ashore from the docked launch into the party.
  void ReinforceParty(CMarineParty& party);
  // The tick's losses go to the strongest manned building.
  void ApplyAssaultLosses(uint32_t losses);
  // The port falls to the party at the head of the list: the survivors garrison it, men beyond
  // its room become cargo.
  void Capture();
  const CMarinePartiesList& GetParties() const { return parties_; }
  uint16_t GetDockedLaunchId() const { return dockedLaunchId_; }
  uint16_t GetLaunchCountdown() const { return launchCountdown_; }
  bool MarinesLanded() const { return marinesLanded_ != 0; }

  const std::string& GetName() const { return name_; }
  int32_t GetGoodsProfile() const { return goodsProfile_; }
  int32_t GetTechLevel() const { return techLevel_; }
  IntPoint GetDockPoint() const { return {dockX_, dockY_}; }
  uint16_t GetBuildingCount() const { return buildingCount_; }
  int32_t GetNation() const { return nation_; }
  // The mission's set-up hands ports to other nations.
  void SetNation(int32_t nation) { nation_ = nation; }
  int32_t GetFoundingNation() const { return foundingNation_; }
  float GetStockRoll() const { return stockRoll_; }
  const std::vector<std::unique_ptr<CPortBuilding>>& GetBuildings() const { return buildings_; }
  const std::vector<CPortLandBattery*>& GetBatteries() const { return batteries_; }
  CPortBuilding* GetBuilding(uint32_t index) const;
  // The shot damage a counted building took since the last tick; 0 past the counted ones.
  uint16_t GetDamageTaken(uint32_t index) const { return index < damage_.size() ? damage_[index] : 0; }
  // The gun size of a battery of a tech level: 0, 1, 1, 2, 3.
  static int32_t GunSizeForTechLevel(int32_t techLevel);

 private:
  // The goods table's kinds stocked and priced by the profile's levels and the port's draw.
  void StockAndPrice();
  // The counted buildings the port has (a port may have fewer than its record counts).
  uint32_t CountedBuildings() const;
  // A building's garrison fell to 0 under a shot of that owner: the players' tally of emptied
  // garrisons.
  void CreditEmptiedGarrison(uint16_t shooter) const;
  // The docked launch, null when the id names none (or no launch).
  CLaunch* DockedLaunch() const;
  void TradeWith(CLaunch& launch);
  void LandMarines(CLaunch& launch);

  std::vector<std::unique_ptr<CPortBuilding>> buildings_;
  // The batteries again, in the order added; the buildings array owns them.
  std::vector<CPortLandBattery*> batteries_;
  std::array<float, kPricedKinds> prices_{};
  uint8_t flag_ = 1;
  std::string name_;
  int32_t dockX_ = 0;
  int32_t dockY_ = 0;
  uint16_t buildingCount_ = 0;
  // One per counted building: the shot damage received since the last tick, and the owner of
  // the last shot that struck it since then (no owner when none did).
  std::vector<uint16_t> damage_;
  std::vector<uint16_t> lastShooter_;
  int32_t foundingNation_ = 0;
  int32_t nation_ = 0;
  int32_t techLevel_ = 0;
  int32_t goodsProfile_ = 0;
  std::string text_;
  std::vector<std::string> rumours_;
  std::unique_ptr<CCargo> cargo_;
  CMarinePartiesList parties_;
  // A docked launch's visit: it brought marines, the ticks until a trading launch is sent home,
  // its id.
  uint32_t marinesLanded_ = 0;
  uint16_t launchCountdown_ = 0;
  uint16_t dockedLaunchId_ = 0xFFFF;
  // The one draw that prices and stocks every good of the port, entry x 1/32767.
  float stockRoll_ = 0.0f;
};
