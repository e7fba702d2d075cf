// The host's server player.
#include "net/NetTrafficController.h"

#include <cstdio>

#include "net/NetCommands.h"

namespace {
constexpr int32_t kReady = 2;
}  // namespace

bool CNetTrafficController::Create() {
  created_ = CNetConnection::Create({}, true);
  return created_;
}

bool CNetTrafficController::Pump() {
  if (!created_) return false;
  // The flood cap counts the records of one tick: two pumps.
  if (pumps_++ % 2 == 0)
    for (Slot& s : slots_) s.recordsThisTick = 0;
  return ProcessSystemMessages() && ProcessSlots() && SendAll();
}

bool CNetTrafficController::ProcessSystemMessages() {
  play_->service();
  plat::NetSystemMessage message;
  while (play_->receiveSystem(message)) {
    if (message.kind == plat::NetSystemMessage::Kind::PlayerLeft) {
      RemovePlayer(message.player, false);
      continue;
    }
    if (players_ >= kSlots) {
      if (!Send(message.player, CNetPacket(CVM_NetConnOpenFailed(MessageWords{0, 1})))) return false;
      continue;
    }
    for (size_t i = 0; i < kSlots; ++i) {
      Slot& s = slots_[i];
      if (s.active) continue;
      ++players_;
      s = Slot{};
      s.active = true;
      s.playerId = message.player;
      const uint32_t opened = static_cast<uint32_t>(i) << 8 | 0xFF | 0x10000;
      if (!Send(message.player, CNetPacket(CVM_NetConnOpened(MessageWords{message.player, opened})))) return false;
      break;
    }
  }
  return true;
}

// Mended: the leave of a player no slot holds (one refused, or one sent away) is ignored; it
// stopped the host's pumping for good.
void CNetTrafficController::RemovePlayer(plat::NetPlayerId id, bool flag) {
  for (size_t i = 0; i < kSlots; ++i) {
    if (!slots_[i].active || slots_[i].playerId != id) continue;
    slots_[i].active = false;
    --players_;
    const uint32_t closed = (static_cast<uint32_t>(i) * 2 + (flag ? 1 : 0)) << 7;
    for (Slot& other : slots_)
      if (other.active) other.queue.AppendRecord(NET_CONN_CLOSED, 0, closed);
    return;
  }
}

void CNetTrafficController::StartGameTicking() {
  for (Slot& s : slots_) {
    if (!s.active || !s.introduced) continue;
    s.queue.AppendRecord(START_GAME_TICKING, 0, 0xFFFFFFFFu);
    s.queue.AppendRecord(NET_TICK, 0, 1);
  }
  started_ = true;
}

void CNetTrafficController::Introduce(size_t i) {
  Slot& s = slots_[i];
  for (size_t j = 0; j < kSlots; ++j) {
    Slot& other = slots_[j];
    if (j == i || !other.active || other.playerId == s.playerId) continue;
    other.queue.AppendRecord(NET_CONN_OPENED, s.playerId, static_cast<uint32_t>(i) << 8 | 0xFF);
    // Mended: a newcomer learnt the others' choices from the host's game alone, which a choice
    // relayed moments before had not reached yet; that player then stayed unchosen on the
    // newcomer's peer for good. The choice relayed last comes first.
    const uint8_t info = other.info != 0xFF ? other.info : game_.SlotInfo(static_cast<uint32_t>(j));
    s.queue.AppendRecord(NET_CONN_OPENED, other.playerId, static_cast<uint32_t>(j) << 8 | info);
  }
  const uint32_t host = game_.SlotInUse(game_.HostPlayerIndex()) ? game_.HostPlayerIndex() : 255;
  const uint32_t setup = ((((game_.NumberOfPlayers() & 0xFF) << 2 | (game_.TimeLimit() & 0xFF)) << 2 |
                           (game_.RemovalRules() & 0xFF))
                          << 8) |
                         (game_.Map() & 0xFF);
  s.queue.AppendRecord(NET_MULTI_SETUP, host << 16, setup);
  s.introduced = true;
}

bool CNetTrafficController::ProcessSlots() {
  if (!started_) {
    const uint32_t n = game_.NumberOfPlayers();
    bool ready = n > 0;
    for (uint32_t i = 0; i < n && ready; ++i) ready = game_.SlotInUse(i) && game_.SlotStatus(i) == kReady;
    if (ready) StartGameTicking();
  }
  for (size_t i = 0; i < kSlots; ++i) {
    if (!slots_[i].active) continue;
    if (!slots_[i].introduced) Introduce(i);
    CNetPacket received;
    bool got = false;
    const NetReceiveStatus status = ReceiveAll(slots_[i].playerId, got, received);
    if (status == NetReceiveStatus::BadPacket) {
      SendAway(i, plat::NetLeaveReason::BadPacket);
      continue;
    }
    if (status != NetReceiveStatus::Ok) return false;
    if (!got || !Validate(i, received)) continue;
    Slot& s = slots_[i];
    uint32_t first = 0, second = 0;
    if (received.ExtractByType(NET_TICK_PROCESSED, first, second) && static_cast<int32_t>(second) > s.crc2) {
      s.reported = true;
      s.crc1 = first;
      s.crc2 = static_cast<int32_t>(second);
    }
    if (received.ExtractByType(NET_RESEND_MESSAGE_REQUEST, first, second)) s.resend = static_cast<uint16_t>(second);
    for (Slot& to : slots_)
      if (to.active) to.queue.AppendPacket(received);
  }
  return true;
}

void CNetTrafficController::SendAway(size_t i, plat::NetLeaveReason reason) {
  // The slot is freed at once, so that nothing more is sent to it; the session's word that the
  // player left then finds no slot.
  const plat::NetPlayerId id = slots_[i].playerId;
  RemovePlayer(id, false);
  play_->disconnect(id, reason);
}

bool CNetTrafficController::Validate(size_t i, CNetPacket& received) {
  Slot& s = slots_[i];
  s.recordsThisTick += received.RecordCount();
  if (s.recordsThisTick > kMaxRecordsPerTick) {
    SendAway(i, plat::NetLeaveReason::Flood);
    return false;
  }
  CNetPacket kept;
  for (size_t r = 0; r < received.RecordCount(); ++r) {
    netrecord::Record record = received.RecordAt(r);
    if (record.id == NET_RESEND_MESSAGE_REQUEST - 0x8000) {
      // How far past the last number this stream stamped the request is, counting the wrap.
      const uint16_t ahead = static_cast<uint16_t>(static_cast<uint16_t>(record.second) - s.queue.sequence);
      if (ahead != 0 && ahead < 0x8000) {
        if (ahead > kResendAheadLimit) {
          SendAway(i, plat::NetLeaveReason::SequenceAhead);
          return false;
        }
        Drop(NetDrop::Words);
        continue;
      }
    }
    if (!Allowed(i, record)) continue;
    kept.AppendRecord(record.type(), record.first, record.second);
  }
  received.CopyFrom(kept);
  return true;
}

bool CNetTrafficController::Allowed(size_t i, netrecord::Record& record) {
  const uint32_t slot = static_cast<uint32_t>(i);
  const uint32_t type = record.type();
  if (const netcommand::Command* command = netcommand::Find(type)) {
    if (!started_) {
      Drop(NetDrop::State);
      return false;
    }
    const uint16_t mobile = MobileIdOf(record.first);
    bool own = mobile == game_.SlotMobile(slot) && mobile != kNoMobile;
    // The host's own peer also sends the computer's captains' orders: any ship no player sails.
    if (!own && slots_[i].playerId == hostPlayer_ && mobile != kNoMobile) {
      own = true;
      for (uint32_t j = 0; j < kSlots; ++j)
        if (j != slot && game_.SlotInUse(j) && game_.SlotMobile(j) == mobile) own = false;
    }
    if (!own) {
      Drop(NetDrop::NotOwnShip);
      return false;
    }
    if (command->wordInRange != nullptr && !command->wordInRange(record.second)) {
      Drop(NetDrop::Words);
      return false;
    }
    // Records carry no number of the client's choosing: the host stamps them.
    record.first &= 0xFFFF0000u;
    return true;
  }
  switch (type) {
    case NET_PLAYER_INFO: {
      if (started_) {
        Drop(NetDrop::State);
        return false;
      }
      words::PlayerInfo f = words::DecodePlayerInfo(record.second);
      f.slot = static_cast<uint8_t>(slot);  // the sender the host knows
      record.second = words::EncodePlayerInfo(f);
      slots_[i].info = f.InfoByte();
      return true;
    }
    case NET_CONNECT_STATUS_UPDATE: {
      words::ConnectStatus f = words::DecodeConnectStatus(record.second);
      f.slot = static_cast<uint8_t>(slot);
      record.second = words::EncodeConnectStatus(f);
      return true;
    }
    case NET_TICK_PROCESSED:
      if (static_cast<int32_t>(record.second) > static_cast<int32_t>(nextTick_ == 0 ? 1 : nextTick_)) {
        Drop(NetDrop::Words);
        return false;
      }
      return true;
    case NET_RESEND_MESSAGE_REQUEST:
      record.first = slot << 16;
      return true;
    case NET_CONN_OPEN_REQUEST:
    case NET_SERVER_WENT_DOWN:
    case PAUSE_GAME:
    case RESUME_GAME: return true;
    default: Drop(NetDrop::Type); return false;
  }
}

bool CNetTrafficController::SendAll() {
  bool ok = true;
  for (Slot& s : slots_) {
    if (!s.active) continue;
    CNetPacket out;
    if (s.resend != 0) {
      s.queue.CopyRecordBySeq(out, s.resend);
      s.resend = 0;
    }
    s.queue.StampAndAppendTo(out, s.sentOffset);
    if (!out.IsEmpty() && !Send(s.playerId, out)) ok = false;
  }
  return ok;
}

// Mended: a lost tick that nothing followed left the client no gap to ask about, and every peer
// waited for its report for ever; a client whose report is overdue is sent its last tick again,
// unchanged (a copy it has is dropped unposted). A lost report the client sends again itself.
void CNetTrafficController::ResendOverdueTicks() {
  if (++overdueSteps_ % kOverdueTickSteps != 0) return;
  for (Slot& s : slots_)
    if (s.active && s.introduced && !s.reported && s.resend == 0) s.resend = s.queue.tickMark;
}

bool CNetTrafficController::BroadcastStart(uint32_t seed) {
  uint32_t count = 0;
  const uint32_t start = (game_.MissionStartByte() << 10) | (game_.NumberOfPlayers() << 5) | game_.Map() | 0x200;
  for (Slot& s : slots_) {
    if (!s.active || !s.introduced) continue;
    ++count;
    s.queue.AppendRecord(RANDOM_SEED, 0, seed);
    s.queue.AppendRecord(INIT_MISSION, 0, start);
    s.crc1 = 0;
    s.crc2 = -1;
  }
  return count + 1 == maximum_;
}

void CNetTrafficController::GenerateTick() {
  const Slot* reference = nullptr;
  bool waiting = false;
  for (const Slot& s : slots_) {
    if (!s.active || !s.introduced) continue;
    waiting = waiting || !s.reported;
    reference = &s;
  }
  if (waiting) {
    ResendOverdueTicks();
    return;
  }
  if (reference == nullptr) return;
  overdueSteps_ = 0;
  const uint32_t crc1 = reference->crc1;
  const int32_t crc2 = reference->crc2;
  nextTick_ = game_.MissionTick() + 1;
  std::array<bool, kSlots> failed{};
  for (size_t i = 0; i < kSlots; ++i) {
    Slot& s = slots_[i];
    if (!s.active || !s.introduced) continue;
    s.reported = false;
    if (s.crc1 != crc1 || s.crc2 != crc2) {
      failed[i] = true;
      char text[256];
      std::snprintf(text, sizeof text,
                    "Out-of-Sync - Player #i = %d, \nulCRCToCheck_1: %u m_apiPlayers[i].ulCRC_1: %u \nulCRCToCheck_2: %u "
                    "m_apiPlayers[i].ulCRC_2: %u\n",
                    static_cast<int>(i), crc1, s.crc1, static_cast<uint32_t>(crc2), static_cast<uint32_t>(s.crc2));
      outOfSync_ = text;
    }
  }
  bool anyFailed = false;
  for (bool f : failed) anyFailed = anyFailed || f;
  const bool dumpNow = anyFailed && !dumpSent_;
  // Every peer writes its report, its second word naming the tick found apart, so that two
  // peers' reports can be compared; the first that differs gets the dump in place of the tick.
  const uint32_t namedTick = static_cast<uint32_t>(crc2);
  bool withheld = false;
  for (size_t i = 0; i < kSlots; ++i) {
    Slot& s = slots_[i];
    if (!s.active || !s.introduced) continue;
    if (dumpNow && failed[i] && !withheld) {
      withheld = true;
      s.queue.AppendRecord(NET_DUMP_STATE, 0, namedTick);
      continue;
    }
    s.sentOffset = s.queue.TrimToLastTick();
    if (dumpNow) s.queue.AppendRecord(NET_DUMP_STATE, 0, namedTick);
    s.queue.AppendRecord(NET_TICK, 0, nextTick_);
  }
  if (dumpNow) dumpSent_ = true;
}
