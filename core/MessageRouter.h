// The message router: the one door through which every game message passes.
#pragma once

#include <cstdint>
#include <string>

#include "base/VeyraMessage.h"
#include "platform/Window.h"

// A hidden child window of the main frame. In a single-player game it posts each message to
// the main frame as a window message (number = type, words = parameters); the network handler
// derives from it and sends the message to the host instead.
class CMessageRouter : public plat::Window {
 public:
  static constexpr uint32_t kNoCodeYet = 0x8026;

  // Creates the hidden router window under the main frame.
  explicit CMessageRouter(plat::Window* parent);
  ~CMessageRouter() override;

  virtual bool Init();
  // Records the type as the last user-interface or other code, then posts the message to the
  // parent window; returns whether the post worked. The message is not kept.
  virtual bool Route(const CVeyraMessage& message);
  virtual void StartTicking();
  virtual bool IsNetworkHandler() const { return false; }
  // Whether this peer hosts the game: a single-player game hosts itself. Only the host's peer
  // sends the orders of the computer's captains, which every peer computes alike.
  virtual bool HostsGame() const { return true; }
  // The end of the program: the network handler leaves its session; a plain router has
  // nothing to end.
  virtual void Shutdown() {}
  // Leaves the network game the handler plays; a plain router plays none.
  virtual bool CloseSession() { return false; }
  // The host's start of a network game: RANDOM_SEED with the seed and INIT_MISSION with the
  // word go to every client. False for a plain router, and for a network handler that does not
  // host the game.
  virtual bool BroadcastMissionStart(uint32_t /*seed*/, uint32_t /*missionWord*/) { return false; }
  // The name of a player of a listed network game; false when the router lists no such player,
  // as a plain router lists none.
  virtual bool FindSessionPlayerName(int32_t /*session*/, uint32_t /*playerId*/, std::string& /*name*/) {
    return false;
  }

  // The name-table entry of the last user-interface code (true) or the last other code.
  std::string GetMessageCodeName(bool userInterfaceCode) const;
  // The name-table entry of a type; "Unknown Message" for a type without a name.
  static const char* NameOfType(uint32_t type);
  // Types 0x8001 to 0x8010 count as user-interface codes.
  static bool IsUserInterfaceCode(uint32_t type) { return type > 0x8000 && type < 0x8011; }

  uint32_t lastUserInterfaceCode() const { return lastUserInterfaceCode_; }
  uint32_t lastOtherCode() const { return lastOtherCode_; }

 protected:
  void RecordCode(uint32_t type);

 private:
  uint32_t lastUserInterfaceCode_ = kNoCodeYet;
  uint32_t lastOtherCode_ = kNoCodeYet;
};

// The network dispatcher passes every received word through this before rebuilding a message.
uint32_t FilterMessageWord(uint32_t type, uint32_t word);
