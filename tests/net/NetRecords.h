// The network tests' view of records: type and both words, comparable.
#pragma once

#include <cstdint>
#include <vector>

#include "net/NetPacket.h"

namespace nettest {

struct Rec {
  uint32_t type;
  uint32_t first;
  uint32_t second;
  bool operator==(const Rec&) const = default;
};

inline std::vector<Rec> RecordsOf(const CNetPacket& p) {
  std::vector<Rec> all;
  for (size_t i = 0; i < p.RecordCount(); ++i) all.push_back({p.RecordAt(i).type(), p.RecordAt(i).first, p.RecordAt(i).second});
  return all;
}

}  // namespace nettest
