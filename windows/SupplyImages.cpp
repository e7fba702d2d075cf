// The 32 x 32 icons of every goods kind, plain and lit.
#include "windows/SupplyImages.h"

#include <array>

#include "graphics/Dib.h"

namespace {

// Turns a goods kind into a strip and a frame, and copies that frame, plain or lit, into a
// picture. IconOf holds the whole numbering and DrawIcon relies on it. Load has to fill the four
// strips before anything can be drawn.
constexpr std::array<uint32_t, 5> kFirstFrameOfCategory = {0, 4, 7, 10, 14};
constexpr uint32_t kKindsPerCategory = 6;
constexpr uint32_t kNoIconKind = 30;
constexpr uint32_t kFirstMissionKind = 31;
constexpr uint32_t kFirstOtherLookKind = 27;
constexpr uint32_t kLastOtherLookKind = 29;
constexpr uint32_t kOtherLookFrames = 3;

}  // namespace

bool CSupplyImages::IconOf(uint32_t kind, bool otherLook, Icon& out) {
  if (kind < kNoIconKind) {
    // Kind 8 is place 2 of category 1, so its frame is 4 + 2 = 6. Kind 29 gives 14 + 5 = 19, and
    // its other look 22, the last of the 23 goods frames.
    uint32_t frame = kFirstFrameOfCategory[kind / kKindsPerCategory] + kind % kKindsPerCategory;
    if (otherLook && kind >= kFirstOtherLookKind && kind <= kLastOtherLookKind) frame += kOtherLookFrames;
    out = {false, frame};
    return true;
  }
  // Kind 30 falls between the two ranges and leaves out untouched. Kind 33 becomes frame 2 of the
  // mission strips.
  if (kind < kFirstMissionKind) return false;
  out = {true, kind - kFirstMissionKind};
  return true;
}

bool CSupplyImages::Load(const std::string& dataFolder) {
  const bool made = goods_.Create(kIconSize, kIconSize, kGoodsFrames) && goodsLit_.Create(kIconSize, kIconSize, kGoodsFrames) &&
                    mission_.Create(kIconSize, kIconSize, kMissionCapacity) &&
                    missionLit_.Create(kIconSize, kIconSize, kMissionCapacity);
  if (!made) return false;
  bool loaded = goods_.AddStripFromFile(dataFolder + kGoodsStrip, kGoodsFrames, false);
  // The call stands before "&& loaded", so each strip is tried even after an earlier one has
  // failed.
  loaded = goodsLit_.AddStripFromFile(dataFolder + kGoodsLitStrip, kGoodsFrames, false) && loaded;
  loaded = mission_.AddStripFromFile(dataFolder + kMissionStrip, kMissionFrames, false) && loaded;
  loaded = missionLit_.AddStripFromFile(dataFolder + kMissionLitStrip, kMissionFrames, false) && loaded;
  return loaded;
}

bool CSupplyImages::DrawIcon(CDib& destination, uint32_t kind, plat::Point at, bool lit, bool otherLook) const {
  Icon icon{};
  // Negative places are turned down here because the copy takes unsigned ones, where -1 would
  // become a huge offset.
  if (!IconOf(kind, otherLook, icon) || at.x < 0 || at.y < 0) return false;
  // A frame the strip lacks is refused by the copy.
  const CImagelistDib& strip = icon.mission ? (lit ? missionLit_ : mission_) : (lit ? goodsLit_ : goods_);
  return strip.CopyFrameTo(icon.frame, destination, kIconSize, kIconSize, 0, 0, static_cast<uint32_t>(at.x),
                           static_cast<uint32_t>(at.y));
}
