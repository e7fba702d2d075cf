// The shots in flight as the sea view draws them.
#include "scene/ShotDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/Dib.h"
#include "sim/Grappling.h"
#include "sim/GunShot.h"
#include "sim/Projectile.h"
#include "sim/SimMath.h"

namespace scene {

// The head alone decides whether the streak shows: once it is inside the clip, the tail is passed
// on even when it lies outside.
void DrawGunShot(const CGunShot& shot, CDib& image, const IntPoint& offset, const plat::Rect& clip) {
  if (shot.IsHit()) return;
  const DoublePoint position = shot.GetPosition();
  const DoublePoint origin = shot.GetOrigin();
  const int32_t headX = RoundHalfAway(position.x) - offset.x;
  const int32_t headY = RoundHalfAway(position.y) - offset.y;
  if (!clip.contains({headX, headY})) return;
  // Brightest at mid-flight, darker towards launch and landing.
  const int32_t t = std::abs(static_cast<int32_t>(shot.GetStepsLeft()) - static_cast<int32_t>(shot.GetHalfSteps()));
  // Each channel loses its own fall per step away from mid-flight: t = 0 gives 255, 195, 52 and t
  // = 10 gives 155, 75, 32.
  const auto channel = [t](int32_t base, int32_t fall) { return static_cast<uint8_t>((base - fall * t) & 0xFF); };
  const int32_t tailX = static_cast<int32_t>(std::floor(origin.x + 0.5)) - offset.x;
  const int32_t tailY = static_cast<int32_t>(std::floor(origin.y + 0.5)) - offset.y;
  image.DrawShotTrail(headX, headY, tailX, tailY, channel(255, 10), channel(195, 12), channel(52, 2));
}

namespace {

// The line's colour, and the hook's in 16-bit colour.
constexpr uint8_t kLineRed = 128, kLineGreen = 96, kLineBlue = 32;
// The line's colour packed as 5-6-5 bits: 128 / 8 = 16, 96 / 4 = 24 and 32 / 8 = 4.
constexpr uint16_t kHookColour = 0x8304;
// The barbs stand this far behind the head, this far either side of the throw's heading.
constexpr double kBarbReach = 1.495;
constexpr double kBarbAngle = 135.0 * kDegreesToRadians;

void PutHookPixel(CDib& image, const plat::Rect& clip, int32_t x, int32_t y) {
  if (!clip.contains({x, y})) return;
  if (uint16_t* p = image.GetPixelAddress(x, y)) *p = kHookColour;
}

}  // namespace

void DrawGrapplingHook(const CGrapplingHook& hook, CDib& image, const IntPoint& offset, const plat::Rect& clip) {
  const DoublePoint at = hook.IsHolding() ? hook.GetAttachPoint() : hook.GetPosition();
  const int32_t headX = static_cast<int32_t>(std::floor(at.x + 0.5)) - offset.x;
  // A head above the image is held at row 0, so both the line and the hook's pixel end there.
  const int32_t headY = std::max(0, static_cast<int32_t>(std::floor(at.y + 0.5)) - offset.y);
  const DoublePoint from = hook.GetLineStart();
  const int32_t startX = static_cast<int32_t>(std::floor(from.x + 0.5)) - offset.x;
  const int32_t startY = static_cast<int32_t>(std::floor(from.y + 0.5)) - offset.y;
  // The line starts from an end known to be inside the clip. With both ends outside nothing is
  // drawn, even if the line would cross the view.
  if (clip.contains({startX, startY}))
    image.DrawLine(startX, startY, headX, headY, kLineRed, kLineGreen, kLineBlue);
  else if (clip.contains({headX, headY}))
    image.DrawLine(headX, headY, startX, startY, kLineRed, kLineGreen, kLineBlue);
  if (hook.IsHolding()) return;
  PutHookPixel(image, clip, headX, headY);
  // At heading 0 both offsets come to about 1.06, so the barbs sit one pixel below the head, one
  // to its right and one to its left.
  for (const double turn : {kBarbAngle, -kBarbAngle}) {
    const double h = hook.GetHeading() + turn;
    PutHookPixel(image, clip, headX + RoundHalfAway(std::sin(h) * kBarbReach), headY + RoundHalfAway(-std::cos(h) * kBarbReach));
  }
}

void DrawProjectiles(const CProjectileList& shots, CDib& image, const IntPoint& viewTopLeft, const plat::Rect& clip) {
  // With the view at (1000, 500) and the clip's corner at (10, 20) the offset is (990, 480), which
  // puts the view's top-left world point on that corner.
  const IntPoint offset{viewTopLeft.x - clip.left, viewTopLeft.y - clip.top};
  for (size_t i = 0; i < shots.GetCount(); ++i) {
    const CProjectile* p = shots.GetAt(i);
    if (p->IsGunShot()) DrawGunShot(static_cast<const CGunShot&>(*p), image, offset, clip);
    else if (const auto* hook = dynamic_cast<const CGrapplingHook*>(p)) DrawGrapplingHook(*hook, image, offset, clip);
  }
}

}  // namespace scene
