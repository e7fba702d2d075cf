// Game messages: the type numbers, the message classes and the packing of their two words.
#pragma once

#include <array>
#include <cstdint>

// Type numbers, which are also window message numbers in the application range.
enum GameMessageType : uint32_t {
  CMD_TICK = 0x8001,
  CMD_RENDER = 0x8002,
  REQ_NEW_FURLING = 0x8003,
  REQ_GUNFIRE = 0x8004,
  REQ_NEW_HEADING = 0x8005,
  SET_RUDDER = 0x8006,
  CHANGE_SHOT_TYPE = 0x8007,
  CHANGE_MEN_ON_JOB = 0x8008,
  REPAIR_CREW_EMPHASIS = 0x8009,
  CUT_GRAPPLING_LINE = 0x800A,
  GRAPPLING_LINE_REEL_STATE = 0x800B,
  START_BOARDING = 0x800C,
  SCUTTLE_ENEMY_SHIP = 0x800D,
  ABANDON_SHIP = 0x800E,
  NET_TICK = 0x800F,
  NETHANDLER_NEEDS_SERVICING = 0x8011,
  NETHANDLER_TIMER_SINGLE_TICK = 0x8012,
  NET_CONN_OPEN_REQUEST = 0x8013,
  NET_CONN_OPEN_FAILED = 0x8014,
  NET_CONN_OPENED = 0x8015,
  NET_PLAYER_INFO = 0x8016,
  NET_CONNECT_STATUS_UPDATE = 0x8017,
  NET_CONN_CLOSED = 0x8018,
  NET_DUMP_STATE = 0x8019,
  NET_MULTI_SETUP = 0x801A,
  NET_TICK_PROCESSED = 0x801B,
  NET_SERVER_WENT_DOWN = 0x801C,
  NET_RESEND_MESSAGE_REQUEST = 0x801D,
  START_SINGLE_PLAYER_GAME = 0x801E,
  START_MULTI_PLAYER_GAME = 0x801F,
  RANDOM_SEED = 0x8020,
  INIT_MISSION = 0x8021,
  START_GAME_TICKING = 0x8022,
  PAUSE_GAME = 0x8023,
  RESUME_GAME = 0x8024,
  // The launch's orders, from the resource panel and the trade dialogs. They start past 0x8026,
  // the number the router's last codes start at, which names no message.
  LAUNCH_CARGO = 0x8030,
  LAUNCH_GOLD = 0x8031,
  LAUNCH_TO_PORT = 0x8032,
  LAUNCH_TO_SHIP = 0x8033,
  LAUNCH_MARINES = 0x8034,
  LAUNCH_RECALL = 0x8035,
  // A standing order of the resource panel's officer pages for a ship's crew.
  CREW_ORDER = 0x8036,
  // The cargo dialog's, the ship-yard's, the loot dialog's and the port trade's orders.
  CARGO_THROW_OVERBOARD = 0x8040,
  SHIPYARD_ORDER = 0x8041,
  LOOT_BEGIN = 0x8042,
  LOOT_CRATES = 0x8043,
  LOOT_COMPLETE = 0x8044,
  TRADE_LEFT = 0x8045,
  // The developer's commands: a single-player game's only, refused in a network game by the
  // command that would send one and by its handler alike.
  DEBUG_RELOAD_ALL_GUNS = 0x8058,
  DEBUG_SPAWN = 0x8059,
  DEBUG_ADD_MOBILE_CREW = 0x805A,
  DEBUG_ADD_MOBILE = 0x805B,
  DEBUG_LAND_COLLISION_DAMAGE = 0x805C,
};
// The first and last of the launch's orders.
constexpr uint32_t kFirstLaunchMessage = LAUNCH_CARGO;
constexpr uint32_t kLastLaunchMessage = LAUNCH_RECALL;
// The first and last of the cargo dialog's, the ship-yard's, the loot dialog's and the port
// trade's orders.
constexpr uint32_t kFirstHoldMessage = CARGO_THROW_OVERBOARD;
constexpr uint32_t kLastHoldMessage = TRADE_LEFT;
// The first and last of the developer's commands.
constexpr uint32_t kFirstDebugMessage = DEBUG_RELOAD_ALL_GUNS;
constexpr uint32_t kLastDebugMessage = DEBUG_LAND_COLLISION_DAMAGE;

constexpr uint16_t kNoMobile = 0xFFFF;

// The two words as they travel.
struct MessageWords {
  uint32_t first = 0;
  uint32_t second = 0xFFFFFFFF;
};

// Base of every game message. Built on the sender's stack, handed to the router, never kept.
class CVeyraMessage {
 public:
  // First word 0, second word 0xFFFFFFFF.
  CVeyraMessage() = default;
  // First word = the acting mobile's id in the high 16 bits, second word = the parameter.
  CVeyraMessage(uint16_t mobileId, uint32_t parameter)
      : firstWord(static_cast<uint32_t>(mobileId) << 16), secondWord(parameter) {}
  // Both words as received or rebuilt.
  explicit CVeyraMessage(MessageWords words) : firstWord(words.first), secondWord(words.second) {}
  virtual ~CVeyraMessage() = default;

  virtual uint32_t GetMessageType() const = 0;
  MessageWords Words() const { return {firstWord, secondWord}; }

  uint32_t firstWord = 0;
  uint32_t secondWord = 0xFFFFFFFF;
};

// The acting mobile's id in a first word. In a network game the low 16 bits carry the record's
// sequence number, so they are never data.
constexpr uint16_t MobileIdOf(uint32_t firstWord) { return static_cast<uint16_t>(firstWord >> 16); }

template <uint32_t Type>
class CVeyraMessageOf : public CVeyraMessage {
 public:
  using CVeyraMessage::CVeyraMessage;
  static constexpr uint32_t kType = Type;
  uint32_t GetMessageType() const override { return Type; }
};

class CVM_RequestNewFurling final : public CVeyraMessageOf<REQ_NEW_FURLING> {
 public:
  using CVeyraMessageOf::CVeyraMessageOf;
  // The level's low 8 bits, whatever width the caller holds it in. This hides the inherited
  // (id, parameter) constructor, which would place the whole value.
  CVM_RequestNewFurling(uint16_t mobileId, uint32_t level) : CVeyraMessageOf(mobileId, level & 0xFFu) {}
};
class CVM_RequestGunFire final : public CVeyraMessageOf<REQ_GUNFIRE> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_RequestNewHeading final : public CVeyraMessageOf<REQ_NEW_HEADING> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_SetRudder final : public CVeyraMessageOf<SET_RUDDER> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_ChangeShotType final : public CVeyraMessageOf<CHANGE_SHOT_TYPE> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_ChangeMenOnJob final : public CVeyraMessageOf<CHANGE_MEN_ON_JOB> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_ChangeRepairCrewEmphasis final : public CVeyraMessageOf<REPAIR_CREW_EMPHASIS> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_GrapplingLineCut final : public CVeyraMessageOf<CUT_GRAPPLING_LINE> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_GrapplingLineChangeReelingState final : public CVeyraMessageOf<GRAPPLING_LINE_REEL_STATE> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_StartBoarding final : public CVeyraMessageOf<START_BOARDING> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_ScuttleEnemyShip final : public CVeyraMessageOf<SCUTTLE_ENEMY_SHIP> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_AbandonShip final : public CVeyraMessageOf<ABANDON_SHIP> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_NetTick final : public CVeyraMessageOf<NET_TICK> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_NetConnOpenRequest final : public CVeyraMessageOf<NET_CONN_OPEN_REQUEST> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_NetConnOpenFailed final : public CVeyraMessageOf<NET_CONN_OPEN_FAILED> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_NetConnOpened final : public CVeyraMessageOf<NET_CONN_OPENED> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_NetPlayerInfo final : public CVeyraMessageOf<NET_PLAYER_INFO> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_NetConnectStatusUpdate final : public CVeyraMessageOf<NET_CONNECT_STATUS_UPDATE> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_NetConnClosed final : public CVeyraMessageOf<NET_CONN_CLOSED> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_NetDumpState final : public CVeyraMessageOf<NET_DUMP_STATE> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_NetMultiSetup final : public CVeyraMessageOf<NET_MULTI_SETUP> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_NetTickProcessed final : public CVeyraMessageOf<NET_TICK_PROCESSED> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_NetServerWentDown final : public CVeyraMessageOf<NET_SERVER_WENT_DOWN> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_NetResendMessageRequest final : public CVeyraMessageOf<NET_RESEND_MESSAGE_REQUEST> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_RandomSeed final : public CVeyraMessageOf<RANDOM_SEED> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_InitMission final : public CVeyraMessageOf<INIT_MISSION> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_StartGameTicking final : public CVeyraMessageOf<START_GAME_TICKING> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_PauseGame final : public CVeyraMessageOf<PAUSE_GAME> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_ResumeGame final : public CVeyraMessageOf<RESUME_GAME> { using CVeyraMessageOf::CVeyraMessageOf; };
// The launch's orders: first word id << 16 of the ordering ship; the second word by type:
// LAUNCH_CARGO the words::LaunchCargo layout (a crate kind and count planned for the next trip),
// LAUNCH_GOLD the gold to carry, LAUNCH_TO_PORT and LAUNCH_MARINES a port index of the land (0xFFFF
// in bits 0-15: no target), LAUNCH_TO_SHIP the id of the other ship, LAUNCH_RECALL 0x7FFFFFFF.
class CVM_LaunchCargo final : public CVeyraMessageOf<LAUNCH_CARGO> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_LaunchGold final : public CVeyraMessageOf<LAUNCH_GOLD> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_LaunchToPort final : public CVeyraMessageOf<LAUNCH_TO_PORT> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_LaunchToShip final : public CVeyraMessageOf<LAUNCH_TO_SHIP> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_LaunchMarines final : public CVeyraMessageOf<LAUNCH_MARINES> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_LaunchRecall final : public CVeyraMessageOf<LAUNCH_RECALL> { using CVeyraMessageOf::CVeyraMessageOf; };
// First word id << 16 of the ship; the second word the words::CrewOrder layout.
class CVM_CrewOrder final : public CVeyraMessageOf<CREW_ORDER> { using CVeyraMessageOf::CVeyraMessageOf; };
// CARGO_THROW_OVERBOARD: first word id << 16 of the ship; second word the words::CargoThrow
// layout (the crates of one category's list, by their cells, to go over the side).
class CVM_CargoThrowOverboard final : public CVeyraMessageOf<CARGO_THROW_OVERBOARD> { using CVeyraMessageOf::CVeyraMessageOf; };
// SHIPYARD_ORDER: first word id << 16 of the ship being fitted; second word the
// words::ShipYardOrder layout (the new levels of one page of the yard's rows).
class CVM_ShipYardOrder final : public CVeyraMessageOf<SHIPYARD_ORDER> { using CVeyraMessageOf::CVeyraMessageOf; };
// DEBUG_RELOAD_ALL_GUNS: first word id << 16 of the ship whose guns load at once; second word 0.
class CVM_DebugReloadAllGuns final : public CVeyraMessageOf<DEBUG_RELOAD_ALL_GUNS> { using CVeyraMessageOf::CVeyraMessageOf; };
// DEBUG_SPAWN: first word 0xFFFF << 16; second word the words::Spawn layout.
class CVM_DebugSpawn final : public CVeyraMessageOf<DEBUG_SPAWN> { using CVeyraMessageOf::CVeyraMessageOf; };
// The add-mobile dialog's record, too long for one message, travels as two in a row: first
// DEBUG_ADD_MOBILE_CREW, whose handler keeps the crew's spread, then DEBUG_ADD_MOBILE, whose
// handler makes the mobile; the words::AddMobile layout says where each field goes.
class CVM_DebugAddMobileCrew final : public CVeyraMessageOf<DEBUG_ADD_MOBILE_CREW> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_DebugAddMobile final : public CVeyraMessageOf<DEBUG_ADD_MOBILE> { using CVeyraMessageOf::CVeyraMessageOf; };
// DEBUG_LAND_COLLISION_DAMAGE: first word 0xFFFF << 16; second word 1 to take damage from land
// and ship collisions, 0 not to.
class CVM_DebugLandCollisionDamage final : public CVeyraMessageOf<DEBUG_LAND_COLLISION_DAMAGE> { using CVeyraMessageOf::CVeyraMessageOf; };
// A loot is three steps, every one with first word id << 16 of the looting ship: LOOT_BEGIN
// (second word the looted ship's id) starts the ship's loot afresh, each LOOT_CRATES (the
// words::LootCrates layout) adds crates of a kind to it, and LOOT_COMPLETE (the looted ship's id
// again) carries the whole loot out, with all of the looted ship's gold, or refuses it whole.
class CVM_LootBegin final : public CVeyraMessageOf<LOOT_BEGIN> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_LootCrates final : public CVeyraMessageOf<LOOT_CRATES> { using CVeyraMessageOf::CVeyraMessageOf; };
class CVM_LootComplete final : public CVeyraMessageOf<LOOT_COMPLETE> { using CVeyraMessageOf::CVeyraMessageOf; };
// TRADE_LEFT: first word id << 16 of the trading ship; second word the index in the land of the
// port whose trade screen was left without a deal.
class CVM_TradeLeft final : public CVeyraMessageOf<TRADE_LEFT> { using CVeyraMessageOf::CVeyraMessageOf; };

// --- Word layouts ----------------------------------------------------------------------------
// Every field is decoded with the shift and mask of its layout; a field that indexes a table is
// still the handler's to range-check, since it may come from a peer.

namespace words {

// REQ_GUNFIRE second word.
struct GunFire {
  uint8_t selectionA = 0;   // bits 8-15
  uint8_t selectionB = 0;   // bits 0-7
  uint8_t mode = 0;         // bits 16-17
  bool extraGun1 = false;   // bit 18
  bool extraGun2 = false;   // bit 19
  uint8_t pattern = 0;      // bits 20-21
  uint8_t chaser = 0;       // bits 22-23
  int8_t grappleSide = -1;  // bits 24-25 when bit 26 is set, else -1
  friend bool operator==(const GunFire&, const GunFire&) = default;
};
GunFire DecodeGunFire(uint32_t word);
uint32_t EncodeGunFire(const GunFire& fields);

// REQ_NEW_HEADING second word.
struct Heading {
  uint16_t degrees = 0;  // bits 0-8
  bool toPort = false;   // bit 9: counter-clockwise
  bool extra = false;    // bit 10
  friend bool operator==(const Heading&, const Heading&) = default;
};
Heading DecodeHeading(uint32_t word);
uint32_t EncodeHeading(const Heading& fields);

// SET_RUDDER second word: bits 0-7 the angle + 128, bit 8 manual helm on, any higher bit
// manual helm off.
struct Rudder {
  int16_t angle = 0;  // -128..127
  bool manualOn = false;
  bool manualOff = false;
  friend bool operator==(const Rudder&, const Rudder&) = default;
};
Rudder DecodeRudder(uint32_t word);
constexpr uint32_t kRudderManualOn = 0x100;
constexpr uint32_t kRudderManualOff = 0x200;
uint32_t EncodeRudder(int angle, uint32_t helmFlag);

// CHANGE_SHOT_TYPE second word.
struct ShotType {
  uint8_t selectionA = 0;  // bits 8-15
  uint8_t selectionB = 0;  // bits 0-7
  uint8_t mode = 0;        // bits 16-17
  uint8_t shotType = 0;    // bits 18-19
  friend bool operator==(const ShotType&, const ShotType&) = default;
};
ShotType DecodeShotType(uint32_t word);
uint32_t EncodeShotType(const ShotType& fields);

// CHANGE_MEN_ON_JOB second word, as the crew slider packs it: the slider position in bits 0-5,
// the slider length (the reserve column's height) in bits 6-12, the job from bit 13. Job
// columns are lower than 64 pixels and the reserve column lower than 128, so nothing overlaps;
// a position past the field is sent as 63.
struct MenOnJob {
  uint8_t position = 0;
  uint8_t length = 0;
  uint32_t job = 0;
  friend bool operator==(const MenOnJob&, const MenOnJob&) = default;
};
MenOnJob DecodeMenOnJob(uint32_t word);
uint32_t EncodeMenOnJob(uint32_t position, uint32_t length, uint32_t job);

// NET_CONN_OPENED second word.
struct ConnOpened {
  uint8_t playerInfo = 0xFF;  // bits 0-7
  uint8_t slot = 0;           // bits 8-15
  bool local = false;         // bit 16
  friend bool operator==(const ConnOpened&, const ConnOpened&) = default;
};
ConnOpened DecodeConnOpened(uint32_t word);
uint32_t EncodeConnOpened(const ConnOpened& fields);

// NET_PLAYER_INFO second word.
struct PlayerInfo {
  uint8_t nation = 0;  // bits 0-3
  uint8_t ship = 0;    // bits 4-7
  uint8_t slot = 0;    // bits 8-15
  uint8_t InfoByte() const { return static_cast<uint8_t>((ship << 4) | nation); }
  friend bool operator==(const PlayerInfo&, const PlayerInfo&) = default;
};
PlayerInfo DecodePlayerInfo(uint32_t word);
uint32_t EncodePlayerInfo(const PlayerInfo& fields);

// NET_CONNECT_STATUS_UPDATE second word.
struct ConnectStatus {
  uint8_t status = 0;  // bits 0-3
  uint8_t slot = 0;    // bits 4-11
  friend bool operator==(const ConnectStatus&, const ConnectStatus&) = default;
};
ConnectStatus DecodeConnectStatus(uint32_t word);
uint32_t EncodeConnectStatus(const ConnectStatus& fields);

// NET_CONN_CLOSED second word.
struct ConnClosed {
  bool flag = false;  // bit 7
  uint8_t slot = 0;   // bits 8-15
  friend bool operator==(const ConnClosed&, const ConnClosed&) = default;
};
ConnClosed DecodeConnClosed(uint32_t word);
uint32_t EncodeConnClosed(const ConnClosed& fields);

// NET_MULTI_SETUP second word (the host's player index is the first word's high half).
struct MultiSetup {
  uint8_t map = 0;        // bits 0-7
  uint8_t rules = 0;      // bits 8-9
  uint8_t timeLimit = 0;  // bits 10-11
  uint8_t ships = 0;      // bits 12-14
  friend bool operator==(const MultiSetup&, const MultiSetup&) = default;
};
MultiSetup DecodeMultiSetup(uint32_t word);
uint32_t EncodeMultiSetup(const MultiSetup& fields);

// INIT_MISSION second word.
struct InitMission {
  uint8_t mission = 0;  // bits 0-4: mission (single player) or map (multiplayer)
  uint8_t nation = 0;   // bits 5-8: nation (single player) or number of players
  bool network = false;       // bit 9
  bool missionStart = false;  // bit 10
  friend bool operator==(const InitMission&, const InitMission&) = default;
};
InitMission DecodeInitMission(uint32_t word);
uint32_t EncodeInitMission(const InitMission& fields);

// LAUNCH_CARGO second word: crates of a kind for the next trip of the launch, to carry from the
// hold or (bit 16) to receive.
struct LaunchCargo {
  uint8_t kind = 0;         // bits 0-7
  uint8_t crates = 0;       // bits 8-15
  bool toReceive = false;   // bit 16
  friend bool operator==(const LaunchCargo&, const LaunchCargo&) = default;
};
LaunchCargo DecodeLaunchCargo(uint32_t word);
uint32_t EncodeLaunchCargo(const LaunchCargo& fields);
// LAUNCH_TO_PORT and LAUNCH_MARINES second word: a port index in bits 0-15; this one names none.
constexpr uint16_t kNoPortTarget = 0xFFFF;
constexpr uint32_t kLaunchRecallWord = 0x7FFFFFFF;

// CREW_ORDER second word: which standing order (the crew conditions' order numbers) and its level.
struct CrewOrder {
  uint8_t order = 0;  // bits 0-7
  uint8_t level = 0;  // bits 8-15
  friend bool operator==(const CrewOrder&, const CrewOrder&) = default;
};
CrewOrder DecodeCrewOrder(uint32_t word);
uint32_t EncodeCrewOrder(const CrewOrder& fields);
// CARGO_THROW_OVERBOARD second word: a cargo list (category 0..4) in bits 0-2 and one bit a
// cell of the cargo dialog's 28 (crate number cell of that list, counted from its head) in
// bits 3-30.
struct CargoThrow {
  uint8_t category = 0;
  uint32_t cells = 0;  // bit i: cell i
  friend bool operator==(const CargoThrow&, const CargoThrow&) = default;
};
constexpr uint32_t kCargoCells = 28;
CargoThrow DecodeCargoThrow(uint32_t word);
uint32_t EncodeCargoThrow(const CargoThrow& fields);

// SHIPYARD_ORDER second word: a page of ten rows (0..2) in bits 0-1, then from bit 2 three bits
// a row: the row's new level, or kYardUnchanged.
constexpr uint8_t kYardUnchanged = 7;
constexpr uint32_t kYardPageRows = 10;
struct ShipYardOrder {
  uint8_t page = 0;
  std::array<uint8_t, kYardPageRows> levels{kYardUnchanged, kYardUnchanged, kYardUnchanged, kYardUnchanged,
                                            kYardUnchanged, kYardUnchanged, kYardUnchanged, kYardUnchanged,
                                            kYardUnchanged, kYardUnchanged};
  friend bool operator==(const ShipYardOrder&, const ShipYardOrder&) = default;
};
ShipYardOrder DecodeShipYardOrder(uint32_t word);
uint32_t EncodeShipYardOrder(const ShipYardOrder& fields);

// DEBUG_SPAWN second word: a ghost ship of a kind 0..2 (bit 8 set, the kind in bits 0-7), or a
// mobile of a class spawned near the player's ship (bit 8 clear, the class in bits 0-7).
struct Spawn {
  bool ghost = false;
  uint8_t which = 0;
  friend bool operator==(const Spawn&, const Spawn&) = default;
};
Spawn DecodeSpawn(uint32_t word);
uint32_t EncodeSpawn(const Spawn& fields);

// The add-mobile dialog's record in the two messages. DEBUG_ADD_MOBILE_CREW: second word total
// men, port, starboard and sailors, a byte each from bit 0. DEBUG_ADD_MOBILE: first word's high
// half the nation (bits 16-19, kNoNationField none chosen), the type (bits 20-24), the heading
// (bits 25-27) and the furling (bits 28-31); second word repair (bits 0-7) and marines (bits
// 8-15). A value past its field is sent as the field's largest, which names nothing valid.
constexpr uint8_t kNoNationField = 15;
struct AddMobile {
  uint8_t nation = kNoNationField;  // 0..12
  uint8_t type = 0;                 // 0..17
  uint8_t heading = 0;              // 0..7
  uint8_t furling = 0;              // 0..14
  // Per cent: the men aboard, then the port guns, starboard guns, sailors, repair and marines.
  std::array<uint8_t, 6> crew{};
  friend bool operator==(const AddMobile&, const AddMobile&) = default;
};
struct AddMobileWords {
  MessageWords crew;
  MessageWords mobile;
};
AddMobileWords EncodeAddMobile(const AddMobile& fields);
// The crew message's second word and the mobile message's two words.
AddMobile DecodeAddMobile(uint32_t crewSecond, const MessageWords& mobile);
// LOOT_CRATES second word: crates of a kind taken from the looted ship, or (bit 16) left on it
// from the looter's hold.
struct LootCrates {
  uint8_t kind = 0;        // bits 0-7
  uint8_t crates = 0;      // bits 8-15
  bool toLooted = false;   // bit 16
  friend bool operator==(const LootCrates&, const LootCrates&) = default;
};
LootCrates DecodeLootCrates(uint32_t word);
uint32_t EncodeLootCrates(const LootCrates& fields);

// PAUSE_GAME and RESUME_GAME second word.
constexpr uint32_t kPauseDrawing = 0x1;
constexpr uint32_t kPauseTicking = 0x2;
constexpr uint32_t kPausePicture = 0x4;

}  // namespace words
