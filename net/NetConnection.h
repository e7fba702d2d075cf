// One player of this peer in the open network session, and the client player every peer runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/NetPacket.h"
#include "platform/NetSession.h"

enum class NetReceiveStatus : uint8_t {
  Ok,
  Failed,
  // A message was not whole records, or more waited than a packet may hold: what arrived from
  // that sender is not believed.
  BadPacket,
};

class CNetConnection {
 public:
  // The session is borrowed; it outlives the connection.
  explicit CNetConnection(plat::NetSession* play) : play_(play) {}
  virtual ~CNetConnection();
  CNetConnection(const CNetConnection&) = delete;
  CNetConnection& operator=(const CNetConnection&) = delete;

  // Creates the session's player: the server player (server) or a client player.
  bool Create(const std::string& name, bool server);
  virtual bool Pump() = 0;

  // Guaranteed or not by the packet's first record.
  bool Send(plat::NetPlayerId to, const CNetPacket& packet);
  // Everything waiting from one sender, in arrival order, appended to the packet; got tells
  // whether anything came.
  NetReceiveStatus ReceiveAll(plat::NetPlayerId from, bool& got, CNetPacket& packet);

  plat::NetPlayerId playerId() const { return playerId_; }
  bool created() const { return created_; }

 protected:
  plat::NetSession* play_;

 private:
  plat::NetPlayerId playerId_ = 0;
  bool created_ = false;
  std::vector<uint8_t> buffer_;
};

// The local client: collects the game's records, sends them to the host's server player at each
// pump, and posts what the host relays to the game in sequence order.
class CNetPlayer final : public CNetConnection {
 public:
  // Posts one received record to the game as the window message it stands for.
  using Post = std::function<void(uint32_t type, uint32_t first, uint32_t second)>;
  // The game's local player index, or 255 when that slot of the player table is not in use.
  using LocalSlot = std::function<uint32_t()>;

  explicit CNetPlayer(plat::NetSession* play) : CNetConnection(play) {}
  ~CNetPlayer() override;

  // Pumps without a tick after which the last tick report goes again: it travels unguaranteed,
  // and a lost one would hold the host's next tick for good.
  static constexpr uint32_t kReportRepeatPumps = 8;

  bool Create(Post post, LocalSlot localSlot, const std::string& shortName, const std::string& longName);
  void QueueMessage(const CVeyraMessage& message);
  // Sends what is queued, receives the host's records and posts what is due; false when the
  // send or the receive failed or the host sent what is not records, which ends the pumping.
  bool Pump() override;

  bool connected() const { return connected_; }
  const CNetPacket& outgoing() const { return outgoing_; }
  const CNetPacket& incoming() const { return incoming_; }

 private:
  bool connected_ = false;
  Post post_;
  LocalSlot localSlot_;
  CNetPacket outgoing_;
  CNetPacket incoming_;
  // The last tick report queued, and the pumps since a tick was last posted.
  bool reported_ = false;
  MessageWords lastReport_;
  uint32_t pumpsWithoutTick_ = 0;
};
