// The drifting iceberg of the southern seas: it keeps its heading, bounces off land and takes every hit.
#include "sim/Iceberg.h"

#include "sim/Behavior.h"
#include "sim/MobileContainer.h"
#include "sim/Projectile.h"
#include "sim/SimContext.h"
#include "sim/World.h"

namespace {

constexpr uint32_t kReach = 1;
constexpr uint8_t kAiLevel = 1;
constexpr double kProbeFactor = 1.0;
// The engagement state of a behaviour without a target ship in range.
constexpr int32_t kNotEngaged = 3;
constexpr uint32_t kHullHitEffect = 0;

}  // namespace

CIceberg::CIceberg(uint16_t id, int32_t classCode, double startHeading)
    : CMobileObject(id, classCode, kReach, kAiLevel, true), startHeading_(startHeading) {}

CIceberg::~CIceberg() {
  if (CWorld* world = SimWorld()) world->OnIcebergDestroyed();
}

bool CIceberg::CreateComponents(int32_t mode) {
  const bool made = CMobileObject::CreateComponents(mode);
  SetHeading(startHeading_);
  return made;
}

bool CIceberg::Update(int32_t flag) {
  if (!HasComponents()) return false;
  if (GetEngagementState() == kNotEngaged) {
    if (CBehavior* behaviour = GetBehavior()) behaviour->Tick(this);
    // (The scale of 1 leaves the product exact.)
    DriveAlongHeading(1.0, kProbeFactor);
  }
  return CMobileObject::Update(flag);
}

bool CIceberg::ShotToSection(int32_t section, CProjectile* projectile, const DoublePoint& point) {
  if (projectile == nullptr) return false;
  return DamageSection(section, projectile->GetDamage(), point);
}

bool CIceberg::DamageSection(int32_t section, uint16_t damage, const DoublePoint& point) {
  if (!CMobileObject::DamageSection(section, damage, point)) return false;
  if (CMobileContainer* container = SimContainer()) container->PlayEffect(kHullHitEffect, point);
  return true;
}
