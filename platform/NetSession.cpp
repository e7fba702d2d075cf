// The message queues every session backend fills.
#include "platform/NetSession.h"

namespace plat {

// Keeps one peer's local players, waiting messages and counters behind a single mutex, which each
// NetSession method here holds for its whole body. deliver and postSystem append to the queues,
// while receive and receiveSystem take from the front, so messages come out in arrival order.
// addLocal must come before deliver accepts anything for a player, and removeLocal discards what
// still waits for it. The mutex is not recursive, so these methods must not call one another.
const char* NetLeaveReasonText(NetLeaveReason reason) {
  switch (reason) {
    case NetLeaveReason::None: return "";
    case NetLeaveReason::Left: return "The connection was lost.";
    case NetLeaveReason::HostGone: return "The host has left the game.";
    case NetLeaveReason::BadPacket: return "The host could not read what this game sent.";
    case NetLeaveReason::Flood: return "This game sent more orders than the host accepts.";
    case NetLeaveReason::SequenceAhead: return "This game asked the host for orders it never sent.";
    case NetLeaveReason::Refused: return "The game is full.";
  }
  return "The connection was lost.";
}

void NetSession::setListing(const std::string& name, uint8_t maximum) {
  std::lock_guard lock(mutex_);
  listing_.name = name;
  listing_.maximum = maximum;
}

NetGameListing NetSession::listing() const {
  std::lock_guard lock(mutex_);
  return listing_;
}

NetLeaveReason NetSession::leaveReason() const {
  std::lock_guard lock(mutex_);
  return leaveReason_;
}

uint64_t NetSession::droppedMessages() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

void NetSession::setLeaveReason(NetLeaveReason reason) {
  std::lock_guard lock(mutex_);
  // The first reason wins: after Flood, a later HostGone changes nothing.
  if (leaveReason_ == NetLeaveReason::None) leaveReason_ = reason;
}

bool NetSession::isLocal(NetPlayerId player) const {
  std::lock_guard lock(mutex_);
  return local_.count(player) != 0;
}

void NetSession::addLocal(NetPlayerId player) {
  std::lock_guard lock(mutex_);
  local_.insert(player);
}

size_t NetSession::localCount() const {
  std::lock_guard lock(mutex_);
  return local_.size();
}

NetReceive NetSession::receive(NetPlayerId from, NetPlayerId to, std::vector<uint8_t>& bytes) {
  std::lock_guard lock(mutex_);
  if (local_.count(to) == 0) return NetReceive::Failed;
  // find rather than operator[], so polling a silent sender adds no empty queue to the map.
  auto it = inbox_.find({from, to});
  if (it == inbox_.end() || it->second.empty()) return NetReceive::NoMessages;
  bytes = std::move(it->second.front());
  it->second.pop_front();
  return NetReceive::Message;
}

bool NetSession::receiveSystem(NetSystemMessage& message) {
  std::lock_guard lock(mutex_);
  if (system_.empty()) return false;
  message = std::move(system_.front());
  system_.pop_front();
  return true;
}

void NetSession::removeLocal(NetPlayerId player) {
  std::lock_guard lock(mutex_);
  local_.erase(player);
  for (auto it = inbox_.begin(); it != inbox_.end();) {
    // The key is {from, to}, so only messages to the player go; those it sent to others stay
    // readable.
    if (it->first.second == player) {
      it = inbox_.erase(it);
    } else {
      ++it;
    }
  }
}

uint64_t NetSession::bytesReceivedFrom(NetPlayerId from) const {
  std::lock_guard lock(mutex_);
  const auto found = receivedFrom_.find(from);
  return found != receivedFrom_.end() ? found->second : 0;
}

uint64_t NetSession::bytesReceived() const {
  std::lock_guard lock(mutex_);
  return bytesReceived_;
}

void NetSession::deliver(NetPlayerId from, NetPlayerId to, std::span<const uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  // A message for a player not held here vanishes without counting as dropped.
  if (local_.count(to) == 0) return;
  std::deque<std::vector<uint8_t>>& queue = inbox_[{from, to}];
  // With 4096 messages waiting for this pair, the next one is counted and discarded; other pairs
  // are unaffected.
  if (!sizeAllowed(bytes) || queue.size() >= kMaxWaitingNetMessages) {
    ++dropped_;
    return;
  }
  queue.emplace_back(bytes.begin(), bytes.end());
  // Bytes count on arrival, whether or not the message is ever read.
  receivedFrom_[from] += bytes.size();
  bytesReceived_ += bytes.size();
}

void NetSession::postSystem(NetSystemMessage message) {
  std::lock_guard lock(mutex_);
  if (system_.size() >= kMaxWaitingNetMessages) {
    ++dropped_;
    return;
  }
  system_.push_back(std::move(message));
}

}  // namespace plat
