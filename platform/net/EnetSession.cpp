// The session over UDP through ENet: the host listens, each joining peer holds one link to it.
#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>

#include "platform/NetSession.h"

namespace plat {
namespace {

// Channel 0 carries the session's own requests, always reliable; channel 1 the players'
// messages, each after its sender's and receiver's ids.
constexpr enet_uint8 kControlChannel = 0;
constexpr enet_uint8 kDataChannel = 1;
constexpr size_t kChannels = 2;
// Two ids of four bytes each, the sender's and then the receiver's.
constexpr size_t kDataHeader = 8;
// The first byte of a control message. A creation is followed by the name's bytes, a welcome and a
// destruction by a four-byte player id. Both ends must agree on these values.
enum ControlKind : uint8_t { kCreatePlayer = 1, kWelcome = 2, kDestroyPlayer = 3 };
// A player's name as it travels, at most.
constexpr size_t kMaxNameBytes = 64;

// The query of open games and a host's answer: the tag, then (answer) the game's port, its
// current and most players, the game's own number (a game heard at two addresses is one) and
// its name.
constexpr uint8_t kQueryTag[] = {'S', 'L', 'T', 'Q', 1};
// Differs from the query's tag in the fourth byte, so neither is taken for the other.
constexpr uint8_t kAnswerTag[] = {'S', 'L', 'T', 'A', 1};
// Eight bytes follow the tag: two of port, one each for the current and most players, four of
// number. With the five of the tag that makes 13, and 77 with the longest name.
constexpr size_t kAnswerHeader = sizeof kAnswerTag + 8;
constexpr size_t kMaxDatagram = kAnswerHeader + kMaxNameBytes;
// Hosts on one machine take the next free port, this many at most.
constexpr uint16_t kGamePortsTried = 10;

// Low byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
void putWord(std::vector<uint8_t>& out, uint32_t word) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(word >> (8 * i)));
}
// Reads what putWord wrote. The caller must have checked that four bytes are there.
uint32_t getWord(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}

// The static runs the start-up once and keeps its result, so each entry point can call this
// freely. A failed start is not tried again.
bool initialiseEnet() {
  static const bool ok = [] {
    if (enet_initialize() != 0) return false;
    std::atexit(enet_deinitialize);
    return true;
  }();
  return ok;
}

// A host passes the known query port; a searcher passes 0 and gets a free port from the system, to
// which the answers come back.
ENetSocket openQuerySocket(uint16_t port) {
  ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (socket == ENET_SOCKET_NULL) return socket;
  // Address reuse must be set before the bind to have an effect. Broadcast must be allowed
  // explicitly, or the system refuses such sends, and non-blocking mode lets receiveDatagram
  // return at once when nothing waits.
  enet_socket_set_option(socket, ENET_SOCKOPT_REUSEADDR, 1);
  enet_socket_set_option(socket, ENET_SOCKOPT_BROADCAST, 1);
  enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = port;
  if (enet_socket_bind(socket, &address) != 0) {
    enet_socket_destroy(socket);
    return ENET_SOCKET_NULL;
  }
  return socket;
}

bool sendDatagram(ENetSocket socket, const ENetAddress& to, std::span<const uint8_t> bytes) {
  ENetBuffer buffer;
  // ENetBuffer has no const form; sending just reads the bytes.
  buffer.data = const_cast<uint8_t*>(bytes.data());
  buffer.dataLength = bytes.size();
  return enet_socket_send(socket, &to, &buffer, 1) == static_cast<int>(bytes.size());
}

// One datagram waiting on the socket, into bytes; false when none waits.
bool receiveDatagram(ENetSocket socket, ENetAddress& from, std::vector<uint8_t>& bytes) {
  // Grown back on each call, since the previous one cut the vector to its datagram's length. That
  // length is what the callers' size checks rely on.
  bytes.resize(kMaxDatagram);
  ENetBuffer buffer;
  buffer.data = bytes.data();
  buffer.dataLength = bytes.size();
  const int got = enet_socket_receive(socket, &from, &buffer, 1);
  if (got <= 0) return false;
  bytes.resize(static_cast<size_t>(got));
  return true;
}

bool startsWith(std::span<const uint8_t> bytes, std::span<const uint8_t> tag) {
  return bytes.size() >= tag.size() && std::equal(tag.begin(), tag.end(), bytes.begin());
}

// Both ends of a session. The host has no link_ and finds its peers through byPeer_ and byPlayer_;
// a joined peer has a link_ and at most one player, ownPlayer_. Network events are handled inside
// pump(), run by service() and by createPlayer's wait. The session owns the ENet host and the
// query socket.
class EnetSession final : public NetSession {
 public:
  EnetSession(bool host, ENetHost* enet, ENetPeer* link) : NetSession(host), enet_(enet), link_(link) {}
  // The notices go out before the host is destroyed, because destroying it drops the links without
  // telling the other side. The peers belong to the ENet host, so nothing may touch them
  // afterwards.
  ~EnetSession() override {
    if (link_ != nullptr) {
      enet_peer_disconnect_now(link_, static_cast<uint32_t>(NetLeaveReason::Left));
    }
    for (auto& [peer, id] : byPeer_) enet_peer_disconnect_now(peer, static_cast<uint32_t>(NetLeaveReason::HostGone));
    enet_host_flush(enet_);
    enet_host_destroy(enet_);
    if (query_ != ENET_SOCKET_NULL) enet_socket_destroy(query_);
  }

  // The host answers the local network's queries on this socket, which it then owns.
  void answerQueriesOn(ENetSocket socket, uint16_t gamePort, uint32_t gameNumber) {
    query_ = socket;
    gamePort_ = gamePort;
    gameNumber_ = gameNumber;
  }

  std::vector<std::pair<NetPlayerId, std::string>> playerNames() const override {
    std::vector<std::pair<NetPlayerId, std::string>> names;
    // names_ keeps the names of players who have left, so those neither local nor linked are
    // passed over.
    for (const auto& [id, name] : names_)
      if (isLocal(id) || byPlayer_.count(id) != 0) names.emplace_back(id, name);
    return names;
  }

  // A joined peer knows of no players but its own, so it reports 0 and not a partial count.
  uint32_t playerCount() const override {
    return isHost() ? static_cast<uint32_t>(localCount() + byPeer_.size()) : 0;
  }

  // On the host the player exists at once. A joined peer has to ask the host for an id and blocks
  // until the answer comes. 0 means that no player was made.
  NetPlayerId createPlayer(const std::string& name, bool server) override {
    if (isHost()) {
      if (server && isLocal(kServerPlayer)) return 0;
      // Local and remote players draw from the same counter, so their ids do not collide.
      NetPlayerId id = server ? kServerPlayer : nextPlayer_++;
      addLocal(id);
      if (!server) names_[id] = name;
      if (!server) postSystem({NetSystemMessage::Kind::PlayerJoined, id, name});
      return id;
    }
    // One player a link, and the server player lives on the host.
    if (server || link_ == nullptr || ownPlayer_ != 0) return 0;
    std::vector<uint8_t> request{kCreatePlayer};
    request.insert(request.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(std::min(name.size(), kMaxNameBytes)));
    if (!sendOn(link_, kControlChannel, true, request)) return 0;
    // The host's answer is awaited here, as a player's creation is, for a few seconds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (ownPlayer_ == 0 && link_ != nullptr && std::chrono::steady_clock::now() < until) pump(10);
    // take() sets ownPlayer_ when the welcome arrives during pump(). It is still 0 if the time ran
    // out or the link was lost.
    if (ownPlayer_ != 0) names_[ownPlayer_] = name;
    return ownPlayer_;
  }

  // Ends a local player. Use disconnect() on the host for a remote one.
  void destroyPlayer(NetPlayerId player) override {
    if (!isLocal(player)) return;
    removeLocal(player);
    if (isHost()) {
      if (player != kServerPlayer) postSystem({NetSystemMessage::Kind::PlayerLeft, player, {}});
      return;
    }
    // The id is sent along, but the host goes by the link the request came on. Being reliable and
    // on the control channel, it arrives before a later creation request.
    std::vector<uint8_t> request{kDestroyPlayer};
    putWord(request, player);
    if (link_ != nullptr) sendOn(link_, kControlChannel, true, request);
    // Cleared even without a link, so that createPlayer may ask again.
    ownPlayer_ = 0;
  }

  bool send(NetPlayerId from, NetPlayerId to, bool guaranteed, std::span<const uint8_t> bytes) override {
    if (!isLocal(from) || !sizeAllowed(bytes)) return false;
    // Two players on this machine talk without the network.
    if (isLocal(to)) {
      deliver(from, to, bytes);
      return true;
    }
    ENetPeer* peer = nullptr;
    // The host picks the receiver's own link. A joined peer has one link, so all it sends goes to
    // the host, whoever the receiver is.
    if (isHost()) {
      auto it = byPlayer_.find(to);
      if (it == byPlayer_.end()) return false;
      peer = it->second;
    } else {
      if (link_ == nullptr) return false;
      peer = link_;
    }
    std::vector<uint8_t> message;
    // A message of 10 bytes travels as 18.
    message.reserve(kDataHeader + bytes.size());
    putWord(message, from);
    putWord(message, to);
    message.insert(message.end(), bytes.begin(), bytes.end());
    return sendOn(peer, kDataChannel, guaranteed, message);
  }

  void disconnect(NetPlayerId player, NetLeaveReason reason) override {
    if (!isHost()) return;
    auto it = byPlayer_.find(player);
    if (it == byPlayer_.end()) return;
    ENetPeer* peer = it->second;
    // The "later" form lets packets already queued for the peer go out before the link closes.
    enet_peer_disconnect_later(peer, static_cast<uint32_t>(reason));
    leaving_.insert(peer);
    // The player leaves now, not when the link has ended. The disconnect event that follows finds
    // the peer forgotten, so PlayerLeft is posted once.
    forgetPeer(peer);
  }

  // Has to be called regularly: between calls nothing is received, and queries go unanswered.
  void service() override {
    pump(0);
    answerQueries();
  }

 private:
  static bool sendOn(ENetPeer* peer, enet_uint8 channel, bool reliable, std::span<const uint8_t> bytes) {
    // ENet copies the bytes, so the caller's buffer may go as soon as this returns.
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (packet == nullptr) return false;
    // Once queued, the packet belongs to ENet; after a refusal it is still ours to destroy. True
    // therefore means queued, not arrived.
    if (enet_peer_send(peer, channel, packet) != 0) {
      enet_packet_destroy(packet);
      return false;
    }
    return true;
  }

  // Handles all events that are waiting. The wait applies until the first event; after it the rest
  // are drained without waiting, so pump(0) does not block.
  void pump(enet_uint32 waitMs) {
    ENetEvent event;
    while (enet_host_service(enet_, &event, waitMs) > 0) {
      waitMs = 0;
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: break;  // a player is made on request, not on connection
        case ENET_EVENT_TYPE_DISCONNECT:
          if (isHost()) {
            // ENet uses its peer slots again. An entry left here would silence the next peer given
            // the same slot.
            leaving_.erase(event.peer);
            forgetPeer(event.peer);
          } else if (event.peer == link_) {
            // Cleared first of all, since the peer can no longer be used; createPlayer's wait and
            // the sends test it for null.
            link_ = nullptr;
            if (ownPlayer_ != 0) removeLocal(ownPlayer_);
            ownPlayer_ = 0;
            const uint32_t reason = event.data;
            // The event's data is the reason the host gave. It is 0 when the link timed out, and a
            // value beyond the known reasons must not be cast to the enum; both count as the host
            // being gone.
            setLeaveReason(reason == 0 || reason > static_cast<uint32_t>(NetLeaveReason::Refused)
                               ? NetLeaveReason::HostGone
                               : static_cast<NetLeaveReason>(reason));
          }
          break;
        case ENET_EVENT_TYPE_RECEIVE:
          // The span points into the packet, so take() must be done with it before the packet is
          // destroyed.
          take(event.peer, event.channelID, std::span<const uint8_t>(event.packet->data, event.packet->dataLength));
          enet_packet_destroy(event.packet);
          break;
        case ENET_EVENT_TYPE_NONE: break;
      }
    }
    // Sends what the handling above queued, such as a welcome, without waiting for the next pump.
    enet_host_flush(enet_);
  }

  void answerQueries() {
    if (query_ == ENET_SOCKET_NULL) return;
    ENetAddress from{};
    std::vector<uint8_t> bytes;
    // A few a pump: a flood of queries costs the host no more.
    for (int n = 0; n < 8 && receiveDatagram(query_, from, bytes); ++n) {
      // Other datagrams get no answer but still count towards the eight.
      if (!startsWith(bytes, kQueryTag)) continue;
      const NetGameListing game = listing();
      std::vector<uint8_t> answer(std::begin(kAnswerTag), std::end(kAnswerTag));
      // The port goes low byte first, 0x1234 as 34 12. It has to be stated because the answer
      // leaves from the query port, not the game's.
      answer.push_back(static_cast<uint8_t>(gamePort_));
      answer.push_back(static_cast<uint8_t>(gamePort_ >> 8));
      // One byte on the wire, so 300 players would be told as 255.
      answer.push_back(static_cast<uint8_t>(std::min<uint32_t>(playerCount(), 255)));
      answer.push_back(game.maximum);
      putWord(answer, gameNumber_);
      // The name has no length field: it is whatever follows the header, to the datagram's end.
      answer.insert(answer.end(), game.name.begin(),
                    game.name.begin() + static_cast<std::ptrdiff_t>(std::min(game.name.size(), kMaxNameBytes)));
      sendDatagram(query_, from, answer);
    }
  }

  // Whatever a peer sends is checked before it is believed: its kind, its length, and on the
  // host that the sender is the peer's own player.
  void take(ENetPeer* peer, enet_uint8 channel, std::span<const uint8_t> bytes) {
    // A peer sent away is heard no more, though its link lingers until it has gone.
    if (leaving_.count(peer) != 0) return;
    if (channel == kDataChannel) {
      // A message with nothing after its two ids is dropped too, so at least 9 bytes are needed.
      if (bytes.size() <= kDataHeader) return;
      const NetPlayerId from = getWord(bytes.data());
      const NetPlayerId to = getWord(bytes.data() + 4);
      if (isHost()) {
        // A peer that has not yet been given a player has no entry and cannot send either.
        auto it = byPeer_.find(peer);
        if (it == byPeer_.end() || it->second != from) return;
      } else if (peer != link_) {
        return;
      }
      deliver(from, to, bytes.subspan(kDataHeader));
      return;
    }
    if (channel != kControlChannel || bytes.empty()) return;
    if (isHost() && bytes[0] == kCreatePlayer) {
      // A repeated request changes nothing: the peer keeps the player it has.
      if (byPeer_.count(peer) != 0) return;
      // A full session still lets the peer connect, and turns it away here so that it learns the
      // reason. In leaving_ it can ask no more while the link closes.
      if (byPeer_.size() >= kMaxNetClientPlayers) {
        enet_peer_disconnect_later(peer, static_cast<uint32_t>(NetLeaveReason::Refused));
        leaving_.insert(peer);
        return;
      }
      const NetPlayerId id = nextPlayer_++;
      // Both maps are filled together, so that messages find the player in either direction.
      byPeer_[peer] = id;
      byPlayer_[id] = peer;
      std::vector<uint8_t> welcome{kWelcome};
      putWord(welcome, id);
      sendOn(peer, kControlChannel, true, welcome);
      // The first byte is the kind, the rest the name. It is cut here again, as the sender's own
      // cut cannot be relied on. A request of one byte makes a player with an empty name.
      const size_t nameBytes = std::min(bytes.size() - 1, kMaxNameBytes);
      std::string name(bytes.begin() + 1, bytes.begin() + 1 + static_cast<std::ptrdiff_t>(nameBytes));
      names_[id] = name;
      postSystem({NetSystemMessage::Kind::PlayerJoined, id, std::move(name)});
    } else if (isHost() && bytes[0] == kDestroyPlayer) {
      // The link stays open, so the peer may ask for a new player later.
      forgetPeer(peer);
    } else if (!isHost() && bytes[0] == kWelcome && bytes.size() == 5 && peer == link_ && ownPlayer_ == 0) {
      // Taken once, from the host's link, and at exactly five bytes: the kind and the id. Setting
      // ownPlayer_ ends the wait in createPlayer.
      ownPlayer_ = getWord(bytes.data() + 1);
      addLocal(ownPlayer_);
    }
  }

  // Called for a destroy request, a disconnect() and the end of a link. Whichever comes first
  // removes the player and posts the notice; the others find no entry and do nothing.
  void forgetPeer(ENetPeer* peer) {
    auto it = byPeer_.find(peer);
    if (it == byPeer_.end()) return;
    const NetPlayerId id = it->second;
    byPlayer_.erase(id);
    byPeer_.erase(it);
    postSystem({NetSystemMessage::Kind::PlayerLeft, id, {}});
  }

  ENetHost* enet_;
  ENetPeer* link_;  // a joined peer's link to the host
  // 0 while this peer has no player, and on the host throughout.
  NetPlayerId ownPlayer_ = 0;
  NetPlayerId nextPlayer_ = kFirstClientPlayer;
  // byPeer_ and byPlayer_ mirror each other and must change together.
  std::map<ENetPeer*, NetPlayerId> byPeer_;
  std::map<NetPlayerId, ENetPeer*> byPlayer_;
  // Peers told to go whose disconnect event has not come yet.
  std::set<ENetPeer*> leaving_;
  std::map<NetPlayerId, std::string> names_;
  ENetSocket query_ = ENET_SOCKET_NULL;
  uint16_t gamePort_ = 0;
  uint32_t gameNumber_ = 0;
};

// Bounds what a remote side can make ENet hold: a packet has room for the largest message and its
// ids, and four such packets may wait. Both ends of a session need it.
void limit(ENetHost* host) {
  host->maximumPacketSize = kMaxNetMessageBytes + kDataHeader;
  host->maximumWaitingData = 4 * (kMaxNetMessageBytes + kDataHeader);
}

// Null when the port cannot be bound, which hostGame takes as a sign to try the next one.
std::unique_ptr<EnetSession> hostEnet(uint16_t port) {
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = port;
  // One link more than the session holds, so that a refused peer hears why.
  ENetHost* host = enet_host_create(&address, kMaxNetClientPlayers + 1, kChannels, 0, 0);
  if (host == nullptr) return nullptr;
  limit(host);
  return std::make_unique<EnetSession>(true, host, nullptr);
}

// Empty when the address cannot be written out; findGames skips such an answer.
std::string addressText(const ENetAddress& address) {
  char ip[64] = {};
  if (enet_address_get_host_ip(&address, ip, sizeof ip) != 0) return {};
  return std::string(ip) + ":" + std::to_string(address.port);
}

// "name" or "name:port"; the port is the fallback when none is given.
bool parseAddress(const std::string& text, uint16_t fallback, ENetAddress& address) {
  std::string host = text;
  uint32_t port = fallback;
  // "box:2350" gives the name "box" and port 2350. "box:" leaves the port at 0 and is refused, as
  // is a text with nothing before the colon.
  if (const size_t colon = text.rfind(':'); colon != std::string::npos) {
    host = text.substr(0, colon);
    port = 0;
    for (size_t i = colon + 1; i < text.size(); ++i) {
      // Testing the port before each further digit keeps it at 65535 or less ahead of the
      // multiplication, so a long row of digits cannot overflow it.
      if (text[i] < '0' || text[i] > '9' || port > 65535) return false;
      port = port * 10 + static_cast<uint32_t>(text[i] - '0');
    }
    if (port == 0 || port > 65535) return false;
  }
  if (host.empty() || enet_address_set_host(&address, host.c_str()) != 0) return false;
  address.port = static_cast<uint16_t>(port);
  return true;
}

// Finds, hosts and joins games. gamePort_ is the first port tried for hosting and the default for
// joining, queryPort_ is where hosts listen for queries, and queryMs_ is how long findGames
// collects answers.
class UdpTransport final : public NetTransport {
 public:
  UdpTransport(uint16_t gamePort, uint16_t queryPort, uint32_t queryMs)
      : gamePort_(gamePort), queryPort_(queryPort), queryMs_(queryMs) {}

  // Sends the query to all targets at once, then gathers answers until the time is up, so the
  // caller is blocked for about queryMs_.
  std::vector<NetGameListing> findGames(const std::vector<std::string>& addresses) override {
    std::vector<NetGameListing> games;
    if (!initialiseEnet()) return games;
    ENetSocket socket = openQuerySocket(0);
    if (socket == ENET_SOCKET_NULL) return games;
    std::vector<ENetAddress> targets;
    ENetAddress everyone{};
    everyone.host = ENET_HOST_BROADCAST;
    everyone.port = queryPort_;
    targets.push_back(everyone);
    // The broadcast may find no route on a machine without a network; its own games answer
    // on the loopback.
    ENetAddress self{};
    if (enet_address_set_host(&self, "127.0.0.1") == 0) {
      self.port = queryPort_;
      targets.push_back(self);
    }
    for (const std::string& typed : addresses) {
      ENetAddress at{};
      // An address that cannot be read is skipped and the others are still asked. One without a
      // port is asked at the query port.
      if (parseAddress(typed, queryPort_, at)) targets.push_back(at);
    }
    for (const ENetAddress& to : targets) sendDatagram(socket, to, kQueryTag);
    // Fixed once, so that a stream of answers cannot stretch the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(queryMs_);
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> numbers;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
      // The wait also returns 0 when its time runs out. The receive then finds nothing, and the
      // check above ends the loop.
      if (enet_socket_wait(socket, &condition, static_cast<enet_uint32>(left.count())) != 0) break;
      ENetAddress from{};
      while (receiveDatagram(socket, from, bytes)) {
        // The length is checked before the fixed places behind the tag are read.
        if (!startsWith(bytes, kAnswerTag) || bytes.size() < kAnswerHeader) continue;
        NetGameListing game;
        ENetAddress at = from;
        // The sender's IP is joined with the port named in the answer, since the datagram itself
        // came from the query port.
        at.port = static_cast<uint16_t>(bytes[sizeof kAnswerTag] | bytes[sizeof kAnswerTag + 1] << 8);
        game.address = addressText(at);
        game.current = bytes[sizeof kAnswerTag + 2];
        game.maximum = bytes[sizeof kAnswerTag + 3];
        const uint32_t number = getWord(bytes.data() + sizeof kAnswerTag + 4);
        game.name.assign(bytes.begin() + static_cast<std::ptrdiff_t>(kAnswerHeader), bytes.end());
        if (game.address.empty() || at.port == 0) continue;
        // A host on this machine may answer both the broadcast and the loopback. The first answer
        // with its number is kept.
        if (std::find(numbers.begin(), numbers.end(), number) != numbers.end()) continue;
        numbers.push_back(number);
        games.push_back(std::move(game));
      }
    }
    enet_socket_destroy(socket);
    return games;
  }

  // With a game port of 5000, the ports 5000 to 5009 are tried in turn, and the first that can be
  // bound is used.
  std::unique_ptr<NetSession> hostGame(const std::string& name, uint8_t maximum) override {
    if (!initialiseEnet()) return nullptr;
    for (uint16_t n = 0; n < kGamePortsTried; ++n) {
      const uint16_t port = static_cast<uint16_t>(gamePort_ + n);
      std::unique_ptr<EnetSession> session = hostEnet(port);
      if (session == nullptr) continue;
      session->setListing(name, maximum);
      // Without the query port the game is still joined by its address.
      ENetSocket query = openQuerySocket(queryPort_);
      // The answers must name the port that was bound, which may be later than gamePort_. The
      // random number marks this one game for findGames.
      if (query != ENET_SOCKET_NULL) session->answerQueriesOn(query, port, std::random_device{}());
      return session;
    }
    return nullptr;
  }

  // The name is looked up here and passed on as a numeric IP. The call blocks for up to three
  // seconds while it connects.
  std::unique_ptr<NetSession> joinGame(const std::string& address) override {
    if (!initialiseEnet()) return nullptr;
    ENetAddress at{};
    if (!parseAddress(address, gamePort_, at)) return nullptr;
    char ip[64] = {};
    if (enet_address_get_host_ip(&at, ip, sizeof ip) != 0) return nullptr;
    return joinUdpSession(ip, at.port, 3000);
  }

 private:
  uint16_t gamePort_;
  uint16_t queryPort_;
  uint32_t queryMs_;
};

}  // namespace

// Tries this one port and answers no queries, so others join by the address.
std::unique_ptr<NetSession> hostUdpSession(uint16_t port) {
  if (!initialiseEnet()) return nullptr;
  return hostEnet(port);
}

std::unique_ptr<NetTransport> makeUdpTransport(uint16_t gamePort, uint16_t queryPort, uint32_t queryMs) {
  return std::make_unique<UdpTransport>(gamePort, queryPort, queryMs);
}

std::unique_ptr<NetSession> joinUdpSession(const std::string& hostName, uint16_t port, uint32_t timeoutMs) {
  if (!initialiseEnet()) return nullptr;
  ENetAddress address{};
  if (enet_address_set_host(&address, hostName.c_str()) != 0) return nullptr;
  address.port = port;
  // No address means a host that accepts no connections, on a port the system picks, with room for
  // the one link.
  ENetHost* host = enet_host_create(nullptr, 1, kChannels, 0, 0);
  if (host == nullptr) return nullptr;
  limit(host);
  ENetPeer* link = enet_host_connect(host, &address, kChannels, 0);
  ENetEvent event;
  // enet_host_connect just starts the handshake; it completes within this call. Anything but a
  // connect as the first event counts as a failure, and the half-made link is dropped before its
  // host is destroyed.
  if (link == nullptr || enet_host_service(host, &event, timeoutMs) <= 0 || event.type != ENET_EVENT_TYPE_CONNECT) {
    if (link != nullptr) enet_peer_reset(link);
    enet_host_destroy(host);
    return nullptr;
  }
  // From here on the session owns the ENet host and with it the link.
  return std::make_unique<EnetSession>(false, host, link);
}

}  // namespace plat
