// The session over UDP through ENet: the host listens, each joining peer holds one link to it.
#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "platform/NetSession.h"

namespace plat {
namespace {

// Channel 0 carries the session's own requests, always reliable; channel 1 the players'
// messages, each after its sender's and receiver's ids.
constexpr enet_uint8 kControlChannel = 0;
constexpr enet_uint8 kDataChannel = 1;
constexpr size_t kChannels = 2;
constexpr size_t kDataHeader = 8;
enum ControlKind : uint8_t { kCreatePlayer = 1, kWelcome = 2, kDestroyPlayer = 3 };
// A player's name as it travels, at most.
constexpr size_t kMaxNameBytes = 64;

void putWord(std::vector<uint8_t>& out, uint32_t word) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(word >> (8 * i)));
}
uint32_t getWord(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}

bool initialiseEnet() {
  static const bool ok = [] {
    if (enet_initialize() != 0) return false;
    std::atexit(enet_deinitialize);
    return true;
  }();
  return ok;
}

class EnetSession final : public NetSession {
 public:
  EnetSession(bool host, ENetHost* enet, ENetPeer* link) : NetSession(host), enet_(enet), link_(link) {}
  ~EnetSession() override {
    if (link_ != nullptr) {
      enet_peer_disconnect_now(link_, static_cast<uint32_t>(NetLeaveReason::Left));
    }
    for (auto& [peer, id] : byPeer_) enet_peer_disconnect_now(peer, static_cast<uint32_t>(NetLeaveReason::HostGone));
    enet_host_flush(enet_);
    enet_host_destroy(enet_);
  }

  NetPlayerId createPlayer(const std::string& name, bool server) override {
    if (isHost()) {
      if (server && isLocal(kServerPlayer)) return 0;
      NetPlayerId id = server ? kServerPlayer : nextPlayer_++;
      addLocal(id);
      if (!server) postSystem({NetSystemMessage::Kind::PlayerJoined, id, name});
      return id;
    }
    if (server || link_ == nullptr || ownPlayer_ != 0) return 0;
    std::vector<uint8_t> request{kCreatePlayer};
    request.insert(request.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(std::min(name.size(), kMaxNameBytes)));
    if (!sendOn(link_, kControlChannel, true, request)) return 0;
    // The host's answer is awaited here, as a player's creation is, for a few seconds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (ownPlayer_ == 0 && link_ != nullptr && std::chrono::steady_clock::now() < until) pump(10);
    return ownPlayer_;
  }

  void destroyPlayer(NetPlayerId player) override {
    if (!isLocal(player)) return;
    removeLocal(player);
    if (isHost()) {
      if (player != kServerPlayer) postSystem({NetSystemMessage::Kind::PlayerLeft, player, {}});
      return;
    }
    std::vector<uint8_t> request{kDestroyPlayer};
    putWord(request, player);
    if (link_ != nullptr) sendOn(link_, kControlChannel, true, request);
    ownPlayer_ = 0;
  }

  bool send(NetPlayerId from, NetPlayerId to, bool guaranteed, std::span<const uint8_t> bytes) override {
    if (!isLocal(from) || !sizeAllowed(bytes)) return false;
    if (isLocal(to)) {
      deliver(from, to, bytes);
      return true;
    }
    ENetPeer* peer = nullptr;
    if (isHost()) {
      auto it = byPlayer_.find(to);
      if (it == byPlayer_.end()) return false;
      peer = it->second;
    } else {
      if (link_ == nullptr) return false;
      peer = link_;
    }
    std::vector<uint8_t> message;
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
    enet_peer_disconnect_later(peer, static_cast<uint32_t>(reason));
    leaving_.insert(peer);
    forgetPeer(peer);
  }

  void service() override { pump(0); }

 private:
  static bool sendOn(ENetPeer* peer, enet_uint8 channel, bool reliable, std::span<const uint8_t> bytes) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (packet == nullptr) return false;
    if (enet_peer_send(peer, channel, packet) != 0) {
      enet_packet_destroy(packet);
      return false;
    }
    return true;
  }

  void pump(enet_uint32 waitMs) {
    ENetEvent event;
    while (enet_host_service(enet_, &event, waitMs) > 0) {
      waitMs = 0;
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: break;  // a player is made on request, not on connection
        case ENET_EVENT_TYPE_DISCONNECT:
          if (isHost()) {
            leaving_.erase(event.peer);
            forgetPeer(event.peer);
          } else if (event.peer == link_) {
            link_ = nullptr;
            if (ownPlayer_ != 0) removeLocal(ownPlayer_);
            ownPlayer_ = 0;
            const uint32_t reason = event.data;
            setLeaveReason(reason == 0 || reason > static_cast<uint32_t>(NetLeaveReason::Refused)
                               ? NetLeaveReason::HostGone
                               : static_cast<NetLeaveReason>(reason));
          }
          break;
        case ENET_EVENT_TYPE_RECEIVE:
          take(event.peer, event.channelID, std::span<const uint8_t>(event.packet->data, event.packet->dataLength));
          enet_packet_destroy(event.packet);
          break;
        case ENET_EVENT_TYPE_NONE: break;
      }
    }
    enet_host_flush(enet_);
  }

  // Whatever a peer sends is checked before it is believed: its kind, its length, and on the
  // host that the sender is the peer's own player.
  void take(ENetPeer* peer, enet_uint8 channel, std::span<const uint8_t> bytes) {
    // A peer sent away is heard no more, though its link lingers until it has gone.
    if (leaving_.count(peer) != 0) return;
    if (channel == kDataChannel) {
      if (bytes.size() <= kDataHeader) return;
      const NetPlayerId from = getWord(bytes.data());
      const NetPlayerId to = getWord(bytes.data() + 4);
      if (isHost()) {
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
      if (byPeer_.count(peer) != 0) return;
      if (byPeer_.size() >= kMaxNetClientPlayers) {
        enet_peer_disconnect_later(peer, static_cast<uint32_t>(NetLeaveReason::Refused));
        leaving_.insert(peer);
        return;
      }
      const NetPlayerId id = nextPlayer_++;
      byPeer_[peer] = id;
      byPlayer_[id] = peer;
      std::vector<uint8_t> welcome{kWelcome};
      putWord(welcome, id);
      sendOn(peer, kControlChannel, true, welcome);
      const size_t nameBytes = std::min(bytes.size() - 1, kMaxNameBytes);
      postSystem({NetSystemMessage::Kind::PlayerJoined, id, std::string(bytes.begin() + 1, bytes.begin() + 1 + static_cast<std::ptrdiff_t>(nameBytes))});
    } else if (isHost() && bytes[0] == kDestroyPlayer) {
      forgetPeer(peer);
    } else if (!isHost() && bytes[0] == kWelcome && bytes.size() == 5 && peer == link_ && ownPlayer_ == 0) {
      ownPlayer_ = getWord(bytes.data() + 1);
      addLocal(ownPlayer_);
    }
  }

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
  NetPlayerId ownPlayer_ = 0;
  NetPlayerId nextPlayer_ = kFirstClientPlayer;
  std::map<ENetPeer*, NetPlayerId> byPeer_;
  std::map<NetPlayerId, ENetPeer*> byPlayer_;
  std::set<ENetPeer*> leaving_;
};

void limit(ENetHost* host) {
  host->maximumPacketSize = kMaxNetMessageBytes + kDataHeader;
  host->maximumWaitingData = 4 * (kMaxNetMessageBytes + kDataHeader);
}

}  // namespace

std::unique_ptr<NetSession> hostUdpSession(uint16_t port) {
  if (!initialiseEnet()) return nullptr;
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = port;
  // One link more than the session holds, so that a refused peer hears why.
  ENetHost* host = enet_host_create(&address, kMaxNetClientPlayers + 1, kChannels, 0, 0);
  if (host == nullptr) return nullptr;
  limit(host);
  return std::make_unique<EnetSession>(true, host, nullptr);
}

std::unique_ptr<NetSession> joinUdpSession(const std::string& hostName, uint16_t port, uint32_t timeoutMs) {
  if (!initialiseEnet()) return nullptr;
  ENetAddress address{};
  if (enet_address_set_host(&address, hostName.c_str()) != 0) return nullptr;
  address.port = port;
  ENetHost* host = enet_host_create(nullptr, 1, kChannels, 0, 0);
  if (host == nullptr) return nullptr;
  limit(host);
  ENetPeer* link = enet_host_connect(host, &address, kChannels, 0);
  ENetEvent event;
  if (link == nullptr || enet_host_service(host, &event, timeoutMs) <= 0 || event.type != ENET_EVENT_TYPE_CONNECT) {
    if (link != nullptr) enet_peer_reset(link);
    enet_host_destroy(host);
    return nullptr;
  }
  return std::make_unique<EnetSession>(false, host, link);
}

}  // namespace plat
