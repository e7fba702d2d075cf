// The 32 x 32 icons of every goods kind, plain and lit, from the trade screens' strips.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/ImagelistDib.h"
#include "platform/Geometry.h"

class CDib;

class CSupplyImages {
 public:
  static constexpr uint32_t kIconSize = 32;
  // The strips under "Port\Trade\" of the data folder and the frames each holds.
  static constexpr const char* kGoodsStrip = "Port\\Trade\\tradeicons.BMP";
  static constexpr const char* kGoodsLitStrip = "Port\\Trade\\tradeiconslit.BMP";
  static constexpr const char* kMissionStrip = "Port\\Trade\\MissionSpecial.bmp";
  static constexpr const char* kMissionLitStrip = "Port\\Trade\\MissionSpecialLit.bmp";
  static constexpr uint32_t kGoodsFrames = 23;
  static constexpr uint32_t kMissionFrames = 13;
  static constexpr uint32_t kMissionCapacity = 16;

  // Where a kind's icon lies: in the goods strips or the mission items' strips, at a frame.
  struct Icon {
    bool mission;
    uint32_t frame;
  };
  // Goods kinds below 30 by their category's first frame (rations 0, ammunition 4, supplies 7,
  // luxuries 10, special items 14) and their place in it; the other look of kinds 27 to 29
  // (officer, sailors, land lubbers) three frames on. Mission items 31 and up from frame 0 of
  // their strips; kind 30 has no icon.
  static bool IconOf(uint32_t kind, bool otherLook, Icon& out);

  // Loads the four strips (the data folder ends in a backslash); false when one is missing.
  bool Load(const std::string& dataFolder);
  // The kind's icon, opaque, as a whole frame at a place of the picture; false without one.
  bool DrawIcon(CDib& destination, uint32_t kind, plat::Point at, bool lit, bool otherLook) const;

 private:
  CImagelistDib goods_;
  CImagelistDib goodsLit_;
  CImagelistDib mission_;
  CImagelistDib missionLit_;
};
