// The land's tile pictures and what drawing them keeps: strips, loading policy and animation.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "graphics/ImagelistDib.h"
#include "sim/LandTables.h"

// How the land's pictures are loaded: all with the land, or one region and one building set at
// a time as the view needs them; dimmed for a night mission.
struct LandPictureSettings {
  bool preload = false;  // "Preload Land Bitmaps"; a network game never preloads
  bool night = false;
};

// The part of one tile that shows: pixels (x, y) to (x + width, y + height) of the 64 x 64 tile,
// the top-left one landing at (dstX, dstY) of the destination.
struct LandTilePart {
  int32_t dstX = 0;
  int32_t dstY = 0;
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
};

// A strip of land pictures whose frames keep their places. Mended: a picture that could not be
// loaded left its frames out, so every later frame of the strip showed the wrong picture; it now
// leaves a blank frame in its place, and a blank frame draws nothing.
class CLandStrip {
 public:
  bool Create(uint32_t frameWidth, uint32_t frameHeight, uint32_t frames);
  // Appends the picture, which must be of the frame size; a blank frame otherwise (false).
  bool Add(CDib& picture);
  void AddBlank();

  uint32_t GetFrameCount() const { return frames_.GetFrameCount(); }
  CImagelistDib::FrameSize GetFrameSize() const { return frames_.GetFrameSize(); }
  // Whether the frame holds a loaded picture.
  bool HasPicture(uint32_t frame) const { return frame < present_.size() && present_[frame]; }
  uint32_t GetPictureCount() const;
  const CImagelistDib& Frames() const { return frames_; }

  // Copies the tile part of a frame, seen at (offsetX, offsetY) of the picture, opaque or keyed.
  // The caller has clipped the part to the destination. False for a blank frame, a frame the
  // strip does not hold or a part that does not fit the picture: nothing is drawn then.
  bool Draw(uint32_t frame, CDib& dst, const LandTilePart& part, uint32_t offsetX, uint32_t offsetY, bool keyed) const;

 private:
  CImagelistDib frames_;
  std::vector<bool> present_;
};

// The pictures' animation. Cosmetic: the simulation and the checksum never read it.
struct LandAnimation {
  static constexpr uint32_t kMostHitMarkers = 10;
  // Every drawn frame moves phase 0 on; phases 1..3 every 2nd, 3rd and 4th frame.
  static constexpr std::array<uint32_t, 4> kPhaseEvery = {1, 2, 3, 4};

  // The end of a drawn frame.
  void Step();

  uint32_t frameCounter = 0;
  std::array<uint32_t, 4> fxPhase{};
  // Tile index to the frame counter when a shot fell there; at most ten.
  std::map<uint32_t, uint32_t> hitMarkers;
};

// Every picture strip of a land and the policy that loads and frees them. Frame layouts:
// region strips 0..87 coasts, 88..99 harbours, 100 plain land, 101..108 details; building strips
// per size class, each kind's variants in order, each followed by its destroyed twin; the object
// strip the batteries by size and facing, each followed by its destroyed twin.
class CLandPictures {
 public:
  // The status line's text while pictures load on demand.
  static constexpr const char* kChartsMessage = "Updating our charts, Sir.";
  static constexpr uint16_t kChartsMessageTicks = 65535;

  void SetSettings(const LandPictureSettings& settings) { settings_ = settings; }
  const LandPictureSettings& GetSettings() const { return settings_; }
  bool IsPreloading() const { return preloading_; }
  void SetPreloading(bool on) { preloading_ = on; }

  // The object strip and the four effect strips.
  void LoadShared();
  bool LoadRegion(uint32_t region);
  bool LoadBuildingSet(uint32_t buildingSet);
  void FreeRegion(uint32_t region);
  void FreeBuildingSet(uint32_t buildingSet);
  void FreeAll();

  // Null when not loaded.
  const CLandStrip* Region(uint32_t region) const;
  bool IsBuildingSetLoaded(uint32_t buildingSet) const;
  // The strip of a size class of a loaded set; null when the set has no pictures of that class.
  const CLandStrip* Building(uint32_t buildingSet, uint32_t sizeClass) const;
  const CLandStrip* Objects() const { return objects_.get(); }
  const CLandStrip* Effect(uint32_t strip) const;

  // The drawn frame that last asked for a region or set; the on-demand loads keep what the
  // frame being drawn has used.
  void NoteRegionUse(uint32_t region, uint32_t frame) { regionUsed_[region % regionUsed_.size()] = frame; }
  void NoteBuildingSetUse(uint32_t buildingSet, uint32_t frame) { setUsed_[buildingSet % setUsed_.size()] = frame; }
  uint32_t RegionUse(uint32_t region) const { return regionUsed_[region % regionUsed_.size()]; }
  uint32_t BuildingSetUse(uint32_t buildingSet) const { return setUsed_[buildingSet % setUsed_.size()]; }

  // The pictures found missing so far, each named once on the debugger output.
  const std::set<std::string>& Missing() const { return missing_; }

 private:
  // Loads a picture of the image archive (dimmed at night) into picture; false, naming it on
  // the debugger output the first time, when it is missing or of another size.
  bool LoadPicture(const std::string& name, uint32_t width, uint32_t height, CDib& picture);
  // Appends the picture, or a blank frame when it cannot be loaded.
  void AddPicture(CLandStrip& strip, const std::string& name);

  LandPictureSettings settings_;
  bool preloading_ = false;
  std::unique_ptr<CLandStrip> objects_;
  std::array<std::unique_ptr<CLandStrip>, landtable::kEffectStrips> effects_;
  std::array<std::unique_ptr<CLandStrip>, landtable::kRegionCount> regions_;
  std::array<std::array<std::unique_ptr<CLandStrip>, landtable::kSizeClasses>, landtable::kBuildingSetCount> buildings_;
  std::array<bool, landtable::kBuildingSetCount> setLoaded_{};
  std::array<uint32_t, landtable::kRegionCount> regionUsed_{};
  std::array<uint32_t, landtable::kBuildingSetCount> setUsed_{};
  std::set<std::string> missing_;
};
