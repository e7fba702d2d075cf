// The land's tile pictures: region and building strips, the batteries' and effects' strips.
#include "scene/LandDrawing.h"

#include <algorithm>

#include "base/Baggage.h"
#include "platform/System.h"

using namespace landtable;

namespace {

constexpr uint32_t kTile = kTileSize;
// The factor 2 stands for the two pictures LoadShared adds for each battery size and facing.
constexpr uint32_t kObjectFrames = 2 * kBatterySizes * kBatteryFacings;

}  // namespace

// --- One strip ------------------------------------------------------------------------------------

bool CLandStrip::Create(uint32_t frameWidth, uint32_t frameHeight, uint32_t frames) {
  // present_ holds one flag per frame, in frame order, and starts afresh with the strip.
  present_.clear();
  present_.reserve(frames);
  return frames_.Create(frameWidth, frameHeight, frames);
}

// A picture the image list refuses is replaced by a blank, so the frames after it keep their
// numbers; false tells the caller that this happened.
bool CLandStrip::Add(CDib& picture) {
  if (!frames_.AddFrame(picture, false)) {
    AddBlank();
    return false;
  }
  present_.push_back(true);
  return true;
}

// Holds a frame's place without a picture. The fill is the same pure green that Draw gives as its
// key colour, and the false flag keeps the frame out of GetPictureCount.
void CLandStrip::AddBlank() {
  const CImagelistDib::FrameSize size = frames_.GetFrameSize();
  CDib blank;
  if (blank.Create(size.width, static_cast<int32_t>(size.height))) {
    blank.FillRect(0, 0, size.width, size.height, 0, 0xFF, 0);
    frames_.AddFrame(blank, false);
  }
  present_.push_back(false);
}

uint32_t CLandStrip::GetPictureCount() const {
  return static_cast<uint32_t>(std::count(present_.begin(), present_.end(), true));
}

bool CLandStrip::Draw(uint32_t frame, CDib& dst, const LandTilePart& part, uint32_t offsetX, uint32_t offsetY,
                      bool keyed) const {
  // Negative destinations are refused before the casts below, which would turn -1 into 4294967295.
  if (!HasPicture(frame) || part.dstX < 0 || part.dstY < 0) return false;
  const uint32_t x = offsetX + part.x, y = offsetY + part.y;
  const auto dstX = static_cast<uint32_t>(part.dstX), dstY = static_cast<uint32_t>(part.dstY);
  if (keyed) return frames_.CopyFrameKeyedTo(frame, dst, 0, 0xFF, 0, part.width, part.height, x, y, dstX, dstY);
  return frames_.CopyFrameTo(frame, dst, part.width, part.height, x, y, dstX, dstY);
}

// --- The animation --------------------------------------------------------------------------------

void LandAnimation::Step() {
  // The counter moves before the test, so an effect with a period of 3 advances on steps 3, 6 and
  // 9. Each phase wraps from kEffectFrames - 1 to 0. No period may be zero, as it is a divisor.
  ++frameCounter;
  for (size_t i = 0; i < fxPhase.size(); ++i)
    if (frameCounter % kPhaseEvery[i] == 0) fxPhase[i] = (fxPhase[i] + 1) % kEffectFrames;
}

// --- Loading the strips ---------------------------------------------------------------------------

bool CLandPictures::LoadPicture(const std::string& name, uint32_t width, uint32_t height, CDib& picture) {
  // Without an image archive there are no pictures to miss.
  const BaggageArchives* archives = CurrentArchives();
  // A name already in missing_ fails at once, so a bad picture is looked up and reported only
  // once.
  if (archives == nullptr || !archives->bag2.IsOpen() || missing_.count(name) != 0) return false;
  if (!picture.LoadFromBaggage(archives->bag2Folder + name, settings_.night)) {
    missing_.insert(name);
    plat::debugOutput(name + ": a land picture is missing; its frame is left blank.\n");
    return false;
  }
  if (picture.width() != width || picture.height() != static_cast<int32_t>(height)) {
    // A picture of the wrong size is remembered like an absent one and is not loaded again.
    missing_.insert(name);
    plat::debugOutput(name + ": a land picture must be " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels, not " + std::to_string(picture.width()) + " x " + std::to_string(picture.rows()) +
                      "; its frame is left blank.\n");
    return false;
  }
  return true;
}

// Adds one frame whether or not the picture loads, which lets callers rely on the order of their
// calls for frame numbers. The strip must have been created already, since its frame size is the
// size demanded of the picture.
void CLandPictures::AddPicture(CLandStrip& strip, const std::string& name) {
  const CImagelistDib::FrameSize size = strip.GetFrameSize();
  CDib picture;
  if (LoadPicture(name, size.width, size.height, picture)) strip.Add(picture);
  else strip.AddBlank();
}

void CLandPictures::LoadShared() {
  objects_ = std::make_unique<CLandStrip>();
  objects_->Create(kTile, kTile, kObjectFrames);
  for (uint32_t size = 1; size <= kBatterySizes; ++size) {
    // Facings run within sizes, and the false picture comes before the true one: size 1, facing 2
    // gets frames 2 and 3.
    for (uint32_t facing = 1; facing <= kBatteryFacings; ++facing) {
      AddPicture(*objects_, BatteryPictureName(size, facing, false));
      AddPicture(*objects_, BatteryPictureName(size, facing, true));
    }
  }
  for (uint32_t i = 0; i < kEffectStrips; ++i) {
    const PictureSize frame = kEffectFrameSizes[i];
    auto strip = std::make_unique<CLandStrip>();
    strip->Create(frame.width, frame.height, kEffectFrames);
    CDib picture;
    // An effect is one wide picture with its frames side by side. Frame f is cut out from x = f *
    // frame.width, so at a width of 32 frame 3 would start at 96.
    const bool loaded = LoadPicture(EffectPictureName(i), frame.width * kEffectFrames, frame.height, picture);
    for (uint32_t f = 0; f < kEffectFrames; ++f) {
      CDib one;
      if (loaded && one.Create(frame.width, static_cast<int32_t>(frame.height)) &&
          picture.CopyTo(one, frame.width, frame.height, f * frame.width, 0, 0, 0))
        strip->Add(one);
      else
        strip->AddBlank();
    }
    effects_[i] = std::move(strip);
  }
}

// Missing pictures only leave blanks; false means a bad region number or a strip that could not be
// created. The new strip replaces the old one at the very end, so a failure leaves the old one in
// place, while success ends any pointer Region gave out before.
bool CLandPictures::LoadRegion(uint32_t region) {
  if (region >= kRegionCount) return false;
  auto strip = std::make_unique<CLandStrip>();
  if (!strip->Create(kTile, kTile, kRegionStripFrames)) return false;
  for (uint32_t level = 1; level <= kCoastLevels; ++level) {
    // The order of adding fixes the frame numbers: coasts by level and shape, then harbours, plain
    // land and details. A change here must agree with kRegionStripFrames and with whatever picks
    // frames by number.
    for (uint32_t shape = kFirstCoastPictureShape; shape <= kLastCoastPictureShape; ++shape) {
      CDib picture;
      const bool loaded = LoadPicture(CoastPictureName(region, level, shape), kTile, kTile, picture);
      if (loaded) strip->Add(picture);
      else strip->AddBlank();
      // A mirror frame directly follows its shape's own frame. It is made from the loaded picture,
      // not read from the archive, so a missing picture leaves two blanks.
      if (!HasMirrorFrame(shape)) continue;
      CDib mirror;
      if (loaded && picture.CreateMirrored(mirror)) strip->Add(mirror);
      else strip->AddBlank();
    }
  }
  for (uint32_t size = 1; size <= kHarbourSizes; ++size)
    for (uint32_t side = 1; side <= kHarbourSides; ++side) AddPicture(*strip, HarbourPictureName(region, size, side));
  AddPicture(*strip, PlainLandPictureName(region));
  for (uint32_t detail = 1; detail <= kDetailCount; ++detail) AddPicture(*strip, DetailPictureName(region, detail));
  regions_[region] = std::move(strip);
  return true;
}

bool CLandPictures::LoadBuildingSet(uint32_t buildingSet) {
  if (buildingSet >= kBuildingSetCount) return false;
  const auto& counts = kBuildingPictureCounts[buildingSet];
  for (uint32_t sizeClass = 0; sizeClass < kSizeClasses; ++sizeClass) {
    auto& slot = buildings_[buildingSet][sizeClass];
    // The old strip goes first, so a class that is skipped below ends up null instead of keeping
    // stale pictures.
    slot.reset();
    uint32_t variants = 0;
    // Kinds count from 1: kKindSizeClass is indexed by the kind itself, counts by kind - 1. The
    // variants are summed beforehand because Create needs the number of frames.
    for (uint32_t kind = 1; kind <= kBuildingKinds; ++kind)
      if (kKindSizeClass[kind] == static_cast<int32_t>(sizeClass)) variants += counts[kind - 1];
    // A class none of whose kinds the set has gets no strip.
    if (variants == 0) continue;
    const PictureSize size = kSizeClassPictures[sizeClass];
    auto strip = std::make_unique<CLandStrip>();
    // Each variant takes two frames. If a class had two kinds with 3 and 2 variants, the strip
    // would have 10 frames, and the second kind would start at frame 6.
    if (!strip->Create(size.width, size.height, 2 * variants)) continue;
    for (uint32_t kind = 1; kind <= kBuildingKinds; ++kind) {
      if (kKindSizeClass[kind] != static_cast<int32_t>(sizeClass)) continue;
      for (uint32_t v = 1; v <= counts[kind - 1]; ++v) {
        AddPicture(*strip, BuildingPictureName(buildingSet, kind, v, false));
        AddPicture(*strip, BuildingPictureName(buildingSet, kind, v, true));
      }
    }
    slot = std::move(strip);
  }
  // Set even when some classes got no strip, so Building can return null for a loaded set.
  setLoaded_[buildingSet] = true;
  return true;
}

void CLandPictures::FreeRegion(uint32_t region) {
  if (region < kRegionCount) regions_[region].reset();
}

void CLandPictures::FreeBuildingSet(uint32_t buildingSet) {
  if (buildingSet >= kBuildingSetCount) return;
  for (auto& strip : buildings_[buildingSet]) strip.reset();
  setLoaded_[buildingSet] = false;
}

// Also zeroes the use counts, but leaves missing_ alone: names that failed before are not tried
// again by a later load.
void CLandPictures::FreeAll() {
  objects_.reset();
  for (auto& strip : effects_) strip.reset();
  for (uint32_t r = 0; r < kRegionCount; ++r) FreeRegion(r);
  for (uint32_t s = 0; s < kBuildingSetCount; ++s) FreeBuildingSet(s);
  regionUsed_.fill(0);
  setUsed_.fill(0);
}

// The strip stays owned here. The pointer is good until the region is freed or loaded again, and
// null if it is not loaded or out of range.
const CLandStrip* CLandPictures::Region(uint32_t region) const {
  return region < kRegionCount ? regions_[region].get() : nullptr;
}

bool CLandPictures::IsBuildingSetLoaded(uint32_t buildingSet) const {
  return buildingSet < kBuildingSetCount && setLoaded_[buildingSet];
}

const CLandStrip* CLandPictures::Building(uint32_t buildingSet, uint32_t sizeClass) const {
  if (buildingSet >= kBuildingSetCount || sizeClass >= kSizeClasses) return nullptr;
  return buildings_[buildingSet][sizeClass].get();
}

const CLandStrip* CLandPictures::Effect(uint32_t strip) const {
  return strip < kEffectStrips ? effects_[strip].get() : nullptr;
}
