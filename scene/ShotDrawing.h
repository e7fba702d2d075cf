// The shots in flight as the sea view draws them, read from the projectile list.
#pragma once

#include "base/Geometry.h"
#include "platform/Geometry.h"

class CDib;
class CGrapplingHook;
class CGunShot;
class CProjectileList;

namespace scene {

// One gun shot's streak from its launch point to its head, at its world position minus the
// offset, when the head lies inside the clip rectangle; a shot that has hit draws nothing.
void DrawGunShot(const CGunShot& shot, CDib& image, const IntPoint& offset, const plat::Rect& clip);
// A hook's line from its start on the throwing ship to the hook's head (its hold once it holds),
// and while it flies the hook itself: a pixel and two barbs behind it. Drawn from whichever end
// lies inside the clip rectangle.
void DrawGrapplingHook(const CGrapplingHook& hook, CDib& image, const IntPoint& offset, const plat::Rect& clip);
// Once a frame: viewTopLeft is the world point at the top-left of the view, clip the sea view's
// drawing rectangle in the image; a world point p is drawn at p - (viewTopLeft - clip's corner).
// Gun shots and grappling hooks are drawn; any other projectile shows nothing.
void DrawProjectiles(const CProjectileList& shots, CDib& image, const IntPoint& viewTopLeft, const plat::Rect& clip);

}  // namespace scene
