// The message router: the one door through which every game message passes.
#include "core/MessageRouter.h"

#include <iterator>

// The window is hidden as soon as it is created, so its position and size never show. The parent
// given here matters: Route posts every message to it.
CMessageRouter::CMessageRouter(plat::Window* parent) {
  create(parent, {50, 50, 300, 200}, plat::style::Child, {}, 0);
  show(false);
}

CMessageRouter::~CMessageRouter() { destroyWindow(); }

bool CMessageRouter::Init() { return true; }

// Two slots are kept so that a code of one kind never overwrites the last of the other: 0x8004
// goes to the user-interface slot, 0x8020 to the other.
void CMessageRouter::RecordCode(uint32_t type) {
  if (IsUserInterfaceCode(type)) lastUserInterfaceCode_ = type;
  else lastOtherCode_ = type;
}

// The type is recorded before the post is tried, so a message that fails to post, or finds no
// parent, still counts as the last code. Only the type and the two words travel on.
bool CMessageRouter::Route(const CVeyraMessage& message) {
  uint32_t type = message.GetMessageType();
  RecordCode(type);
  plat::Window* target = parent();
  return target != nullptr && target->post(type, message.firstWord, message.secondWord);
}

void CMessageRouter::StartTicking() {}

// Each band of types has its own table, indexed by the distance from the band's first type. The
// result is always a string literal, so the caller neither frees it nor checks it for null.
const char* CMessageRouter::NameOfType(uint32_t type) {
  // Position is meaning here: 0x8023 less 0x8001 is 34, the row of PAUSE_GAME. The null rows hold
  // the place of unnamed types; without them every later name would shift.
  static const char* const kNames[] = {
      "CMD_TICK",                   // 0x8001
      "CMD_RENDER",                 // 0x8002
      "REQ_NEW_FURLING",            // 0x8003
      "REQ_GUNFIRE",                // 0x8004
      "REQ_NEW_HEADING",            // 0x8005
      "SET_RUDDER",                 // 0x8006
      "CHANGE_SHOT_TYPE",           // 0x8007
      "CHANGE_MEN_ON_JOB",          // 0x8008
      "REPAIR_CREW_EMPHASIS",       // 0x8009
      "CUT_GRAPPLING_LINE",         // 0x800A
      "GRAPPLING_LINE_REEL_STATE",  // 0x800B
      "START_BOARDING",             // 0x800C
      "SCUTTLE_ENEMY_SHIP",         // 0x800D
      "ABANDON_SHIP",               // 0x800E
      "NET_TICK",                   // 0x800F
      nullptr,                      // 0x8010
      "NETHANDLER_NEEDS_SERVICING",    // 0x8011
      "NETHANDLER_TIMER_SINGLE_TICK",  // 0x8012
      "NET_CONN_OPEN_REQUEST",      // 0x8013
      "NET_CONN_OPEN_FAILED",       // 0x8014
      "NET_CONN_OPENED",            // 0x8015
      "NET_PLAYER_INFO",            // 0x8016
      "NET_CONNECT_STATUS_UPDATE",  // 0x8017
      "NET_CONN_CLOSED",            // 0x8018
      "NET_DUMP_STATE",             // 0x8019
      "NET_MULTI_SETUP",            // 0x801A
      "NET_TICK_PROCESSED",         // 0x801B
      "NET_SERVER_WENT_DOWN",       // 0x801C
      nullptr,                      // 0x801D, the resend request, has no name
      "START_SINGLE_PLAYER_GAME",   // 0x801E
      "START_MULTI_PLAYER_GAME",    // 0x801F
      "RANDOM_SEED",                // 0x8020
      "INIT_MISSION",               // 0x8021
      "START_GAME_TICKING",         // 0x8022
      "PAUSE_GAME",                 // 0x8023
      "RESUME_GAME",                // 0x8024
  };
  static const char* const kLaunchNames[] = {
      "LAUNCH_CARGO",    // 0x8030
      "LAUNCH_GOLD",     // 0x8031
      "LAUNCH_TO_PORT",  // 0x8032
      "LAUNCH_TO_SHIP",  // 0x8033
      "LAUNCH_MARINES",  // 0x8034
      "LAUNCH_RECALL",   // 0x8035
  };
  // A launch type added without its name stops the build. The check covers the count only, not the
  // order of the rows.
  static_assert(std::size(kLaunchNames) == kLastLaunchMessage - kFirstLaunchMessage + 1);
  if (type >= kFirstLaunchMessage && type <= kLastLaunchMessage) return kLaunchNames[type - kFirstLaunchMessage];
  if (type == CREW_ORDER) return "CREW_ORDER";
  static const char* const kHoldNames[] = {
      "CARGO_THROW_OVERBOARD",  // 0x8040
      "SHIPYARD_ORDER",         // 0x8041
      "LOOT_BEGIN",             // 0x8042
      "LOOT_CRATES",            // 0x8043
      "LOOT_COMPLETE",          // 0x8044
      "TRADE_LEFT",             // 0x8045
  };
  static_assert(std::size(kHoldNames) == kLastHoldMessage - kFirstHoldMessage + 1);
  if (type >= kFirstHoldMessage && type <= kLastHoldMessage) return kHoldNames[type - kFirstHoldMessage];
  static const char* const kDebugNames[] = {
      "DEBUG_RELOAD_ALL_GUNS",        // 0x8058
      "DEBUG_SPAWN",                  // 0x8059
      "DEBUG_ADD_MOBILE_CREW",        // 0x805A
      "DEBUG_ADD_MOBILE",             // 0x805B
      "DEBUG_LAND_COLLISION_DAMAGE",  // 0x805C
  };
  static_assert(std::size(kDebugNames) == kLastDebugMessage - kFirstDebugMessage + 1);
  if (type >= kFirstDebugMessage && type <= kLastDebugMessage) return kDebugNames[type - kFirstDebugMessage];
  // This test guards the index below: a type under CMD_TICK would wrap to a huge unsigned number,
  // and one past RESUME_GAME would read beyond the table.
  if (type < CMD_TICK || type > RESUME_GAME) return "Unknown Message";
  const char* name = kNames[type - CMD_TICK];
  // GetMessageCodeName builds a std::string from the result, which must not be done from null.
  return name != nullptr ? name : "Unknown Message";
}

std::string CMessageRouter::GetMessageCodeName(bool userInterfaceCode) const {
  return NameOfType(userInterfaceCode ? lastUserInterfaceCode_ : lastOtherCode_);
}

// The word comes back unchanged, whatever the type.
uint32_t FilterMessageWord(uint32_t /*type*/, uint32_t word) { return word; }
