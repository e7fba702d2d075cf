// The network tests' view of records: type and both words, comparable.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "net/NetPacket.h"
#include "platform/NetSession.h"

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

// A hosted UDP session on a port of this machine that no other test holds; null when twenty
// tries found none.
inline std::unique_ptr<plat::NetSession> HostUdpOnSomePort(uint16_t& port) {
  std::unique_ptr<plat::NetSession> host;
  for (int attempt = 0; attempt < 20 && host == nullptr; ++attempt) {
    port = static_cast<uint16_t>(31000 + (std::random_device{}() % 18000));
    host = plat::hostUdpSession(port);
  }
  return host;
}

}  // namespace nettest
