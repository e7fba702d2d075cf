// The network router: takes the single-player router's place and sends commands to the host.
#include "net/NetHandler.h"

#include "net/NetRouterFactory.h"

CNetHandler::CNetHandler(plat::Window* parent) : CMessageRouter(parent) {}

CNetHandler::~CNetHandler() {
  Shutdown();
  if (maker_ != nullptr) maker_->Forget(*this);
}

bool CNetHandler::Init() { return true; }

void CNetHandler::Append(uint32_t type, uint32_t first, uint32_t second) {
  // A record: the type less 0x8000, then both words little-endian.
  outgoing_.push_back(static_cast<uint8_t>(type - 0x8000));
  for (uint32_t word : {first, second})
    for (int i = 0; i < 4; ++i) outgoing_.push_back(static_cast<uint8_t>(word >> (8 * i)));
}

bool CNetHandler::Route(const CVeyraMessage& message) {
  uint32_t type = message.GetMessageType();
  RecordCode(type);
  if (type == NET_CONN_OPEN_REQUEST) {
    // The number of ships of the game when hosting, 0 when joining.
    sessionOpen_ = true;
    host_ = message.secondWord != 0;
    return true;
  }
  Append(type, message.firstWord, message.secondWord);
  return true;
}

void CNetHandler::StartTicking() {}

void CNetHandler::Shutdown() {
  CloseSession();
  outgoing_.clear();
}

bool CNetHandler::CloseSession() {
  sessionOpen_ = false;
  host_ = false;
  return true;
}

bool CNetHandler::BroadcastMissionStart(uint32_t seed, uint32_t missionWord) {
  if (!host_) return false;
  Append(RANDOM_SEED, 0, seed);
  Append(INIT_MISSION, 0, missionWord);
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
