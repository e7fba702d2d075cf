// The play screen's shared geometry, view anchors, and the windows' hover-tip record.
#include "windows/PlayScreenLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// The tip opens toward the middle of the 640 x 480 play screen.
constexpr plat::Point kScreenCentre{320, 240};
// Tip text metrics: characters per line, pixels per character and per line.
constexpr int32_t kTipCharsPerLine = 20;
constexpr int32_t kTipCharWidth = 5;
constexpr int32_t kTipLineHeight = 12;
constexpr int32_t kTipMouseGap = 8;

// Long enough for any tip; keeps the arithmetic inside 32 bits.
int32_t TipLength(size_t n) { return static_cast<int32_t>(std::min<size_t>(n, 1u << 20)); }

}  // namespace

PlayScreenArea PlayScreenAreaAt(plat::Point screen) {
  if (screen.x >= SeaViewRect.left) return PlayScreenArea::kSeaView;
  if (screen.y < RadarRect.bottom) return PlayScreenArea::kRadar;
  return PlayScreenArea::kSidePanel;
}

plat::Rect SeaViewTipRect(plat::Point mouse, size_t textLength) {
  const int32_t n = TipLength(textLength);
  const int32_t lines = n / kTipCharsPerLine + 2;
  const int32_t width = kTipCharWidth * n / lines + 6 * lines;
  const int32_t height = kTipLineHeight * lines;
  plat::Rect r;
  if (mouse.x < kScreenCentre.x) {
    r.left = mouse.x;
    r.right = mouse.x + width;
  } else {
    r.left = mouse.x - width;
    r.right = mouse.x;
  }
  if (mouse.y < kScreenCentre.y) {
    r.top = mouse.y + kTipMouseGap;
    r.bottom = mouse.y + kTipMouseGap + height;
  } else {
    r.top = mouse.y - height;
    r.bottom = mouse.y;
  }
  return r;
}

plat::Rect RadarTipRect(plat::Point mouse, size_t textLength) {
  const int32_t n = TipLength(textLength);
  const int32_t lines = n / kTipCharsPerLine + 1;
  return {mouse.x, mouse.y + kTipMouseGap, mouse.x + kTipCharWidth * n / lines,
          mouse.y + kTipMouseGap + kTipLineHeight * lines};
}
