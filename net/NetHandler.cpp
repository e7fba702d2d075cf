// The network router: takes the single-player router's place and sends commands to the host.
#include "net/NetHandler.h"

#include "net/NetRouterFactory.h"

CNetHandler::CNetHandler(plat::Window* parent) : CMessageRouter(parent) {}

CNetHandler::~CNetHandler() {
  Shutdown();
  if (maker_ != nullptr) maker_->Forget(*this);
}

bool CNetHandler::Init() { return true; }

bool CNetHandler::Route(const CVeyraMessage& message) {
  uint32_t type = message.GetMessageType();
  RecordCode(type);
  if (type == NET_CONN_OPEN_REQUEST) {
    // The number of ships of the game when hosting, 0 when joining.
    sessionOpen_ = true;
    host_ = message.secondWord != 0;
    return true;
  }
  outgoing_.AppendMessage(message);
  return true;
}

void CNetHandler::StartTicking() {}

void CNetHandler::Shutdown() {
  CloseSession();
  outgoing_.Clear();
}

bool CNetHandler::CloseSession() {
  sessionOpen_ = false;
  host_ = false;
  return true;
}

bool CNetHandler::BroadcastMissionStart(uint32_t seed, uint32_t missionWord) {
  if (!host_) return false;
  outgoing_.AppendRecord(RANDOM_SEED, 0, seed);
  outgoing_.AppendRecord(INIT_MISSION, 0, missionWord);
  return true;
}

const std::vector<CNetHandler::CPlayerNode>* CNetHandler::EnumPlayers(int /*sessionIndex*/) { return nullptr; }

bool CNetHandler::FindSessionPlayerName(int32_t session, uint32_t playerId, std::string& name) {
  const std::vector<CPlayerNode>* players = EnumPlayers(session);
  if (players == nullptr) return false;
  for (auto it = players->rbegin(); it != players->rend(); ++it) {
    if (it->playerId != playerId) continue;
    name = it->name;
    return true;
  }
  return false;
}
