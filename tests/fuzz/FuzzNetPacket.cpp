// Fuzz target: a packet as a peer's bytes arrive, the first byte choosing how they are split
// into messages: read by a client player and by the packet alone, then every operation the
// host and the clients do on a run of records. A refusal keeps what was held; what is taken is
// whole records, and what is posted is only what a client posts.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "net/NetConnection.h"
#include "platform/headless/LoopbackNetwork.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void CheckWhole(const CNetPacket& p) {
  FUZZ_CHECK(p.Length() % netrecord::kBytes == 0);
  FUZZ_CHECK(p.RecordCount() <= 2 * netrecord::kMaxRecords + 1);
}

void Operate(std::span<const uint8_t> bytes) {
  CNetPacket p;
  p.AppendRecord(SET_RUDDER, 0x00010000u, 1);
  const std::vector<uint8_t> before = p.Bytes();
  if (!p.Assign(bytes)) {
    FUZZ_CHECK(p.Bytes() == before);
    return;
  }
  FUZZ_CHECK(p.Bytes().size() == bytes.size());
  const CNetPacket original = p;
  uint32_t first = 0, second = 0;
  p.ExtractByType(NET_TICK_PROCESSED, first, second);
  p.ExtractByType(NET_RESEND_MESSAGE_REQUEST, first, second);
  for (size_t i = 0; i < p.RecordCount(); ++i) {
    const uint32_t type = p.RecordAt(i).type();
    FUZZ_CHECK(type != NET_TICK_PROCESSED && type != NET_RESEND_MESSAGE_REQUEST);
  }
  CheckWhole(p);
  CNetPacket sent;
  size_t offset = 0;
  p.StampAndAppendTo(sent, offset);
  FUZZ_CHECK(offset == p.Length());
  FUZZ_CHECK(sent.Bytes() == p.Bytes());
  original.CopyRecordBySeq(sent, static_cast<uint16_t>(bytes.size()));
  CheckWhole(sent);
  p.TrimToLastTick();
  CheckWhole(p);

  CNetPacket in = original;
  for (int dispatch = 0; dispatch < 6; ++dispatch) {
    const size_t left = in.RecordCount();
    in.Dispatch([](uint32_t type, uint32_t, uint32_t) {
      FUZZ_CHECK(type != PAUSE_GAME && type != RESUME_GAME && type != NET_TICK_PROCESSED && netrecord::Travels(type));
    });
    FUZZ_CHECK(in.RecordCount() <= left);
    CheckWhole(in);
  }
}

// The bytes as messages from the host to a client player: the first byte is the length of
// each message (0: one message of all).
void Receive(uint8_t split, std::span<const uint8_t> bytes) {
  plat::LoopbackNetwork network;
  auto host = network.host();
  auto client = network.join();
  host->createPlayer({}, true);
  CNetPlayer player(client.get());
  size_t posted = 0;
  FUZZ_CHECK(player.Create([&](uint32_t, uint32_t, uint32_t) { ++posted; }, {}, "Fuzz", {}));
  const size_t step = split == 0 ? bytes.size() : split;
  bool whole = true;
  for (size_t at = 0; at < bytes.size(); at += step) {
    const std::span<const uint8_t> part = bytes.subspan(at, std::min(step, bytes.size() - at));
    whole = whole && part.size() % netrecord::kBytes == 0;
    host->send(plat::kServerPlayer, player.playerId(), true, part);
  }
  const bool pumped = player.Pump();
  if (!whole) FUZZ_CHECK(!pumped);
  FUZZ_CHECK(posted <= bytes.size() / netrecord::kBytes);
  CheckWhole(player.incoming());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> all = fuzz::Bytes(data, size);
  if (all.empty()) return 0;
  Operate(all.subspan(1));
  Receive(all[0], all.subspan(1));
  return 0;
}
