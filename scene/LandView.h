// What the sea view draws of a land: its tiles' pictures, loaded as the view needs them, the fire
// over damaged buildings and the shots' marks.
#pragma once

#include <cstdint>
#include <string>

#include "base/Geometry.h"
#include "scene/LandDrawing.h"
#include "platform/Geometry.h"

class CDib;
class CLand;

// What the land's view tells its game: the status line's text while pictures load on demand.
class LandViewHost {
 public:
  virtual ~LandViewHost() = default;
  virtual void ShowStatusMessage(const std::string& text, uint16_t baseTicks) = 0;
  // The message's time ends: it stays until the next.
  virtual void ExpireStatusMessage() = 0;
};

// For a view no one reads the status line of (benchmarks, fuzzing).
class NullLandViewHost final : public LandViewHost {
 public:
  void ShowStatusMessage(const std::string&, uint16_t) override {}
  void ExpireStatusMessage() override {}
};

// One per land, made with it and gone with it. Cosmetic: which pictures are loaded, what is
// drawn, the frame counter, the fire phases and the shots' marks never feed the simulation or
// the checksum; the view only reads the land. Pictures load from the image archive; without one
// open there are none and nothing is drawn.
class CLandView {
 public:
  CLandView(const CLand& land, LandViewHost& host) : land_(land), host_(host) {}
  CLandView(const CLandView&) = delete;
  CLandView& operator=(const CLandView&) = delete;

  const CLand& Land() const { return land_; }

  // How the next LoadPictures loads the pictures (the game sets this from its settings and the
  // night).
  void SetPictureSettings(const LandPictureSettings& settings) { pictures_.SetSettings(settings); }
  // Once the land is read: frees every picture and mark, then loads the object and effect strips,
  // and, with preloading set and not in a network game, every region strip and building set the
  // land's tiles use. True.
  bool LoadPictures(bool networkGame);
  // A region's strip, loaded on demand with "Updating our charts, Sir." on the status line.
  // Null for a region outside 0..5.
  const CLandStrip* GetRegionPictures(uint32_t region);
  // The strip of the building kind's size class of a set, loaded on demand like a region's;
  // null for a kind outside 1..6 or a set with no pictures of that class.
  const CLandStrip* GetBuildingPictures(uint32_t buildingSet, uint32_t kind);
  bool LoadRegionPictures(uint32_t region) { return pictures_.LoadRegion(region); }
  bool LoadBuildingPictures(uint32_t buildingSet) { return pictures_.LoadBuildingSet(buildingSet); }
  void FreeBuildingPictures(uint32_t buildingSet) { pictures_.FreeBuildingSet(buildingSet); }

  // Draws the tiles of the world rectangle view into the 512 x 480 area at origin of dst, then
  // steps the animation; an empty rectangle (all four edges 0) draws nothing and steps nothing.
  // Columns wrap east-west, so a view may reach past either edge of the world; rows outside
  // the world are left alone. Nothing is written outside the area or outside dst.
  void DrawTiles(CDib& dst, const plat::Rect& view, const plat::Point& origin);
  // Draws one tile's part (clipped again to dst); whether its last picture was drawn. Open sea
  // draws nothing and answers true.
  bool DrawTile(uint32_t column, uint32_t row, CDib& dst, const LandTilePart& part);
  // A gun shot fell on land: the point's tile shows the shot's mark for five drawn frames.
  void MarkHitAt(const IntPoint& p);

  const CLandPictures& GetPictures() const { return pictures_; }
  const LandAnimation& GetAnimation() const { return animation_; }

 private:
  // The drawing's parts: a building (or a cover of one) whose first tile is (column, row),
  // seen at the offset of its picture; the fire over damage; the shot's mark.
  bool DrawBuilding(uint32_t column, uint32_t row, uint32_t tileIndex, CDib& dst, const LandTilePart& part,
                    uint32_t offsetX, uint32_t offsetY);
  bool DrawFire(uint8_t damage, uint32_t effectStrip, CDib& dst, const LandTilePart& part, uint32_t offsetX,
                uint32_t offsetY) const;
  bool DrawHitMarker(uint32_t tileIndex, CDib& dst, const LandTilePart& part);
  // The damage percent of the building a tile belongs to; 0 for a tile of none.
  uint8_t DamageOfTile(uint32_t tileIndex) const;

  const CLand& land_;
  LandViewHost& host_;
  CLandPictures pictures_;
  LandAnimation animation_;
};
