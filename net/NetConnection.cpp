// One player of this peer in the network session, and the client player.
#include "net/NetConnection.h"

CNetConnection::~CNetConnection() {
  if (created_) play_->destroyPlayer(playerId_);
}

bool CNetConnection::Create(const std::string& name, bool server) {
  if (play_ == nullptr || created_) return false;
  playerId_ = play_->createPlayer(name, server);
  if (playerId_ == 0) return false;
  created_ = true;
  return true;
}

bool CNetConnection::Send(plat::NetPlayerId to, const CNetPacket& packet) {
  return created_ && play_->send(playerId_, to, packet.IsGuaranteed(), packet.Bytes());
}

NetReceiveStatus CNetConnection::ReceiveAll(plat::NetPlayerId from, bool& got, CNetPacket& packet) {
  got = false;
  if (!created_) return NetReceiveStatus::Failed;
  play_->service();
  CNetPacket message;
  for (;;) {
    switch (play_->receive(from, playerId_, buffer_)) {
      case plat::NetReceive::NoMessages: return NetReceiveStatus::Ok;
      case plat::NetReceive::Failed: return NetReceiveStatus::Failed;
      case plat::NetReceive::Message: break;
    }
    // Mended: what arrives is checked before it is used: whole records, and no more waiting
    // in one packet than a packet may hold.
    if (!message.Assign(buffer_) || packet.RecordCount() + message.RecordCount() > netrecord::kMaxRecords)
      return NetReceiveStatus::BadPacket;
    packet.AppendPacket(message);
    got = got || !message.IsEmpty();
  }
}

CNetPlayer::~CNetPlayer() {
  connected_ = false;
  post_ = nullptr;
}

bool CNetPlayer::Create(Post post, LocalSlot localSlot, const std::string& shortName, const std::string& longName) {
  // The session keeps one name a player: the long one when there is one.
  if (!CNetConnection::Create(longName.empty() ? shortName : longName, false)) return false;
  post_ = std::move(post);
  localSlot_ = std::move(localSlot);
  connected_ = true;
  return true;
}

void CNetPlayer::QueueMessage(const CVeyraMessage& message) {
  if (message.GetMessageType() == NET_TICK_PROCESSED) {
    reported_ = true;
    lastReport_ = message.Words();
  }
  outgoing_.AppendMessage(message);
}

bool CNetPlayer::Pump() {
  if (!connected_) return false;
  // Mended: a tick report lost on the way held the game for good, as the host issues the next
  // tick only when every report is in; while no tick comes the last one goes again, which the
  // host drops when it had it.
  if (reported_ && ++pumpsWithoutTick_ >= kReportRepeatPumps) {
    pumpsWithoutTick_ = 0;
    outgoing_.AppendRecord(NET_TICK_PROCESSED, lastReport_.first, lastReport_.second);
  }
  if (!outgoing_.IsEmpty()) {
    if (!Send(plat::kServerPlayer, outgoing_)) return false;
    outgoing_.Clear();
  }
  bool got = false;
  if (ReceiveAll(plat::kServerPlayer, got, incoming_) != NetReceiveStatus::Ok) return false;
  if (incoming_.IsEmpty()) return true;
  const uint16_t missing = incoming_.Dispatch([this](uint32_t type, uint32_t first, uint32_t second) {
    if (type == NET_TICK) pumpsWithoutTick_ = 0;
    post_(type, first, second);
  });
  if (missing != 0) {
    const uint32_t slot = localSlot_ ? localSlot_() : 255;
    outgoing_.AppendMessage(CVM_NetResendMessageRequest(MessageWords{slot << 16, missing}));
  }
  return true;
}
