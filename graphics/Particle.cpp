// One moving point with a lifetime in ticks: a puff of the sea view's smoke and spray, a cloud.
#include "graphics/Particle.h"

#include "platform/System.h"

void CParticle::Init(const C2dVector& startPosition, const C2dVector& startVelocity, uint32_t ticks) {
  position = startPosition;
  velocity = startVelocity;
  if (ticks == 0) {
    // Effects are drawing, so their chance comes from the cosmetic generator, never the
    // lock-step table. Without a window system on this thread the spread is 0.
    plat::System* system = plat::System::currentOrNull();
    const int spread = system != nullptr ? system->cosmeticRandom().next() : 0;
    ticks = kDefaultLifetime + static_cast<uint32_t>(spread) % kDefaultLifetimeSpread;
  }
  lifetime = ticks;
}

void CParticle::InitAtPoint(const IntPoint& point, const C2dVector& startVelocity, uint32_t ticks) {
  Init({static_cast<double>(point.x), static_cast<double>(point.y)}, startVelocity, ticks);
}

bool CParticle::Step() {
  if (lifetime == 0) return true;
  --lifetime;
  position.x += velocity.x;
  position.y += velocity.y;
  return false;
}
