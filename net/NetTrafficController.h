// The host's server player: seats the clients, relays what each sends to all, starts the
// mission for all and issues each tick once every client has reported the one before.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "net/NetConnection.h"

// What the controller reads of the host's game.
class NetHostGame {
 public:
  virtual ~NetHostGame() = default;
  virtual uint32_t NumberOfPlayers() const = 0;
  virtual bool SlotInUse(uint32_t slot) const = 0;
  // Nation in the low four bits, ship in the high four.
  virtual uint8_t SlotInfo(uint32_t slot) const = 0;
  // 2: the player is ready.
  virtual int32_t SlotStatus(uint32_t slot) const = 0;
  // The ship the slot's player sails; 0xFFFF for none.
  virtual uint16_t SlotMobile(uint32_t slot) const = 0;
  // The host's own player index, 255 when its slot is not in use.
  virtual uint32_t HostPlayerIndex() const = 0;
  virtual uint32_t TimeLimit() const = 0;
  virtual uint32_t RemovalRules() const = 0;
  virtual uint32_t Map() const = 0;
  virtual uint32_t MissionStartByte() const = 0;
  virtual uint32_t MissionTick() const = 0;
};

// Why records of a client were dropped, counted per reason.
enum class NetDrop : uint8_t { Type, NotOwnShip, Words, State, Count };

class CNetTrafficController final : public CNetConnection {
 public:
  static constexpr size_t kSlots = 6;
  // The most records a client may send in one tick (two pumps); past it the client is sent
  // away. A captain at the helm sends a few.
  static constexpr size_t kMaxRecordsPerTick = 256;
  // A resend request this far past the last number sent sends the client away; one nearer is
  // dropped.
  static constexpr uint16_t kResendAheadLimit = 256;
  // Tick steps (two pumps each) a client's report may be overdue before its tick is sent again.
  static constexpr uint32_t kOverdueTickSteps = 8;

  struct Slot {
    uint32_t crc1 = 0;
    int32_t crc2 = 0;
    bool reported = false;
    bool active = false;
    bool introduced = false;
    plat::NetPlayerId playerId = 0;
    size_t sentOffset = 0;
    uint16_t resend = 0;
    CNetPacket queue;
    size_t recordsThisTick = 0;
    // The ship and nation of the last choice relayed from this slot; 0xFF before any.
    uint8_t info = 0xFF;
  };

  // hostPlayer: the host's own client player, which may also command the computer's ships.
  CNetTrafficController(plat::NetSession* play, const NetHostGame& game, uint8_t maximum)
      : CNetConnection(play), game_(game), maximum_(maximum) {}

  bool Create();
  void SetHostPlayer(plat::NetPlayerId player) { hostPlayer_ = player; }
  bool Pump() override;
  bool BroadcastStart(uint32_t seed);
  void GenerateTick();

  const Slot& slot(size_t i) const { return slots_[i]; }
  uint32_t players() const { return players_; }
  bool started() const { return started_; }
  uint32_t nextTick() const { return nextTick_; }
  uint64_t dropped(NetDrop why) const { return dropped_[static_cast<size_t>(why)]; }
  // The debugger text of the last failed check, empty while all agree.
  const std::string& outOfSyncText() const { return outOfSync_; }

 private:
  bool ProcessSystemMessages();
  bool ProcessSlots();
  bool SendAll();
  void RemovePlayer(plat::NetPlayerId id, bool flag);
  void StartGameTicking();
  void ResendOverdueTicks();
  void Introduce(size_t i);
  // Checks what a client sent before it is relayed: false when the client is sent away.
  bool Validate(size_t i, CNetPacket& received);
  bool Allowed(size_t i, netrecord::Record& record);
  void SendAway(size_t i, plat::NetLeaveReason reason);
  void Drop(NetDrop why) { ++dropped_[static_cast<size_t>(why)]; }

  const NetHostGame& game_;
  bool created_ = false;
  bool started_ = false;
  std::array<Slot, kSlots> slots_{};
  bool dumpSent_ = false;
  uint32_t players_ = 0;
  uint8_t maximum_;
  uint32_t nextTick_ = 0;
  plat::NetPlayerId hostPlayer_ = 0;
  uint32_t pumps_ = 0;
  uint32_t overdueSteps_ = 0;
  std::array<uint64_t, static_cast<size_t>(NetDrop::Count)> dropped_{};
  std::string outOfSync_;
};
