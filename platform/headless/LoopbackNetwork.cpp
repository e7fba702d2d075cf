// The in-process network for tests.
#include "platform/headless/LoopbackNetwork.h"

#include <algorithm>

namespace plat {

// Sessions and their network share one set of state: players_ says which session owns each id, and
// a session checks its caller under the network's lock before it asks the network to act. A
// message goes through send() and carry(), then either straight into the receiving session or into
// inFlight_ until advance() finds it due. Network and sessions point at each other with plain
// pointers, so whichever is destroyed first takes itself out of the other. The transport at the
// end passes its calls on to the network.
class LoopbackSession final : public NetSession {
 public:
  LoopbackSession(LoopbackNetwork& network, bool host) : NetSession(host), network_(&network) {}
  ~LoopbackSession() override {
    std::lock_guard lock(mutex());
    if (network_ != nullptr) network_->forgetSession(*this);
  }

  // The count takes in the server player: a host with its server player and two clients sees 3. A
  // joined peer gets 0.
  uint32_t playerCount() const override {
    std::lock_guard lock(mutex());
    return network_ != nullptr && isHost() ? static_cast<uint32_t>(network_->players_.size()) : 0;
  }

  // Returns 0 when refused. Only the host may make the server player, and only one at a time; a
  // host may hold several client players.
  NetPlayerId createPlayer(const std::string& name, bool server) override {
    std::lock_guard lock(mutex());
    if (network_ == nullptr || linkDown_ || (server && (!isHost() || isLocal(kServerPlayer)))) return 0;
    // A joined peer holds one client player, as over UDP.
    if (!isHost() && clientPlayer_ != 0) return 0;
    NetPlayerId id = network_->newPlayer(*this, server);
    if (id == 0) return 0;
    // The server player gets no name, which keeps it out of playerNames().
    if (!server) network_->names_[id] = name;
    addLocal(id);
    if (!isHost()) clientPlayer_ = id;
    if (!server && network_->host_ != nullptr) network_->host_->post({NetSystemMessage::Kind::PlayerJoined, id, name});
    return id;
  }
  void destroyPlayer(NetPlayerId player) override {
    std::lock_guard lock(mutex());
    if (!isLocal(player)) return;
    removeLocal(player);
    // Clearing this lets a joined peer create another player later.
    if (player == clientPlayer_) clientPlayer_ = 0;
    if (network_ != nullptr) network_->forgetPlayer(player, true);
  }
  // True means the network took the message, not that it arrived: one dropped by the faults also
  // returns true.
  bool send(NetPlayerId from, NetPlayerId to, bool guaranteed, std::span<const uint8_t> bytes) override {
    std::lock_guard lock(mutex());
    if (network_ == nullptr || linkDown_ || !isLocal(from) || !sizeAllowed(bytes)) return false;
    return network_->carry(from, to, guaranteed, bytes);
  }
  std::vector<std::pair<NetPlayerId, std::string>> playerNames() const override {
    std::lock_guard lock(mutex());
    std::vector<std::pair<NetPlayerId, std::string>> names;
    if (network_ == nullptr) return names;
    // Walks players_ and not names_, because names_ keeps the entries of players who have left.
    for (const auto& [id, owner] : network_->players_)
      if (auto it = network_->names_.find(id); it != network_->names_.end()) names.emplace_back(id, it->second);
    return names;
  }
  void disconnect(NetPlayerId player, NetLeaveReason reason) override {
    std::lock_guard lock(mutex());
    if (network_ == nullptr || !isHost()) return;
    auto it = network_->players_.find(player);
    // The host's own players are passed over: severing the host's session would cut off every
    // joined peer.
    if (it == network_->players_.end() || it->second == this) return;
    network_->sever(*it->second, reason);
  }
  // Nothing to pump: messages are delivered inside send() or advance().
  void service() override {}

 private:
  friend class LoopbackNetwork;
  // The network's lock; a session cut from its network has nothing left to guard.
  std::recursive_mutex& mutex() const { return network_ != nullptr ? network_->mutex_ : orphan_; }
  void lose(NetLeaveReason reason) {
    linkDown_ = true;
    setLeaveReason(reason);
  }
  void drop(NetPlayerId player) { removeLocal(player); }
  void post(NetSystemMessage message) { postSystem(std::move(message)); }
  void take(NetPlayerId from, NetPlayerId to, std::span<const uint8_t> bytes) { deliver(from, to, bytes); }

  // Null once the network is destroyed; the methods then return their empty or refusing answers.
  LoopbackNetwork* network_;
  mutable std::recursive_mutex orphan_;
  // Stays set once the link is lost, so the peer needs a new session to come back.
  bool linkDown_ = false;
  NetPlayerId clientPlayer_ = 0;
};

// Sessions still alive lose their pointer here, so their later calls and their destructors do not
// reach into a destroyed network.
LoopbackNetwork::~LoopbackNetwork() {
  std::lock_guard lock(mutex_);
  for (LoopbackSession* session : sessions_) {
    session->lose(session->isHost() ? NetLeaveReason::None : NetLeaveReason::HostGone);
    session->network_ = nullptr;
  }
}

std::unique_ptr<NetSession> LoopbackNetwork::host() {
  std::lock_guard lock(mutex_);
  if (host_ != nullptr) return nullptr;
  auto session = std::make_unique<LoopbackSession>(*this, true);
  // The caller owns the session; host_ is cleared by its destructor through forgetSession(), and
  // then another host may open.
  host_ = session.get();
  sessions_.push_back(host_);
  return session;
}

std::unique_ptr<NetSession> LoopbackNetwork::join() {
  std::lock_guard lock(mutex_);
  if (host_ == nullptr) return nullptr;
  auto session = std::make_unique<LoopbackSession>(*this, false);
  sessions_.push_back(session.get());
  return session;
}

NetPlayerId LoopbackNetwork::newPlayer(LoopbackSession& owner, bool server) {
  if (host_ == nullptr) return 0;
  // Client ids count upwards and are not given out again when a player leaves.
  NetPlayerId id = server ? kServerPlayer : nextPlayer_++;
  players_[id] = &owner;
  return id;
}

void LoopbackNetwork::forgetPlayer(NetPlayerId player, bool tellHost) {
  players_.erase(player);
  // Messages still held back to or from the player go too, so a delayed one sent just before
  // leaving does not arrive.
  std::erase_if(inFlight_, [&](const InFlight& m) { return m.to == player || m.from == player; });
  if (tellHost && player != kServerPlayer && host_ != nullptr)
    host_->post({NetSystemMessage::Kind::PlayerLeft, player, {}});
}

void LoopbackNetwork::sever(LoopbackSession& peer, NetLeaveReason reason) {
  if (&peer == host_) {
    // The host gone, every joined peer is left alone.
    for (LoopbackSession* session : sessions_)
      if (session != host_) sever(*session, NetLeaveReason::HostGone);
    return;
  }
  peer.lose(reason);
  // The ids are gathered first because forgetPlayer() erases from players_, which would invalidate
  // the iterator of the loop above.
  std::vector<NetPlayerId> gone;
  for (const auto& [id, owner] : players_)
    if (owner == &peer) gone.push_back(id);
  for (NetPlayerId id : gone) {
    peer.drop(id);
    forgetPlayer(id, true);
  }
}

// An unknown id does nothing; the id of a host's player cuts off every joined peer.
void LoopbackNetwork::cut(NetPlayerId player) {
  std::lock_guard lock(mutex_);
  auto it = players_.find(player);
  if (it != players_.end()) sever(*it->second, NetLeaveReason::Left);
}

void LoopbackNetwork::forgetSession(LoopbackSession& session) {
  // Must come while host_ is still set: that is how sever() knows to cut the joined peers with
  // HostGone. It leaves the host's own players in place, so the loop below removes them.
  sever(session, NetLeaveReason::Left);
  if (&session == host_) {
    for (auto it = players_.begin(); it != players_.end();) {
      if (it->second == &session) {
        std::erase_if(inFlight_, [&](const InFlight& m) { return m.to == it->first || m.from == it->first; });
        it = players_.erase(it);
      } else {
        ++it;
      }
    }
    host_ = nullptr;
  }
  std::erase(sessions_, &session);
}

bool LoopbackNetwork::chance(uint32_t perMille) {
  // Returns before drawing, so a fault that is switched off uses up no random numbers.
  if (perMille == 0) return false;
  // xorshift64: the faults repeat with the seed, apart from the game's generators.
  random_ ^= random_ << 13;
  // A state of 0 would stay 0 for good; the constructor's seed | 1 rules it out.
  random_ ^= random_ >> 7;
  random_ ^= random_ << 17;
  // With 250, remainders 0 to 249 hit, a quarter of the draws; 1000 hits every time.
  return random_ % 1000 < perMille;
}

bool LoopbackNetwork::carry(NetPlayerId from, NetPlayerId to, bool guaranteed, std::span<const uint8_t> bytes) {
  auto it = players_.find(to);
  if (it == players_.end()) return false;
  // Only the host's players speak to every player; a client's speak to the host's.
  auto sender = players_.find(from);
  if (it->second != host_ && (sender == players_.end() || sender->second != host_)) return false;
  if (guaranteed) {
    // Skips the faults and the delay, so it can overtake unguaranteed messages sent earlier.
    hand(from, to, bytes);
    return true;
  }
  ++unguaranteedSent_;
  if (chance(faults_.dropPerMille)) {
    ++faultDropped_;
    return true;
  }
  int copies = 1;
  if (chance(faults_.duplicatePerMille)) {
    ++faultDuplicated_;
    copies = 2;
  }
  // Each copy draws its own reordering, so the two may arrive in different steps.
  for (int copy = 0; copy < copies; ++copy) {
    uint64_t due = now_ + faults_.delaySteps;
    if (chance(faults_.reorderPerMille)) {
      ++faultReordered_;
      // At step 10 with delaySteps 2 and reorderSteps 3, the message falls due at 12 + 1 + (0 to
      // 2), so 13 to 15. The max keeps a reorderSteps of 0 from dividing by zero.
      due += 1 + random_ % std::max<uint32_t>(faults_.reorderSteps, 1);
    }
    if (due == now_) {
      hand(from, to, bytes);
    } else {
      // The bytes are copied because the sender's span need not outlive the call.
      inFlight_.push_back({due, from, to, {bytes.begin(), bytes.end()}});
    }
  }
  return true;
}

void LoopbackNetwork::hand(NetPlayerId from, NetPlayerId to, std::span<const uint8_t> bytes) {
  auto it = players_.find(to);
  // A receiver no longer in players_ gets nothing, without an error.
  if (it != players_.end()) it->second->take(from, to, bytes);
}

void LoopbackNetwork::advance() {
  std::lock_guard lock(mutex_);
  ++now_;
  // Due messages are moved out before any is handed over, and keep the order in which they were
  // sent.
  std::vector<InFlight> due;
  for (auto it = inFlight_.begin(); it != inFlight_.end();) {
    if (it->due <= now_) {
      due.push_back(std::move(*it));
      it = inFlight_.erase(it);
    } else {
      ++it;
    }
  }
  for (const InFlight& m : due) hand(m.from, m.to, m.bytes);
}

bool LoopbackNetwork::hostedGame(NetGameListing& game) const {
  std::lock_guard lock(mutex_);
  if (host_ == nullptr) return false;
  game = host_->listing();
  game.address = kAddress;
  // Counts the server player as well, and stops at 255 to fit the byte.
  game.current = static_cast<uint8_t>(std::min<size_t>(players_.size(), 255));
  return true;
}

std::vector<NetGameListing> LoopbackTransport::findGames(const std::vector<std::string>& /*addresses*/) {
  NetGameListing game;
  if (!network_.hostedGame(game)) return {};
  return {game};
}

std::unique_ptr<NetSession> LoopbackTransport::hostGame(const std::string& name, uint8_t maximum) {
  std::unique_ptr<NetSession> session = network_.host();
  // Null when another host is already open.
  if (session != nullptr) session->setListing(name, maximum);
  return session;
}

std::unique_ptr<NetSession> LoopbackTransport::joinGame(const std::string& /*address*/) { return network_.join(); }

}  // namespace plat
