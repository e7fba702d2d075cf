// The network router: takes the single-player router's place and sends commands to the host.
#include "net/NetHandler.h"

CNetHandler::CNetHandler(plat::Window* parent) : CMessageRouter(parent) {}

CNetHandler::~CNetHandler() { Shutdown(); }

bool CNetHandler::Init() { return true; }

bool CNetHandler::Route(const CVeyraMessage& message) {
  uint32_t type = message.GetMessageType();
  RecordCode(type);
  // A record: the type less 0x8000, then both words little-endian.
  outgoing_.push_back(static_cast<uint8_t>(type - 0x8000));
  for (uint32_t word : {message.firstWord, message.secondWord})
    for (int i = 0; i < 4; ++i) outgoing_.push_back(static_cast<uint8_t>(word >> (8 * i)));
  return true;
}

void CNetHandler::StartTicking() {}

void CNetHandler::Shutdown() { outgoing_.clear(); }

bool CNetHandler::CloseSession() { return true; }

const std::vector<CNetHandler::CPlayerNode>* CNetHandler::EnumPlayers(int /*sessionIndex*/) { return nullptr; }
