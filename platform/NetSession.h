// The network session: players of one game exchanging messages, over UDP or inside the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace plat {

using NetPlayerId = uint32_t;

// The host's server player, which every client player sends to; the sender of the session's
// own messages (a player joined or left) has no player.
constexpr NetPlayerId kServerPlayer = 1;
// The first id the host gives a client player; ids are never given twice in one session.
constexpr NetPlayerId kFirstClientPlayer = 0x100;

// The most bytes one message may carry. Longer messages are refused when sent and dropped when
// received, so no peer can make another hold an unbounded message.
constexpr size_t kMaxNetMessageBytes = 64 * 1024;
// The most messages that wait unread between two players; later ones are dropped (and counted)
// until the reader catches up.
constexpr size_t kMaxWaitingNetMessages = 4096;
// The most client players one session holds: six captains and one more, whom the host refuses
// with a message of its own.
constexpr size_t kMaxNetClientPlayers = 7;

// Why a client's player left the session, as its own peer learns it.
enum class NetLeaveReason : uint32_t {
  None = 0,
  Left = 1,            // it left, or its peer stopped answering
  HostGone = 2,        // the host closed the session or stopped answering
  BadPacket = 3,       // the host could not read what it sent
  Flood = 4,           // it sent more records in one tick than a player can
  SequenceAhead = 5,   // it asked for records far past those the host has sent
  Refused = 6,         // the session was full
};
// The text a peer shows its player for a reason.
const char* NetLeaveReasonText(NetLeaveReason reason);

// What the session tells the server player.
struct NetSystemMessage {
  enum class Kind : uint8_t { PlayerJoined, PlayerLeft };
  Kind kind = Kind::PlayerJoined;
  NetPlayerId player = 0;
  std::string name;
};

enum class NetReceive : uint8_t { Message, NoMessages, Failed };

// One peer's part of an open session: the players it created here and the messages that reached
// them. Polled, never waited on: Service moves what arrived into the queues; nothing is read
// off the wire anywhere else. Messages between two players arrive whole and, when guaranteed,
// exactly once and in order; others may be lost, doubled or passed by later ones.
class NetSession {
 public:
  virtual ~NetSession() = default;
  NetSession(const NetSession&) = delete;
  NetSession& operator=(const NetSession&) = delete;

  bool isHost() const { return host_; }

  // A player of this peer: the server player (only on the host, id kServerPlayer) or a client
  // player, whose id the host gives. 0 when it cannot be created (no session, the host did not
  // answer, a second server player).
  virtual NetPlayerId createPlayer(const std::string& name, bool server) = 0;
  // The player leaves the session; messages to it are dropped from then on.
  virtual void destroyPlayer(NetPlayerId player) = 0;
  // From a player of this peer to any player. False when the sender is not this peer's, the
  // receiver is unknown or gone, the message is empty or too long, or the link is down.
  virtual bool send(NetPlayerId from, NetPlayerId to, bool guaranteed, std::span<const uint8_t> bytes) = 0;
  // The host sends a client's player away; its peer reads the reason from leaveReason.
  virtual void disconnect(NetPlayerId player, NetLeaveReason reason) = 0;
  virtual void service() = 0;

  // The oldest message waiting from one player to one of this peer's, into bytes.
  NetReceive receive(NetPlayerId from, NetPlayerId to, std::vector<uint8_t>& bytes);
  // The oldest message of the session to the server player (the host's only).
  bool receiveSystem(NetSystemMessage& message);
  // Why this peer's client player was sent away; None while it is in the session.
  NetLeaveReason leaveReason() const { return leaveReason_; }
  // Messages dropped because their queue was full or they were too long.
  uint64_t droppedMessages() const { return dropped_; }
  // The bytes of the messages that reached this peer's players, from one player and in all,
  // for measuring a game's traffic.
  uint64_t bytesReceivedFrom(NetPlayerId from) const {
    const auto found = receivedFrom_.find(from);
    return found != receivedFrom_.end() ? found->second : 0;
  }
  uint64_t bytesReceived() const { return bytesReceived_; }

 protected:
  explicit NetSession(bool host) : host_(host) {}

  bool isLocal(NetPlayerId player) const { return local_.count(player) != 0; }
  void addLocal(NetPlayerId player) { local_.insert(player); }
  void removeLocal(NetPlayerId player);
  // A message arrived for a player of this peer.
  void deliver(NetPlayerId from, NetPlayerId to, std::span<const uint8_t> bytes);
  void postSystem(NetSystemMessage message);
  void setLeaveReason(NetLeaveReason reason) {
    if (leaveReason_ == NetLeaveReason::None) leaveReason_ = reason;
  }
  static bool sizeAllowed(std::span<const uint8_t> bytes) {
    return !bytes.empty() && bytes.size() <= kMaxNetMessageBytes;
  }

 private:
  bool host_;
  std::set<NetPlayerId> local_;
  std::map<std::pair<NetPlayerId, NetPlayerId>, std::deque<std::vector<uint8_t>>> inbox_;
  std::deque<NetSystemMessage> system_;
  NetLeaveReason leaveReason_ = NetLeaveReason::None;
  uint64_t dropped_ = 0;
  std::map<NetPlayerId, uint64_t> receivedFrom_;
  uint64_t bytesReceived_ = 0;
};

// The session over UDP (ENet). Host: listens on the port of every address; join: the host's
// name or address. Null when the socket cannot be opened or, joining, no host answers in time.
std::unique_ptr<NetSession> hostUdpSession(uint16_t port);
std::unique_ptr<NetSession> joinUdpSession(const std::string& host, uint16_t port, uint32_t timeoutMs);

}  // namespace plat
