// The string table.
#include "resources/Resources.h"

#include <map>

namespace res {

std::string LoadString(uint32_t id) {
  static const std::map<uint32_t, std::string> kTable = {
      {kStringOleInitFailed, "OLE initialization failed.  Make sure that the OLE libraries are the correct version."},
      {kStringTitle, "Saltreach"},
      {1018, "Free space in hold for cargo"},
      {1019, "Goods offered in trade from ship"},
      {1020, "Goods requested from port"},
      {1021, "Available to buy from port"},
      {1022, "Free space in other ship for cargo"},
      {1023, "Goods requested from other ship"},
      {1024, "Goods available from looted ship"},
      {1025, "Goods being taken from looted ship"},
  };
  auto it = kTable.find(id);
  return it == kTable.end() ? std::string() : it->second;
}

std::optional<std::array<int32_t, 2>> DialogTemplateSize(uint32_t templateId) {
  // The cargo dialog covers the ship control panel, its tabs stand in a column of five 32 x 32
  // tabs, and the yes/no dialog sets its own size.
  struct Size {
    uint32_t id;
    int32_t width;
    int32_t height;
  };
  static constexpr Size kSizes[] = {
      {kDialogTrade, 640, 481}, {kDialogShipYard, 640, 482}, {kDialogCargo, 128, 352},
      {kDialogCargoTabs, 32, 160}, {kDialogYesNo, 288, 288}, {kDialogAddMobile, 520, 400},
  };
  for (const Size& s : kSizes)
    if (s.id == templateId) return std::array<int32_t, 2>{s.width, s.height};
  return std::nullopt;
}

}  // namespace res
