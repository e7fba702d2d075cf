// The shots in flight as the sea view draws them.
#include "scene/ShotDrawing.h"

#include <cmath>
#include <cstdlib>

#include "graphics/Dib.h"
#include "sim/GunShot.h"
#include "sim/Projectile.h"
#include "sim/SimMath.h"

namespace scene {

void DrawGunShot(const CGunShot& shot, CDib& image, const IntPoint& offset, const plat::Rect& clip) {
  if (shot.IsHit()) return;
  const DoublePoint position = shot.GetPosition();
  const DoublePoint origin = shot.GetOrigin();
  const int32_t headX = RoundHalfAway(position.x) - offset.x;
  const int32_t headY = RoundHalfAway(position.y) - offset.y;
  if (!clip.contains({headX, headY})) return;
  // Brightest at mid-flight, darker towards launch and landing.
  const int32_t t = std::abs(static_cast<int32_t>(shot.GetStepsLeft()) - static_cast<int32_t>(shot.GetHalfSteps()));
  const auto channel = [t](int32_t base, int32_t fall) { return static_cast<uint8_t>((base - fall * t) & 0xFF); };
  const int32_t tailX = static_cast<int32_t>(std::floor(origin.x + 0.5)) - offset.x;
  const int32_t tailY = static_cast<int32_t>(std::floor(origin.y + 0.5)) - offset.y;
  image.DrawShotTrail(headX, headY, tailX, tailY, channel(255, 10), channel(195, 12), channel(52, 2));
}

void DrawProjectiles(const CProjectileList& shots, CDib& image, const IntPoint& viewTopLeft, const plat::Rect& clip) {
  const IntPoint offset{viewTopLeft.x - clip.left, viewTopLeft.y - clip.top};
  for (size_t i = 0; i < shots.GetCount(); ++i) {
    const CProjectile* p = shots.GetAt(i);
    if (p->IsGunShot()) DrawGunShot(static_cast<const CGunShot&>(*p), image, offset, clip);
  }
}

}  // namespace scene
