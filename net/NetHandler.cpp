// The network router: lists, hosts and joins network games and pumps the host's relay and the
// local client.
#include "net/NetHandler.h"

#include "core/Game.h"
#include "core/Mission.h"
#include "net/NetRouterFactory.h"
#include "platform/System.h"
#include "platform/Timers.h"

// What the host's traffic controller reads of the host's game.
class CNetHandler::HostView final : public NetHostGame {
 public:
  // The game is kept by reference and read anew on each call, so the traffic controller sees later
  // changes without being told.
  explicit HostView(const CGame& game) : game_(game) {}
  uint32_t NumberOfPlayers() const override { return game_.session.playerCount; }
  bool SlotInUse(uint32_t slot) const override {
    const PlayerSlot* s = game_.GetPlayerSlot(slot);
    return s != nullptr && s->inUse != 0;
  }
  // A slot without a record reads as 0xFF. Unlike the mobile below, this and the status are read
  // without checking inUse, so a slot that exists but is not in use still gives its stored value.
  uint8_t SlotInfo(uint32_t slot) const override {
    const PlayerSlot* s = game_.GetPlayerSlot(slot);
    return s != nullptr ? s->playerInfo : 0xFF;
  }
  int32_t SlotStatus(uint32_t slot) const override {
    const PlayerSlot* s = game_.GetPlayerSlot(slot);
    return s != nullptr ? s->status : -1;
  }
  uint16_t SlotMobile(uint32_t slot) const override {
    const PlayerSlot* s = game_.GetPlayerSlot(slot);
    return s != nullptr && s->inUse != 0 ? s->mobileId : kNoMobile;
  }
  uint32_t HostPlayerIndex() const override { return game_.LocalPlayerIndex(); }
  uint32_t TimeLimit() const override { return game_.session.timeLimit; }
  uint32_t RemovalRules() const override { return game_.Rules().removalRules; }
  uint32_t Map() const override { return game_.session.mapNumber; }
  uint32_t MissionStartByte() const override { return game_.session.missionStart; }
  // Before a mission exists the tick reads as 0.
  uint32_t MissionTick() const override { return game_.Mission() != nullptr ? game_.Mission()->tickCounter : 0; }

 private:
  const CGame& game_;
};

// The controller borrows the host view by reference; hostView_ is declared before controller_ and
// so is destroyed after it.
CNetHandler::CNetHandler(plat::Window* parent, CGame& game, plat::NetTransport& transport)
    : CMessageRouter(parent), game_(game), transport_(transport), hostView_(std::make_unique<HostView>(game)) {}

CNetHandler::~CNetHandler() {
  // The pending timer's callback holds this, so it is cancelled before the members go.
  Shutdown();
  if (maker_ != nullptr) maker_->Forget(*this);
}

const plat::MessageMap* CNetHandler::messageMap() const {
  static const plat::MessageMapEntry kEntries[] = {
      plat::on<&CNetHandler::OnNeedsServicing>(NETHANDLER_NEEDS_SERVICING),
  };
  static const plat::MessageMap kMap{nullptr, kEntries};
  return &kMap;
}

bool CNetHandler::Init() { return CMessageRouter::Init(); }

bool CNetHandler::Route(const CVeyraMessage& message) {
  RecordCode(message.GetMessageType());
  if (player_ == nullptr) return false;
  player_->QueueMessage(message);
  return true;
}

// Sets the flag alone: the ticks are generated in OnNeedsServicing, and there just on the peer
// that has a controller.
void CNetHandler::StartTicking() { ticking_ = true; }

size_t CNetHandler::EnumSessions(const std::vector<std::string>& addresses) {
  // Clearing the list makes every session index handed out earlier stale; callers must take theirs
  // from the new list.
  sessions_.clear();
  for (const plat::NetGameListing& game : transport_.findGames(addresses)) {
    if (sessions_.size() >= kMaxSessions) break;
    sessions_.push_back({game.current, game.maximum, game.address, game.name});
  }
  return sessions_.size();
}

const std::vector<CNetHandler::CPlayerNode>* CNetHandler::EnumPlayers(int32_t sessionIndex) {
  if (sessionIndex < 0 || static_cast<size_t>(sessionIndex) >= sessions_.size() || session_ == nullptr) return nullptr;
  // The index is range checked, but the names come from the open session. It keeps one name a
  // player, which fills both the short and the long one.
  for (const auto& [id, name] : session_->playerNames()) players_.push_back({0, id, name, name});
  return &players_;
}

bool CNetHandler::FindSessionPlayerName(int32_t session, uint32_t playerId, std::string& name) {
  const std::vector<CPlayerNode>* players = EnumPlayers(session);
  if (players == nullptr) return false;
  // Each EnumPlayers call appends the whole player list again, so the search from the end meets
  // the newest entry of an id first. When none matches, name is left as it was.
  for (auto it = players->rbegin(); it != players->rend(); ++it) {
    if (it->playerId != playerId) continue;
    name = it->longName.empty() ? it->shortName : it->longName;
    return true;
  }
  return false;
}

bool CNetHandler::CreateLocalPlayer(const std::string& shortName, const std::string& longName) {
  player_ = std::make_unique<CNetPlayer>(session_.get());
  plat::Window* target = parent();
  const plat::WindowHandle frame = target != nullptr ? target->handle() : plat::kNoWindow;
  plat::System* sys = &system();
  const CGame* game = &game_;
  auto post = [sys, frame](uint32_t type, uint32_t first, uint32_t second) {
    sys->post({frame, type, FilterMessageWord(type, first), second});
  };
  // The slot is asked for at each use, not fixed here, so a change of the local player index is
  // followed.
  if (!player_->Create(post, [game] { return static_cast<uint32_t>(game->LocalPlayerIndex()); }, shortName, longName))
    return false;
  ArmPump();
  return true;
}

bool CNetHandler::HostSession(const std::string& name, uint8_t captains, const std::string& shortName,
                              const std::string& longName) {
  if (sessionOpen_) return false;
  lostReason_ = plat::NetLeaveReason::None;
  // Four captains, for example, make a session of five places.
  const uint8_t maximum = static_cast<uint8_t>(captains + 1);  // the host's server player takes a place
  session_ = transport_.hostGame(name, maximum);
  sessionOpen_ = session_ != nullptr;
  if (!sessionOpen_) return false;
  // The own game gets an entry with no address, so that EnumPlayers has a valid index for it: with
  // two games listed it is index 2. A full list takes no more.
  if (sessions_.size() < kMaxSessions) sessions_.push_back({0, maximum, {}, name});
  controller_ = std::make_unique<CNetTrafficController>(session_.get(), *hostView_, maximum);
  // From here on a failure returns with sessionOpen_ still set, so CloseSession must run before
  // another game can be hosted or joined.
  if (!controller_->Create()) return false;
  if (!CreateLocalPlayer(shortName, longName)) return false;
  // The client's id exists only once its player has been created, so the controller learns it
  // last.
  controller_->SetHostPlayer(player_->playerId());
  return true;
}

bool CNetHandler::JoinSession(int32_t sessionIndex, const std::string& shortName, const std::string& longName) {
  if (sessionOpen_ || sessionIndex < 0 || static_cast<size_t>(sessionIndex) >= sessions_.size()) return false;
  lostReason_ = plat::NetLeaveReason::None;
  session_ = transport_.joinGame(sessions_[static_cast<size_t>(sessionIndex)].address);
  sessionOpen_ = session_ != nullptr;
  if (!sessionOpen_) return false;
  return CreateLocalPlayer(shortName, longName);
}

bool CNetHandler::CloseSession() {
  CancelPump();
  // Both destroy their players through the session they borrow, so they must go before session_
  // does.
  player_.reset();
  controller_.reset();
  tickToggle_ = false;
  // Mended: ticking outlived its session, so the host of the next game generated ticks before
  // its players had started.
  ticking_ = false;
  if (!sessionOpen_) {
    session_.reset();
    return true;
  }
  sessionOpen_ = false;
  // The reason is copied while the session still exists. None does not overwrite an earlier
  // reason, so closing twice keeps it.
  if (session_->leaveReason() != plat::NetLeaveReason::None) lostReason_ = session_->leaveReason();
  session_.reset();
  return true;
}

void CNetHandler::Shutdown() {
  CancelPump();
  CloseSession();
}

bool CNetHandler::BroadcastMissionStart(uint32_t seed, uint32_t /*missionWord*/) {
  // The controller builds the mission word from the host's game itself.
  return controller_ != nullptr && controller_->BroadcastStart(seed);
}

// The timer fires once and is armed again after the servicing is done, so a slow pump does not
// pile up requests.
void CNetHandler::ArmPump() {
  CancelPump();
  plat::System* sys = &system();
  const plat::WindowHandle self = handle();
  timer_ = sys->timers().setOneShot(kPumpMs, [this, sys, self](uint32_t) {
    // The timer's thread: only the id is cleared and the servicing asked for.
    timer_ = 0;
    sys->post({self, NETHANDLER_NEEDS_SERVICING, 0, 0});
  });
}

void CNetHandler::CancelPump() {
  // The exchange takes the id and leaves 0 in one step, so the timer's thread and this one cannot
  // both act on the same id.
  if (uint32_t pending = timer_.exchange(0)) system().timers().cancel(pending);
}

// A request still queued when the session closes finds neither player nor controller; it then
// pumps nothing and arms nothing.
intptr_t CNetHandler::OnNeedsServicing(uint32_t, uint32_t) {
  bool ok = true;
  if (controller_ != nullptr) {
    ok = controller_->Pump();
    if (ticking_) {
      // Every second pump makes a tick: after ticking starts the first pump just sets the toggle,
      // the second generates, so ticks come about 2 x 16 = 32 ms apart at the soonest.
      if (tickToggle_) controller_->GenerateTick();
      tickToggle_ = !tickToggle_;
    }
  }
  // When the controller's pump failed, the client is not pumped at all.
  if (player_ != nullptr) ok = ok && player_->Pump();
  // A failed pump arms no more: this peer's traffic ends until a new session.
  if (ok && (player_ != nullptr || controller_ != nullptr)) ArmPump();
  // Mended: a peer the host sent away, or whose host went, waited for ever; it goes back to the
  // game list as when the host leaves the lobby, and the list says why.
  if (!ok && session_ != nullptr && session_->leaveReason() != plat::NetLeaveReason::None) {
    if (plat::Window* frame = parent()) frame->post(NET_SERVER_WENT_DOWN, 0, 0);
  }
  return 1;
}
