// Base of every object that lives on the sea: ships, launches, canoes, whales and icebergs.
#pragma once

#include <cstdint>
#include <string>

// Class codes.
enum MobileClass : int32_t {
  kClass120Gunner = 0,
  kClass100Gunner = 1,
  kClass74Gunner = 2,
  kClass38Gunner = 3,
  kClass18Gunner = 4,
  kClass12Gunner = 5,
  kClass10Gunner = 6,
  kClassMerchantLarge = 7,
  kClassMerchantSmall = 8,
  kClassLaunch = 9,
  kClassCanoe = 10,
  kClassWhaleLarge = 11,
  kClassWhaleSmall = 12,
  kClassIcebergLarge = 13,
  kClassIcebergSmall = 14,
};

// Flag byte.
namespace mobileflag {
constexpr uint8_t kAwake = 0x01;
constexpr uint8_t kComponents = 0x02;
constexpr uint8_t kAiControlled = 0x04;
constexpr uint8_t kPendingRemoval = 0x08;
constexpr uint8_t kAlwaysAwake = 0x10;
constexpr uint8_t kRemoveWhenAsleep = 0x20;
constexpr uint8_t kCollides = 0x40;
constexpr uint8_t kHittable = 0x80;
}  // namespace mobileflag

class CMobileObject {
 public:
  CMobileObject(uint16_t id, int32_t classCode, int32_t nation, bool aiControlled);
  virtual ~CMobileObject() = default;

  uint16_t GetId() const { return id_; }
  int32_t GetClassCode() const { return classCode_; }
  int32_t GetNation() const { return nation_; }
  uint8_t GetFlags() const { return flags_; }
  const std::string& GetName() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  // Classes 0 to 8 are sailing ships.
  bool IsShip() const { return classCode_ >= 0 && classCode_ <= kClassMerchantSmall; }

 protected:
  uint8_t flags_ = mobileflag::kCollides | mobileflag::kHittable;
  uint16_t id_ = 0xFFFF;
  int32_t nation_ = 13;
  int32_t classCode_ = 0;
  std::string name_ = "Nameless";
};
