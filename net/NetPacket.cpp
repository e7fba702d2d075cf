// The network record and the packet.
#include "net/NetPacket.h"

namespace {
uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}
// A network game cannot be paused by message: these are removed unposted.
constexpr uint8_t kPauseId = PAUSE_GAME - 0x8000;
constexpr uint8_t kResumeId = RESUME_GAME - 0x8000;
// Dispatches in a row that leave records waiting before the missing one is asked for again.
constexpr uint8_t kWaitsBeforeResend = 5;

// The records a client posts to its game; a dispatch stops at any other.
bool Posted(uint8_t id) {
  if (id >= 0x03 && id <= 0x0F) return true;
  if (id >= 0x13 && id <= 0x1A) return true;
  if (id == 0x1C || (id >= 0x20 && id <= 0x22)) return true;
  return id >= netrecord::kFirstOwnCommandId && id <= netrecord::kLastOwnCommandId;
}
}  // namespace

bool CNetPacket::Assign(std::span<const uint8_t> bytes) {
  if (bytes.size() % netrecord::kBytes != 0 || bytes.size() > netrecord::kMaxRecords * netrecord::kBytes) return false;
  bytes_.assign(bytes.begin(), bytes.end());
  return true;
}

void CNetPacket::AppendMessage(const CVeyraMessage& message) {
  AppendRecord(message.GetMessageType(), message.firstWord, message.secondWord);
}

void CNetPacket::AppendRecord(uint32_t type, uint32_t first, uint32_t second) {
  if (!netrecord::Travels(type)) return;
  bytes_.push_back(static_cast<uint8_t>(type));
  for (uint32_t word : {first, second})
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(word >> (8 * i)));
}

void CNetPacket::AppendPacket(const CNetPacket& other) {
  bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
}

void CNetPacket::Clear() {
  bytes_.clear();
  bytes_.reserve(2 * netrecord::kBytes);
}

bool CNetPacket::IsGuaranteed() const {
  if (bytes_.empty()) return false;
  const uint8_t id = bytes_[0];
  return !netrecord::IsSequenced(id) && id != netrecord::kFirstUnsequencedId && id != NET_TICK_PROCESSED - 0x8000 &&
         id != NET_RESEND_MESSAGE_REQUEST - 0x8000;
}

netrecord::Record CNetPacket::RecordAt(size_t index) const {
  const size_t at = index * netrecord::kBytes;
  return {bytes_[at], WordAt(bytes_, at + 1), WordAt(bytes_, at + 5)};
}

bool CNetPacket::ExtractByType(uint32_t type, uint32_t& first, uint32_t& second) {
  bool found = false;
  for (size_t at = 0; at + netrecord::kBytes <= bytes_.size();) {
    if (0x8000u + bytes_[at] != type) {
      at += netrecord::kBytes;
      continue;
    }
    first = WordAt(bytes_, at + 1);
    second = WordAt(bytes_, at + 5);
    found = true;
    RemoveRecordAt(at);
  }
  return found;
}

void CNetPacket::CopyRecordBySeq(CNetPacket& destination, uint16_t number) const {
  for (size_t n = RecordCount(); n-- > 0;) {
    const size_t at = n * netrecord::kBytes;
    // Mended: only sequenced records are matched; an unsequenced one whose word happened to
    // carry the number was sent in the missing record's place, and the missing one never came.
    if (!netrecord::IsSequenced(bytes_[at]) || SequenceAt(at) != number) continue;
    destination.bytes_.insert(destination.bytes_.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at),
                              bytes_.begin() + static_cast<std::ptrdiff_t>(at + netrecord::kBytes));
    return;
  }
}

bool CNetPacket::StampAndAppendTo(CNetPacket& destination, size_t& sentOffset) {
  for (size_t at = sentOffset; at + netrecord::kBytes <= bytes_.size(); at += netrecord::kBytes) {
    if (netrecord::IsSequenced(bytes_[at])) {
      if (++sequence == 0) sequence = 1;
      bytes_[at + 1] = static_cast<uint8_t>(sequence);
      bytes_[at + 2] = static_cast<uint8_t>(sequence >> 8);
      if (bytes_[at] == netrecord::kTickId) tickMark = sequence;
    }
    destination.bytes_.insert(destination.bytes_.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at),
                              bytes_.begin() + static_cast<std::ptrdiff_t>(at + netrecord::kBytes));
  }
  sentOffset = bytes_.size();
  return !destination.IsEmpty();
}

size_t CNetPacket::TrimToLastTick() {
  for (size_t n = RecordCount(); n-- > 0;) {
    if (SequenceAt(n * netrecord::kBytes) != tickMark) continue;
    if (n >= 2) {
      bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>((n - 1) * netrecord::kBytes));
    }
    break;
  }
  return bytes_.size();
}

uint16_t CNetPacket::Dispatch(const PostFunction& post) {
  size_t at = 0;
  while (at + netrecord::kBytes <= bytes_.size()) {
    const uint8_t id = bytes_[at];
    const uint16_t number = SequenceAt(at);
    if (number != 0 && netrecord::IsSequenced(id)) {
      if (sequence == 0) sequence = 1;
      if (number != sequence) {
        // Mended: a number already posted (the half circle behind the expected one) is a copy,
        // removed unposted; it waited for ever and had the next number asked for again.
        if (static_cast<uint16_t>(sequence - number) < 0x8000) {
          RemoveRecordAt(at);
          continue;
        }
        at += netrecord::kBytes;
        continue;
      }
      ++sequence;
    }
    if (id != kPauseId && id != kResumeId) {
      if (!Posted(id)) return 0;
      post(0x8000u + id, WordAt(bytes_, at + 1), WordAt(bytes_, at + 5));
    }
    RemoveRecordAt(at);
  }
  if (bytes_.empty()) return 0;
  if (++waitCount < kWaitsBeforeResend) return 0;
  waitCount = 0;
  return sequence;
}
