// The string table.
#include "resources/Resources.h"

#include <map>

namespace res {

std::string LoadString(uint32_t id) {
  static const std::map<uint32_t, std::string> kTable = {
      {kStringOleInitFailed, "OLE initialization failed.  Make sure that the OLE libraries are the correct version."},
      {kStringTitle, "Saltreach"},
  };
  auto it = kTable.find(id);
  return it == kTable.end() ? std::string() : it->second;
}

}  // namespace res
