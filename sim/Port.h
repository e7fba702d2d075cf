// A port of the land map: its record from the world file, its buildings and its land batteries.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/Geometry.h"

class CProjectile;

// What the land's reader and look-ups need of a port. Prices, cargo, rumours, trade, the
// assault, the battery's gun and the port's tick arrive with the ports' full model.
class CPort {
 public:
  // A building with its garrison; batteries are buildings of kind 6.
  class CPortBuilding {
   public:
    CPortBuilding() = default;
    CPortBuilding(uint16_t garrisonValue, int32_t kindValue)
        : kind(kindValue), garrison(static_cast<int16_t>(garrisonValue)), fullGarrison(garrisonValue) {}
    virtual ~CPortBuilding() = default;
    CPortBuilding(const CPortBuilding&) = delete;
    CPortBuilding& operator=(const CPortBuilding&) = delete;

    int32_t kind = 0;
    uint8_t destroyed = 0;
    int16_t garrison = 0;
    uint16_t fullGarrison = 255;
  };

  class CPortLandBattery : public CPortBuilding {
   public:
    static constexpr int32_t kKind = 6;
    // Range of the battery's shot: 200 + 20 x its elevation 6.
    static constexpr double kReach = 320.0;

    CPortLandBattery(uint16_t garrisonValue, int32_t gunSizeValue, int32_t facingDegrees, const IntPoint& at)
        : CPortBuilding(garrisonValue, kKind), facing(facingDegrees), x(at.x), y(at.y), gunSize(gunSizeValue) {}

    int32_t facing = 0;  // whole degrees, 0 north, clockwise
    double reach = kReach;
    int32_t x = 0;
    int32_t y = 0;
    int32_t gunSize = 0;  // from the port's tech level
  };

  static constexpr int32_t kGoodsProfiles = 22;
  static constexpr int32_t kTechLevels = 5;

  // The founding nation -1 means the nation itself. Draws the port's stock roll from the game
  // random table, as every port's creation does, so that later draws keep their place.
  CPort(const std::string& name, int32_t goodsProfile, int32_t unused, int32_t techLevel, int32_t dockX, int32_t dockY,
        uint16_t buildingCount, int32_t nation, int32_t foundingNation);
  virtual ~CPort();
  CPort(const CPort&) = delete;
  CPort& operator=(const CPort&) = delete;

  // Both return the new entry's index in the buildings array.
  uint32_t AddBuilding(int32_t kind, uint16_t garrison);
  uint32_t AddBattery(uint16_t garrison, const IntPoint& position, int32_t facing);
  // 100 for a destroyed building, else 100 - floor(garrison / (full + tolerance) x 100 + 0.5);
  // 100 for an index the port does not have.
  uint8_t GetBuildingDamage(uint32_t index) const;
  // A gun shot strikes a building; answers what the land hands back to the shot's path test.
  // The strike itself arrives with the ports' full model: until then nothing is struck.
  uint32_t HitBuilding(uint32_t index, CProjectile* shot);
  // The port's tick, run by the land every tick in port order.
  void Tick();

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
  // The gun size of a battery of a tech level: 0, 1, 1, 2, 3.
  static int32_t GunSizeForTechLevel(int32_t techLevel);

 private:
  std::vector<std::unique_ptr<CPortBuilding>> buildings_;
  // The batteries again, in the order added; the buildings array owns them.
  std::vector<CPortLandBattery*> batteries_;
  std::string name_;
  int32_t dockX_ = 0;
  int32_t dockY_ = 0;
  uint16_t buildingCount_ = 0;
  int32_t foundingNation_ = 0;
  int32_t nation_ = 0;
  int32_t techLevel_ = 0;
  int32_t goodsProfile_ = 0;
  // The one draw that prices and stocks every good of the port, entry x 1/32767.
  float stockRoll_ = 0.0f;
};
