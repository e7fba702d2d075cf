// The network session: players of one game exchanging messages, over UDP or inside the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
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

// The ports of a game over UDP: the host's session, and the one every host listens on for the
// local network's query of open games.
constexpr uint16_t kGamePort = 27841;
constexpr uint16_t kQueryPort = 27840;

// One open game as a query finds it.
struct NetGameListing {
  std::string address;  // what joining it takes
  std::string name;
  // Players in the session and the most it takes, the host's server player counted in both.
  uint8_t current = 0;
  uint8_t maximum = 0;
};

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

  // How the host's game is listed to a query: its name and the most players it takes.
  void setListing(const std::string& name, uint8_t maximum);
  // The players in the session now, the server player among them (the host's count).
  virtual uint32_t playerCount() const = 0;
  // The client players this peer knows by name (a joined peer over UDP knows only its own).
  virtual std::vector<std::pair<NetPlayerId, std::string>> playerNames() const { return {}; }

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
  NetLeaveReason leaveReason() const;
  // Messages dropped because their queue was full or they were too long.
  uint64_t droppedMessages() const;
  // The bytes of the messages that reached this peer's players, from one player and in all,
  // for measuring a game's traffic.
  uint64_t bytesReceivedFrom(NetPlayerId from) const;
  uint64_t bytesReceived() const;

 protected:
  explicit NetSession(bool host) : host_(host) {}

  bool isLocal(NetPlayerId player) const;
  void addLocal(NetPlayerId player);
  void removeLocal(NetPlayerId player);
  size_t localCount() const;
  NetGameListing listing() const;
  // A message arrived for a player of this peer.
  void deliver(NetPlayerId from, NetPlayerId to, std::span<const uint8_t> bytes);
  void postSystem(NetSystemMessage message);
  void setLeaveReason(NetLeaveReason reason);
  static bool sizeAllowed(std::span<const uint8_t> bytes) {
    return !bytes.empty() && bytes.size() <= kMaxNetMessageBytes;
  }

 private:
  bool host_;
  // The queues are filled by whoever carries a message here (another peer's thread, in
  // process) and read by this peer's own.
  mutable std::mutex mutex_;
  NetGameListing listing_;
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

// The sessions of one network: UDP on the local network, or in process for tests.
class NetTransport {
 public:
  virtual ~NetTransport() = default;
  // The open games that answer the local network's query and those at the typed addresses,
  // each once.
  virtual std::vector<NetGameListing> findGames(const std::vector<std::string>& addresses) = 0;
  // A game this peer hosts, listed by its name and most players; null when it cannot be opened.
  virtual std::unique_ptr<NetSession> hostGame(const std::string& name, uint8_t maximum) = 0;
  // Joins a listed game by its address; null when its host does not answer.
  virtual std::unique_ptr<NetSession> joinGame(const std::string& address) = 0;
};

// Games over UDP: hosted on the first free port from gamePort on, found by a broadcast on
// queryPort (and a query to each typed address), waiting queryMs for the answers.
std::unique_ptr<NetTransport> makeUdpTransport(uint16_t gamePort = kGamePort, uint16_t queryPort = kQueryPort,
                                               uint32_t queryMs = 400);

}  // namespace plat
