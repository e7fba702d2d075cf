// The sea view's effects, clouds and meters: short-lived sprites, five clouds that drift with the
// wind, the crew's REM meters and a timed network game's countdown.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Game.h"
#include "core/Mission.h"
#include "graphics/Viewport.h"
#include "platform/System.h"
#include "sim/CrewConditions.h"
#include "sim/MobileObject.h"
#include "sim/World.h"
#include "windows/HighSeaWnd.h"
#include "windows/PlayScreenLayout.h"

namespace {

// Lifetimes n of the sprites that AddEffect makes (n + a cosmetic 0..n - 1 ticks), by kind; any
// other kind lives as long as an explosion.
constexpr uint32_t kDefaultLife = 14;
constexpr uint32_t LifeOf(uint32_t kind) {
  switch (kind) {
    case seasprite::kSmallExplosion: return 22;
    case seasprite::kShipSmoke: return 15;
    case seasprite::kBubbles: return 8;
    default: return kDefaultLife;
  }
}
// Small explosions and bubbles animate every fourth tick.
constexpr uint32_t FrameStepOf(uint32_t kind) {
  return kind == seasprite::kSmallExplosion || kind == seasprite::kBubbles ? 4 : 1;
}

// The last frame of each animated strip: the frame drawn is this minus the counter.
constexpr int64_t kExplosionLast = 28;
constexpr int64_t kSmallExplosionLast = 10;
constexpr int64_t kCannonSmokeLast = 13;
constexpr int64_t kShipSmokeLast = 29;
constexpr uint32_t kFireFrames = 3;
constexpr uint32_t kBubbleFrames = 4;

// Four puffs of cannon smoke from the nearest to the farthest: kinds and lives.
constexpr uint32_t kPuffKinds[4] = {5, 4, 3, 2};
constexpr uint32_t kPuffLives[4] = {14, 16, 18, 20};
constexpr double kPuffDrift = 1.0 / 8.0;  // of the wind, and the rise per tick
constexpr double kPuffSpacingLeast = 1.85;
constexpr double kPuffSpacingSpread = 2.0;

// The bubbles brighten the water by the source's blue above 18, capping green and red low.
constexpr int kBubbleThreshold = 18;
constexpr int kBubbleBlueCap = 31;
constexpr int kBubbleGreenRedCap = 15;

// REM meters: 8 pixels wide, 22 rows up from row 29; their letters below from glyph 10 on.
constexpr int32_t kMeterWidth = 8;
constexpr int32_t kMeterRows = 22;
constexpr uint32_t kMeterLetterGlyph = 10;
constexpr uint32_t kLetterGlyphRow = 1;

// The network countdown: the time limit counts units of five minutes.
constexpr int64_t kTicksPerLimitUnit = 4800;
constexpr int64_t kLateTicks = 480;  // the last 30 seconds turn dark red
constexpr plat::ColorRef kCountdownColour = plat::rgb(255, 247, 17);
constexpr plat::ColorRef kCountdownLateColour = plat::rgb(176, 32, 0);

// The edges a cloud enters at.
enum class Edge { kLeft, kRight, kTop, kBottom };

// Which edge is up-wind of a wind blowing toward sector s; between the four main points the
// edge alternates with the tick.
Edge UpWindEdge(uint32_t s, bool oddTick) {
  if (s == 0) return Edge::kBottom;
  if (s < 4) return oddTick ? Edge::kLeft : Edge::kBottom;
  if (s == 4) return Edge::kLeft;
  if (s < 8) return oddTick ? Edge::kLeft : Edge::kTop;
  if (s == 8) return Edge::kTop;
  if (s < 12) return oddTick ? Edge::kRight : Edge::kTop;
  if (s == 12) return Edge::kRight;
  return oddTick ? Edge::kRight : Edge::kBottom;
}

// Effects are drawing: their chances come from the cosmetic generator, never the game's table.
int CosmeticRandom() {
  plat::System* system = plat::System::currentOrNull();
  return system != nullptr ? system->cosmeticRandom().next() : 0;
}

bool InRect(const plat::Rect& r, int64_t x, int64_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

// --- Sprites -------------------------------------------------------------------------------------

const CImagelistDib* CHighSeaWnd::StripOf(uint32_t kind) const {
  switch (kind) {
    case seasprite::kExplosion: return &explosionStrip_;
    case seasprite::kSmallExplosion: return &smallExplosionStrip_;
    case seasprite::kShipSmoke: return &shipSmokeStrip_;
    case seasprite::kFire: return &fireStrip_;
    default:
      if (kind >= seasprite::kCannonSmokeFirst && kind <= seasprite::kCannonSmokeLast)
        return &cannonSmokeStrips_[kind - seasprite::kCannonSmokeFirst];
      return nullptr;
  }
}

int64_t CHighSeaWnd::FrameOf(uint32_t kind, uint32_t counter) const {
  switch (kind) {
    case seasprite::kExplosion: return kExplosionLast - counter;
    case seasprite::kSmallExplosion: return kSmallExplosionLast - counter;
    case seasprite::kShipSmoke: return kShipSmokeLast - counter;
    case seasprite::kFire: return passCounter % kFireFrames;
    case seasprite::kBubbles: return counter % kBubbleFrames;
    default: return kCannonSmokeLast - counter;
  }
}

bool CHighSeaWnd::AddEffect(uint32_t kind, const IntPoint& point, const C2dVector& velocity) {
  // Mended: a kind past the table drew from no strip; it is refused.
  if (kind >= seasprite::kKinds) return false;
  const IntPoint origin = ViewOrigin();
  if (!InRect(cullRect_, ViewX(point.x, origin) - origin.x + SeaViewRect.left, int64_t{point.y} - origin.y + SeaViewRect.top))
    return false;
  auto sprite = std::make_unique<CEffectObject>(kind, FrameStepOf(kind));
  const uint32_t n = LifeOf(kind);
  sprite->particle.Init({static_cast<double>(point.x) + SeaViewRect.left, static_cast<double>(point.y) + SeaViewRect.top},
                        velocity, n + static_cast<uint32_t>(CosmeticRandom()) % n);
  effects.push_back(std::move(sprite));
  return true;
}

bool CHighSeaWnd::AddCannonSmoke(const DoublePoint& gun, C2dVector drift, const C2dVector& direction) {
  const IntPoint origin = ViewOrigin();
  const double x = static_cast<double>(PixelOf(std::floor(gun.x + 0.5))) + SeaViewRect.left;
  const double y = static_cast<double>(PixelOf(std::floor(gun.y + 0.5))) + SeaViewRect.top;
  if (!InRect(cullRect_, SpriteX(x, origin) - origin.x, PixelOf(y) - origin.y)) return false;
  // The smoke drifts with an eighth of the wind, and rises.
  const C2dVector velocity{drift.x * kPuffDrift, drift.y * kPuffDrift - kPuffDrift};
  const double spacing = kPuffSpacingSpread * CosmeticRandom() / plat::CrtRandom::kMax + kPuffSpacingLeast;
  C2dVector unit = direction;
  unit.NormalizeAndScale(spacing);
  for (int i = 0; i < 4; ++i) {
    auto puff = std::make_unique<CEffectObject>(kPuffKinds[i], 1);
    puff->particle.Init({x + (i + 1) * unit.x, y + (i + 1) * unit.y}, velocity, kPuffLives[i]);
    effects.push_back(std::move(puff));
  }
  return true;
}

bool CHighSeaWnd::AddDamageSmoke(uint32_t level, const IntPoint& point, uint16_t shipTicks) {
  // Every eighth tick of the ship's; the lighter damages on fewer of those.
  constexpr uint16_t kEighth = 7, kSixteen = 16, kThirtyTwo = 32;
  if ((shipTicks & kEighth) != 0 || level > 2) return false;
  if (level >= 1 && (shipTicks & kSixteen) == 0) return false;
  if (level == 2 && (shipTicks & kThirtyTwo) == 0) return false;
  const CWorld* world = game_.World();
  return AddEffect(seasprite::kShipSmoke, point, world != nullptr ? world->GetWindVector() : C2dVector{});
}

bool CHighSeaWnd::DrawEffectSprite(CDib& frame, uint32_t kind, const DoublePoint& point, const IntPoint& origin,
                                   uint32_t counter) {
  const CImagelistDib* strip = StripOf(kind);
  if (strip == nullptr) return false;
  const int64_t index = FrameOf(kind, counter);
  // A puff whose frame is still negative waits unseen; a frame past the strip shows nothing.
  if (index < 0 || index >= strip->GetFrameCount()) return false;
  const auto size = strip->GetFrameSize();
  const int64_t w = size.width, h = size.height;
  SpriteBlock block{0, 0, w, h, SpriteX(point.x, origin) - origin.x - w / 2, PixelOf(point.y) - origin.y - h / 2};
  if (!ClipBlock(block, SeaViewClipOf(frame))) return false;
  return strip->CopyFrameKeyedTo(static_cast<uint32_t>(index), frame, 0, 0xFF, 0, static_cast<uint32_t>(block.w),
                                 static_cast<uint32_t>(block.h), static_cast<uint32_t>(block.sx),
                                 static_cast<uint32_t>(block.sy), static_cast<uint32_t>(block.dx),
                                 static_cast<uint32_t>(block.dy));
}

void CHighSeaWnd::DrawBubbles(CDib& frame, uint32_t picture, const DoublePoint& point, const IntPoint& origin) {
  const int64_t size = kBubblesFrame.width;
  if (bubbles_.width() < (picture + 1) * size || bubbles_.rows() < size) return;
  SpriteBlock block{picture * size, 0, size, size, SpriteX(point.x, origin) - origin.x - size / 2,
                    PixelOf(point.y) - origin.y - size / 2};
  if (!ClipBlock(block, SeaViewClipOf(frame))) return;
  for (int64_t j = 0; j < block.h; ++j) {
    const uint16_t* src = bubbles_.GetPixelAddress(static_cast<int32_t>(block.sx), static_cast<int32_t>(block.sy + j));
    uint16_t* dst = frame.GetPixelAddress(static_cast<int32_t>(block.dx), static_cast<int32_t>(block.dy + j));
    if (src == nullptr || dst == nullptr) continue;
    for (int64_t i = 0; i < block.w; ++i) {
      const int s = src[i];
      if (s - kBubbleThreshold <= 0) continue;
      const int a = (s - kBubbleThreshold) & 0xFF;
      const uint16_t p = dst[i];
      const int blue = std::min(kBubbleBlueCap, (p & 0x1F) + a);
      const int green = std::min(kBubbleGreenRedCap, ((p >> 5) & 0x3F) + a / 4);
      const int red = std::min(kBubbleGreenRedCap, ((p >> 11) & 0x1F) + a / 16);
      dst[i] = static_cast<uint16_t>((red << 11) | (green << 5) | blue);
    }
  }
}

void CHighSeaWnd::DrawEffects(CDib& frame, const IntPoint& origin) {
  for (const auto& sprite : effects) {
    const CParticle& p = sprite->particle;
    if (!InRect(cullRect_, SpriteX(p.position.x, origin) - origin.x, PixelOf(p.position.y) - origin.y)) continue;
    const uint32_t counter = p.lifetime / sprite->frameStep;
    const DoublePoint at{p.position.x, p.position.y};
    if (sprite->kind == seasprite::kBubbles)
      DrawBubbles(frame, counter % kBubbleFrames, at, origin);
    else
      DrawEffectSprite(frame, sprite->kind, at, origin, counter);
  }
}

// --- The tick ------------------------------------------------------------------------------------

void CHighSeaWnd::TickEffects() {
  ++passCounter;
  if (game_.MainViewport() == nullptr) return;
  const IntPoint origin = ViewOrigin();
  auto outside = [&](const CParticle& p) {
    return !InRect(cullRect_, SpriteX(p.position.x, origin) - origin.x, PixelOf(p.position.y) - origin.y);
  };
  for (auto it = effects.begin(); it != effects.end();) {
    CParticle& p = (*it)->particle;
    if (p.Step() || outside(p))
      it = effects.erase(it);
    else
      ++it;
  }
  for (Cloud& cloud : clouds)
    if (cloud.particle.Step() || outside(cloud.particle)) RespawnCloud(cloud, origin);
}

void CHighSeaWnd::RespawnCloud(Cloud& cloud, const IntPoint& origin) {
  const CWorld* world = game_.World();
  const uint32_t sector = world != nullptr ? static_cast<uint32_t>(world->windDirection) % kCompassPoints : 0;
  const int32_t force = world != nullptr ? std::clamp(world->windStrength, 0, 12) : 0;
  const bool odd = game_.Mission() != nullptr && (game_.Mission()->tickCounter & 1) != 0;
  const plat::Rect& cull = cullRect_;
  const int64_t across = std::max<int64_t>(int64_t{cull.right} - cull.left, 1);
  const int64_t down = std::max<int64_t>(int64_t{cull.bottom} - cull.top, 1);
  int64_t x = cull.left, y = cull.top;
  switch (UpWindEdge(sector, odd)) {
    case Edge::kLeft: y = cull.top + CosmeticRandom() % down; break;
    case Edge::kRight:
      x = cull.right - 1;
      y = cull.top + CosmeticRandom() % down;
      break;
    case Edge::kTop: x = cull.left + CosmeticRandom() % across; break;
    case Edge::kBottom:
      y = cull.bottom - 1;
      x = cull.left + CosmeticRandom() % across;
      break;
  }
  x += origin.x;
  y += origin.y;
  // The shifted x is wrapped into the world; the view finds its copy across the seam.
  const int64_t width = game_.Sim().worldSize.width;
  if (width > 0) {
    if (x < 0) x += width;
    else if (x >= width) x -= width;
  }
  const uint8_t picture = cloudPictureCounter;
  cloudPictureCounter = cloudPictureCounter >= kCloudPictures - 1 ? 0 : static_cast<uint8_t>(cloudPictureCounter + 1);
  // The first ten pictures are the small clouds, which drift faster.
  double speed = static_cast<double>((force + 3) / 4);
  if (picture < 10) speed *= 1.5;
  C2dVector velocity = CompassTable()[sector];
  velocity.NormalizeAndScale(speed);
  cloud.picture = picture;
  cloud.particle.Init({static_cast<double>(x), static_cast<double>(y)}, velocity, 0);
}

void CHighSeaWnd::DrawClouds(CDib& frame, const IntPoint& origin) {
  const bool blend = (game_.options.word & GameOptions::kAlphaBlending) != 0;
  const plat::Rect clip = SeaViewClipOf(frame);
  for (const Cloud& cloud : clouds) {
    const CDib& picture = (blend ? blendedCloudPictures_ : cloudPictures_)[cloud.picture % kCloudPictures];
    if (picture.bits() == nullptr) continue;
    SpriteBlock block{0, 0, picture.width(), picture.rows(), SpriteX(cloud.particle.position.x, origin) - origin.x,
                      PixelOf(cloud.particle.position.y) - origin.y};
    const int64_t x = block.dx, y = block.dy;
    if (!ClipBlock(block, clip)) continue;
    if (blend) {
      // The blend cuts at the sea view's left itself; the block lies near enough to be passed.
      picture.BlendAddToView(frame, static_cast<int32_t>(x), static_cast<int32_t>(y), 0, 0);
    } else {
      picture.CopyKeyedTo(frame, 0, 0xFF, 0, static_cast<uint32_t>(block.w), static_cast<uint32_t>(block.h),
                          static_cast<uint32_t>(block.sx), static_cast<uint32_t>(block.sy),
                          static_cast<uint32_t>(block.dx), static_cast<uint32_t>(block.dy));
    }
  }
}

// --- Meters --------------------------------------------------------------------------------------

bool CHighSeaWnd::DrawRemBars(CDib& frame) {
  const CMobileObject* player = game_.PlayerMobile();
  const CCrewConditions* conditions = player != nullptr ? player->GetCrewConditions() : nullptr;
  if (conditions == nullptr || remMeter_.width() < 3 * kMeterWidth) return false;
  const int32_t sourceRow = static_cast<int32_t>(remMeter_.rows()) - 1;
  for (int i = 0; i < 3; ++i) {
    const double filled = std::floor(static_cast<double>(conditions->GetRating(i)) * kMeterRows + 0.5);
    const int32_t x = kRemAnchor.x + kRemMeterSpacing * i;
    for (int32_t r = 0; r < kMeterRows; ++r) {
      // The two end rows, the filled rows, the empty rows: three 8-pixel parts of the picture.
      const int32_t part = r == 0 || r == kMeterRows - 1 ? 0 : r <= filled ? 2 : 1;
      const uint16_t* src = remMeter_.GetPixelAddress(part * kMeterWidth, sourceRow);
      for (int32_t c = 0; c < kMeterWidth; ++c)
        if (uint16_t* dst = frame.GetPixelAddress(x + c, kRemAnchor.y - 1 - r)) *dst = src[c];
    }
    DrawGlyph(frame, kMeterLetterGlyph + static_cast<uint32_t>(i), kLetterGlyphRow, x + 1, kRemAnchor.y);
  }
  return true;
}

void CHighSeaWnd::DrawCountdown(CDib& frame) {
  if (!frame.isSelected()) return;
  const int64_t ticks = game_.Mission() != nullptr ? game_.Mission()->tickCounter : 0;
  // Settled: once the limit has passed the countdown stands at 0:00:00 (the formula went
  // negative there, which the format showed as huge numbers).
  const int64_t remaining = std::max<int64_t>(int64_t{game_.session.timeLimit} * kTicksPerLimitUnit - ticks, 0);
  const int64_t seconds = remaining / 16;
  const auto hundredths = static_cast<unsigned>(static_cast<int64_t>(std::floor(remaining * 6.25 + 0.5)) % 100);
  char text[48];
  std::snprintf(text, sizeof text, "%2d:%.2u:%.2u", static_cast<int>(seconds / 60), static_cast<unsigned>(seconds % 60),
                hundredths);
  plat::DeviceContext dc = frame.memoryDC();
  const plat::BkMode previousMode = dc.setBkMode(plat::BkMode::Transparent);
  const plat::ColorRef previous = dc.setTextColor(plat::rgb(0, 0, 0));
  const plat::Rect at{kNetworkCountdownAt.x, kNetworkCountdownAt.y, SeaViewRect.right, SeaViewRect.bottom};
  dc.drawText(text, at, 0);
  dc.setTextColor(remaining >= kLateTicks ? kCountdownColour : kCountdownLateColour);
  dc.drawText(text, at.offset(-1, -1), 0);
  dc.setTextColor(previous);
  dc.setBkMode(previousMode);
}
