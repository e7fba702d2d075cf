// The network record (a game message in 9 bytes) and the packet: a run of records with the
// sequence numbering and the operations the host and the clients do on such runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "base/VeyraMessage.h"

namespace netrecord {
// A record: the type less 0x8000, word 1, word 2, each word little-endian.
constexpr size_t kBytes = 9;
// Records below this id carry a sequence number in word 1's low half: the ship commands and
// the tick; so do the game's own commands (0x30..0x5F).
constexpr uint8_t kFirstUnsequencedId = 0x10;
constexpr uint8_t kFirstOwnCommandId = 0x30;
constexpr uint8_t kLastOwnCommandId = 0x5F;
constexpr bool IsSequenced(uint8_t id) {
  return id < kFirstUnsequencedId || (id >= kFirstOwnCommandId && id <= kLastOwnCommandId);
}
constexpr uint8_t kTickId = NET_TICK - 0x8000;
// The most records one packet may hold as it arrives: far more than a pump sends, few enough
// that a hostile length asks for little memory.
constexpr size_t kMaxRecords = 4096;

struct Record {
  uint8_t id = 0;
  uint32_t first = 0;
  uint32_t second = 0;
  uint32_t type() const { return 0x8000u + id; }
  uint16_t sequence() const { return static_cast<uint16_t>(first); }
  bool sequenced() const { return IsSequenced(id); }
};

// The types that travel as records: the game's messages and its own commands.
constexpr bool Travels(uint32_t type) {
  return (type >= 0x8001 && type <= 0x8025) ||
         (type >= 0x8000u + kFirstOwnCommandId && type <= 0x8000u + kLastOwnCommandId);
}
}  // namespace netrecord

class CNetPacket {
 public:
  CNetPacket() { Clear(); }
  explicit CNetPacket(const CVeyraMessage& message) : CNetPacket() { AppendMessage(message); }

  // The bytes as they arrived from a peer, when they are whole records and not too many of
  // them; otherwise false, and this packet keeps what it held.
  bool Assign(std::span<const uint8_t> bytes);

  // One record; a type that does not travel is ignored.
  void AppendMessage(const CVeyraMessage& message);
  void AppendRecord(uint32_t type, uint32_t first, uint32_t second);
  void AppendPacket(const CNetPacket& other);
  void Clear();
  bool IsEmpty() const { return bytes_.empty(); }
  // The bytes only: the counters stay this packet's.
  void CopyFrom(const CNetPacket& other) { bytes_ = other.bytes_; }

  // Sent guaranteed exactly when the first record is neither a command, a tick, a tick
  // report nor a resend request: those are replaced or asked for again when lost. False for an
  // empty packet.
  bool IsGuaranteed() const;
  // Removes every record of the type, keeping the others in order; the words of the last one
  // removed.
  bool ExtractByType(uint32_t type, uint32_t& first, uint32_t& second);
  // Appends to the destination the latest sequenced record of the number.
  void CopyRecordBySeq(CNetPacket& destination, uint16_t sequence) const;
  // Stamps the records from the sent offset on with this stream's next numbers (the sequenced
  // ones only; 0 is skipped when the counter wraps), appends them to the destination, and moves
  // the offset to the end; whether the destination holds anything.
  bool StampAndAppendTo(CNetPacket& destination, size_t& sentOffset);
  // Keeps the record before the last tick stamped, the tick and what follows; the new length.
  size_t TrimToLastTick();
  // Posts, through post, what is due of the received records in sequence order and removes
  // it; 0, or the sequence number to ask the host for again after five dispatches in a row
  // that left records waiting.
  using PostFunction = std::function<void(uint32_t type, uint32_t first, uint32_t second)>;
  uint16_t Dispatch(const PostFunction& post);

  size_t Length() const { return bytes_.size(); }
  size_t RecordCount() const { return bytes_.size() / netrecord::kBytes; }
  netrecord::Record RecordAt(size_t index) const;
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

  uint8_t waitCount = 0;
  // Sending: the last number stamped; receiving: the next one expected.
  uint16_t sequence = 0;
  // The number of the last tick stamped into this queue.
  uint16_t tickMark = 0;

 private:
  uint16_t SequenceAt(size_t offset) const {
    return static_cast<uint16_t>(bytes_[offset + 1] | bytes_[offset + 2] << 8);
  }
  void RemoveRecordAt(size_t offset) {
    bytes_.erase(bytes_.begin() + static_cast<std::ptrdiff_t>(offset),
                 bytes_.begin() + static_cast<std::ptrdiff_t>(offset + netrecord::kBytes));
  }

  std::vector<uint8_t> bytes_;
};
