// Game messages: the word layouts of every type, the router's codes and its name table.
#include <gtest/gtest.h>

#include <vector>

#include "core/AddMobileWords.h"
#include "core/MessageRouter.h"
#include "base/VeyraMessage.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

// An id is shifted up by 16, so 0x1234 becomes 0x12340000, and the data goes into the second word.
TEST(VeyraMessage, ConstructorsPlaceTheIdInTheHighHalf) {
  CVM_SetRudder byId(0x1234, 0x180);
  EXPECT_EQ(byId.firstWord, 0x12340000u);
  EXPECT_EQ(byId.secondWord, 0x180u);
  EXPECT_EQ(byId.GetMessageType(), static_cast<uint32_t>(SET_RUDDER));
  // Ready-made words are taken as they are: the 7 stays 7 and is not shifted like an id.
  CVM_NetTick raw(MessageWords{7, 99});
  EXPECT_EQ(raw.firstWord, 7u);
  EXPECT_EQ(raw.secondWord, 99u);
  // Without arguments the second word is all ones, not zero, so a receiver must not take it for an
  // empty value.
  CVM_PauseGame defaults;
  EXPECT_EQ(defaults.firstWord, 0u);
  EXPECT_EQ(defaults.secondWord, 0xFFFFFFFFu);
  CVM_RequestNewFurling furl(3, uint8_t{13});
  EXPECT_EQ(furl.firstWord, 0x30000u);
  EXPECT_EQ(furl.secondWord, 13u);
  EXPECT_EQ(CVM_RequestNewFurling(3, 0x10Du).secondWord, 0x0Du) << "only the level's low 8 bits travel";
  EXPECT_EQ(CVM_RequestNewFurling(3, -1).secondWord, 0xFFu);
  EXPECT_EQ(MobileIdOf(0x00050123), 5) << "the low half carries a sequence number, never data";
}

// The low byte holds the angle plus 128, bit 8 the manual-on flag and bit 9 the manual-off flag.
// In 0x0130 the byte is 0x30, 48, which gives 48 - 128 = -80, and bit 8 is set. A word of 0 is
// therefore not a centred rudder but the angle -128.
TEST(WordLayouts, RudderDecodesAngleAndHelmBits) {
  struct Case {
    uint32_t word;
    int angle;
    bool on;
    bool off;
  } cases[] = {
      {0x0180, 0, true, false},
      {0x0280, 0, false, true},
      {0x0000, -128, false, false},
      {0x00FF, 127, false, false},
      {0x0130, -80, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    words::Rudder r = words::DecodeRudder(c.word);
    EXPECT_EQ(r.angle, c.angle);
    EXPECT_EQ(r.manualOn, c.on);
    EXPECT_EQ(r.manualOff, c.off);
  }
  EXPECT_EQ(words::EncodeRudder(0, words::kRudderManualOn), 0x180u);
  EXPECT_EQ(words::EncodeRudder(-48, 0), 80u);
}

// A heading needs nine bits, as 359 is more than a byte holds, so its flags begin at bit 9.
TEST(WordLayouts, HeadingAndPlayerInfo) {
  EXPECT_EQ(words::DecodeHeading(0x0200 | 270), (words::Heading{270, true, false}));
  EXPECT_EQ(words::DecodeHeading(0x0400 | 359), (words::Heading{359, false, true}));
  EXPECT_EQ(words::EncodeHeading({90, true, true}), 0x600u | 90u);
  // The slot sits above the low byte, and that byte is split in two: in 0x0235 the slot is 2, the
  // upper half 3 is the ship and the lower half 5 the nation.
  words::PlayerInfo info = words::DecodePlayerInfo(0x0235);
  EXPECT_EQ(info.slot, 2);
  EXPECT_EQ(info.InfoByte(), 0x35);
  EXPECT_EQ(info.nation, 5);
  EXPECT_EQ(info.ship, 3);
}

// The values are picked to differ from field to field, so two fields swapped on one side only
// would not come back equal.
TEST(WordLayouts, EveryFieldSurvivesARoundTrip) {
  words::GunFire fire{0xAB, 0xCD, 3, true, false, 2, 1, 3};
  EXPECT_EQ(words::DecodeGunFire(words::EncodeGunFire(fire)), fire);
  EXPECT_EQ(words::EncodeGunFire(fire) & (1u << 26), 1u << 26);
  // A side of -1 means no hook. Bit 26 says whether there is one and bits 24 and 25 give its side,
  // which is why the mask 0x07000000 must come out empty here.
  words::GunFire noHook{1, 2, 0, false, true, 0, 3, -1};
  EXPECT_EQ(words::EncodeGunFire(noHook) & 0x07000000u, 0u);
  EXPECT_EQ(words::DecodeGunFire(words::EncodeGunFire(noHook)), noHook);
  EXPECT_EQ(words::DecodeGunFire(0x03000000).grappleSide, -1) << "side bits without bit 26 mean no hook";

  words::ShotType shot{0x12, 0x34, 2, 3};
  EXPECT_EQ(words::DecodeShotType(words::EncodeShotType(shot)), shot);
  words::ConnOpened opened{0x47, 5, true};
  EXPECT_EQ(words::DecodeConnOpened(words::EncodeConnOpened(opened)), opened);
  words::ConnectStatus status{2, 255};
  EXPECT_EQ(words::DecodeConnectStatus(words::EncodeConnectStatus(status)), status);
  words::ConnClosed closed{true, 6};
  EXPECT_EQ(words::DecodeConnClosed(words::EncodeConnClosed(closed)), closed);
  words::MultiSetup setup{10, 3, 2, 6};
  EXPECT_EQ(words::DecodeMultiSetup(words::EncodeMultiSetup(setup)), setup);
  words::InitMission init{24, 3, true, true};
  EXPECT_EQ(words::DecodeInitMission(words::EncodeInitMission(init)), init);
}

// Each record against a word built bit by bit from its layout, so that a field at the wrong bit
// in both the encoder and the decoder cannot pass.
TEST(WordLayouts, NetworkAndShotRecordsSitAtTheirBits) {
  // The order of the fields is not the order of the bits: the second field, 0x34, takes the low
  // byte and the first, 0x12, the byte above it. With 2 at bit 16 and 3 at bit 18 the word is
  // 0xE1234.
  const uint32_t shotWord = 0x34u | 0x12u << 8 | 2u << 16 | 3u << 18;
  EXPECT_EQ(words::DecodeShotType(shotWord), (words::ShotType{0x12, 0x34, 2, 3}));
  EXPECT_EQ(words::EncodeShotType({0x12, 0x34, 2, 3}), shotWord);
  EXPECT_EQ(words::EncodeShotType({0, 0, 1, 0}), 1u << 16) << "the mode alone";
  EXPECT_EQ(words::EncodeShotType({0, 0, 0, 1}), 1u << 18) << "the shot type alone";

  const uint32_t openedWord = 0x47u | 5u << 8 | 1u << 16;
  EXPECT_EQ(words::DecodeConnOpened(openedWord), (words::ConnOpened{0x47, 5, true}));
  EXPECT_EQ(words::EncodeConnOpened({0x47, 5, true}), openedWord);
  EXPECT_EQ(words::DecodeConnOpened(0x0000FF07u), (words::ConnOpened{0x07, 0xFF, false})) << "info unknown: 0xFF";
  EXPECT_EQ(words::DecodeConnOpened(0x00030000u).local, true) << "local means any bit from 16 on";

  // The slot starts in the middle of the low byte, so 2 and 7 give 0x72. It is eight bits wide,
  // and 255 reaches up to bit 11.
  const uint32_t statusWord = 2u | 7u << 4;
  EXPECT_EQ(words::DecodeConnectStatus(statusWord), (words::ConnectStatus{2, 7}));
  EXPECT_EQ(words::EncodeConnectStatus({2, 7}), statusWord);
  EXPECT_EQ(words::EncodeConnectStatus({0, 255}), 0xFF0u) << "the slot sits in bits 4-11";

  // The flag is bit 7 and the value starts at bit 8, so true and 6 give 0x680.
  const uint32_t closedWord = 1u << 7 | 6u << 8;
  EXPECT_EQ(words::DecodeConnClosed(closedWord), (words::ConnClosed{true, 6}));
  EXPECT_EQ(words::EncodeConnClosed({true, 6}), closedWord);
  EXPECT_EQ(words::DecodeConnClosed(0x7Fu), (words::ConnClosed{false, 0})) << "bits 0-6 carry nothing";

  // The two middle fields have two bits each, at 8 and 10, so neither can hold more than 3. The
  // whole word is 0x6B0A.
  const uint32_t setupWord = 10u | 3u << 8 | 2u << 10 | 6u << 12;
  EXPECT_EQ(words::DecodeMultiSetup(setupWord), (words::MultiSetup{10, 3, 2, 6}));
  EXPECT_EQ(words::EncodeMultiSetup({10, 3, 2, 6}), setupWord);
  EXPECT_EQ(words::EncodeMultiSetup({0, 0, 0, 1}), 1u << 12) << "the ships start at bit 12";

  // The first field has five bits below the nation, so it goes up to 31; the two flags follow at
  // bits 9 and 10. The word here is 0x678.
  const uint32_t initWord = 24u | 3u << 5 | 1u << 9 | 1u << 10;
  EXPECT_EQ(words::DecodeInitMission(initWord), (words::InitMission{24, 3, true, true}));
  EXPECT_EQ(words::EncodeInitMission({24, 3, true, true}), initWord);
  EXPECT_EQ(words::EncodeInitMission({0, 15, false, false}), 15u << 5) << "the nation fills bits 5-8";
  EXPECT_EQ(words::DecodeInitMission(1u << 10), (words::InitMission{0, 0, false, true}));
}

// Six bits of position, seven of length, then the job from bit 13. The loops include 63 and 127,
// the largest values of the first two fields, where a mask one bit too narrow would show.
TEST(WordLayouts, MenOnJobKeepsPositionLengthAndJobApart) {
  // Job columns are under 64 pixels and the reserve column under 128.
  for (uint32_t job = 0; job <= 4; ++job) {
    for (uint32_t position : {0u, 1u, 40u, 63u}) {
      for (uint32_t length : {54u, 66u, 78u, 127u}) {
        words::MenOnJob decoded = words::DecodeMenOnJob(words::EncodeMenOnJob(position, length, job));
        EXPECT_EQ(decoded, (words::MenOnJob{static_cast<uint8_t>(position), static_cast<uint8_t>(length), job}));
      }
    }
  }
  // The marines' assault order: job 4, length 78, position 0.
  EXPECT_EQ(words::DecodeMenOnJob(4u << 13 | 78u << 6), (words::MenOnJob{0, 78, 4}));
}

TEST(WordLayouts, MenOnJobClampsAPositionPastItsFieldTo63) {
  // A position of 64 or more would run into the length's bits or lose its high bit: the
  // slider's far end is the most the field holds.
  struct Case {
    uint32_t position;
    uint32_t word;
  };
  // Length 78 is even, so its lowest bit, bit 6 of the word, is clear. A position of 64 let
  // through without the clamp would set that bit and be read back as position 0 and length 79.
  constexpr uint32_t kRest = 78u << 6 | 2u << 13;  // length 78, job 2
  const Case cases[] = {{0, kRest}, {63, 63 | kRest}, {64, 63 | kRest}, {100, 63 | kRest}, {127, 63 | kRest}, {0xFFFFFFFFu, 63 | kRest}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(words::EncodeMenOnJob(c.position, 78, 2), c.word);
  }
}

// The kind is the low byte, the crates the next and the direction bit 16. Kind 42 is 0x2A, so with
// 7 crates and the direction set the word is 0x1072A.
TEST(WordLayouts, LaunchCargoKeepsKindCratesAndDirectionApart) {
  struct Case {
    words::LaunchCargo fields;
    uint32_t word;
  };
  const Case cases[] = {
      {{0, 0, false}, 0x00000},    {{29, 0, false}, 0x0001D}, {{0, 255, false}, 0x0FF00},
      {{0, 0, true}, 0x10000},     {{42, 7, true}, 0x1072A},  {{255, 255, true}, 0x1FFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(words::EncodeLaunchCargo(c.fields), c.word);
    // Decoding is checked against the written-out word, not against the encoder's result, so each
    // side is held to the layout by itself.
    EXPECT_EQ(words::DecodeLaunchCargo(c.word), c.fields);
  }
  // Bits above 16 carry nothing.
  EXPECT_EQ(words::DecodeLaunchCargo(0xFFFE0000u | 0x0305u), (words::LaunchCargo{5, 3, false}));
}

// The same bit positions as the cargo launch, but with an encoder and decoder of its own, so a
// change to one layout does not carry over to the other. Kind 41 is 0x29, and 9 crates with the
// side set give 0x10929.
TEST(WordLayouts, LootCratesKeepKindCratesAndSideApart) {
  struct Case {
    words::LootCrates fields;
    uint32_t word;
  };
  const Case cases[] = {
      {{0, 0, false}, 0x00000}, {{28, 0, false}, 0x0001C}, {{0, 255, false}, 0x0FF00},
      {{0, 0, true}, 0x10000},  {{41, 9, true}, 0x10929},  {{255, 255, true}, 0x1FFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(words::EncodeLootCrates(c.fields), c.word);
    EXPECT_EQ(words::DecodeLootCrates(c.word), c.fields);
  }
  // Bits above 16 carry nothing.
  EXPECT_EQ(words::DecodeLootCrates(0xFFFE0000u | 0x0412u), (words::LootCrates{0x12, 4, false}));
}

// The order is the low byte and the level the one above: order 3 at level 2 is 0x0203. The rows
// with a single field set show a value landing in the wrong byte.
TEST(WordLayouts, CrewOrderKeepsTheOrderAndItsLevelApart) {
  struct Case {
    words::CrewOrder fields;
    uint32_t word;
  };
  const Case cases[] = {{{0, 0}, 0x0000}, {{8, 0}, 0x0008}, {{0, 4}, 0x0400}, {{3, 2}, 0x0203}, {{255, 255}, 0xFFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(words::EncodeCrewOrder(c.fields), c.word);
    EXPECT_EQ(words::DecodeCrewOrder(c.word), c.fields);
  }
  // Bits above 15 carry nothing.
  EXPECT_EQ(words::DecodeCrewOrder(0xFFFF0000u | 0x0102u), (words::CrewOrder{2, 1}));
}

// The low byte says what is spawned and bit 8 whether it is a ghost, so the same number can be
// used in both groups: 2 with the bit is 0x102.
TEST(WordLayouts, SpawnKeepsTheGhostBitAndWhatApart) {
  struct Case {
    words::Spawn fields;
    uint32_t word;
  };
  const Case cases[] = {{{false, 11}, 0x00B}, {{false, 14}, 0x00E}, {{true, 0}, 0x100}, {{true, 2}, 0x102}, {{true, 255}, 0x1FF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(words::EncodeSpawn(c.fields), c.word);
    EXPECT_EQ(words::DecodeSpawn(c.word), c.fields);
  }
  EXPECT_EQ(words::DecodeSpawn(0xFFFFFE00u | 0x07u), (words::Spawn{false, 7})) << "bits above 8 carry nothing";
}

// The record does not fit one message, so the first four crew bytes go in the second word of the
// crew message, lowest byte first, and the last two in that of the mobile message. Nation, type,
// heading and furling fill the upper half of the mobile message's first word.
TEST(WordLayouts, TheAddMobileRecordTravelsInTwoMessagesFieldByField) {
  words::AddMobile f;
  f.nation = 12;
  f.type = 17;
  f.heading = 7;
  f.furling = 14;
  f.crew = {100, 1, 2, 3, 4, 5};
  const words::AddMobileWords w = words::EncodeAddMobile(f);
  EXPECT_EQ(w.crew.first, 0xFFFF0000u) << "no mobile acts";
  // 100 is 0x64 and sits lowest, followed by 1, 2 and 3.
  EXPECT_EQ(w.crew.second, 0x03020164u);
  EXPECT_EQ(w.mobile.first, 0xEF1C0000u) << "nation 12 at 16, type 17 at 20, heading 7 at 25, furling 14 at 28";
  EXPECT_EQ(w.mobile.second, 0x0504u);
  EXPECT_EQ(words::DecodeAddMobile(w.crew.second, w.mobile), f);
  // The sequence number a network record keeps in the low half of a first word is no field.
  EXPECT_EQ(words::DecodeAddMobile(w.crew.second, {w.mobile.first | 0xBEEFu, w.mobile.second}), f);
  // Fields too large for their bits go as the largest, which names nothing.
  words::AddMobile big;
  // All four are past their widths of 4, 5, 3 and 4 bits. Cutting off the high bits instead would
  // turn nation 200 into 8, which looks like a proper choice; the largest value, 15, does not.
  big.nation = 200;
  big.type = 40;
  big.heading = 9;
  big.furling = 99;
  const words::AddMobile back = words::DecodeAddMobile(0, words::EncodeAddMobile(big).mobile);
  EXPECT_EQ((std::vector<int>{back.nation, back.type, back.heading, back.furling}), (std::vector<int>{15, 31, 7, 15}));
}

// The nation is never set, so it goes through the words as kNoNation and must come back as that. A
// type of -1 and a heading of 0xFFFF both end at the top of their fields, 31 and 7.
TEST(WordLayouts, TheAddMobileRecordsUnchosenNationAndUnknownTypeComeBackAsNothing) {
  AddMobileRequest r;
  r.type = -1;  // a group left without a checked button
  r.headingIndex = 0xFFFF;
  const AddMobileRequest back = addmobile::FromWords(addmobile::ToWords(r));
  EXPECT_EQ(back.nation, AddMobileRequest::kNoNation);
  EXPECT_EQ(back.type, 31) << "past every type: makes nothing";
  EXPECT_EQ(back.headingIndex, 7);
  // None of these were set above, so they are the request's own defaults after the trip through
  // the words.
  EXPECT_EQ((std::vector<int>{back.totalMen, back.portGuns, back.starboardGuns, back.sailors, back.repair, back.marines}),
            (std::vector<int>{100, 35, 35, 5, 0, 0}));
}

// The frame is declared last and so is destroyed first, while the system and its backend still
// exist. It is created in SetUp because a fatal assertion cannot be used in a constructor.
struct RouterFixture : ::testing::Test {
  plat::HeadlessBackend backend;
  plat::System system{backend};
  plat::Window frame;
  void SetUp() override { ASSERT_TRUE(frame.create(nullptr, {0, 0, 640, 480}, plat::style::Visible)); }
};

// Routing only puts a message in the parent's queue; the test takes it out by hand. The type
// becomes the message's id and the two words travel as w and l, the id 4 shifted to 0x40000.
TEST_F(RouterFixture, RoutePostsTypeAndWordsToTheParent) {
  CMessageRouter router(&frame);
  EXPECT_FALSE(router.isVisible());
  EXPECT_EQ(router.parent(), &frame);
  ASSERT_TRUE(router.Route(CVM_StartBoarding(4, 9)));
  plat::Message m;
  ASSERT_TRUE(system.get(m));
  EXPECT_EQ(m.window, frame.handle());
  EXPECT_EQ(m.id, static_cast<uint32_t>(START_BOARDING));
  EXPECT_EQ(m.w, 0x40000u);
  EXPECT_EQ(m.l, 9u);
}

// The router keeps two last codes, and the argument picks one: true for the user interface, false
// for the other. Routing a random seed changes only the second, so CHANGE_MEN_ON_JOB is still
// there afterwards.
TEST_F(RouterFixture, LastCodesAndTheirNames) {
  CMessageRouter router(&frame);
  EXPECT_EQ(router.GetMessageCodeName(true), "Unknown Message");
  EXPECT_EQ(router.GetMessageCodeName(false), "Unknown Message");
  router.Route(CVM_ChangeMenOnJob(1, 0));
  EXPECT_EQ(router.GetMessageCodeName(true), "CHANGE_MEN_ON_JOB");
  router.Route(CVM_RandomSeed(0, 5));
  EXPECT_EQ(router.GetMessageCodeName(false), "RANDOM_SEED");
  EXPECT_EQ(router.GetMessageCodeName(true), "CHANGE_MEN_ON_JOB");
  router.Route(CVM_NetTick(0, 1));
  // A net tick lands in the user interface's code and replaces CHANGE_MEN_ON_JOB.
  EXPECT_EQ(router.lastUserInterfaceCode(), static_cast<uint32_t>(NET_TICK));
}

// Rows on both sides of each gap pin where the names stop and start again, such as 0x8036 and
// 0x8037. Codes below the table, past its end and zero must give the fallback text and not read
// outside the table.
TEST(MessageNames, TableAndItsGaps) {
  struct Case {
    uint32_t type;
    const char* name;
  } cases[] = {
      {0x8001, "CMD_TICK"},         {0x8002, "CMD_RENDER"},     {0x8008, "CHANGE_MEN_ON_JOB"},
      {0x800F, "NET_TICK"},         {0x8010, "Unknown Message"}, {0x8011, "NETHANDLER_NEEDS_SERVICING"},
      {0x801C, "NET_SERVER_WENT_DOWN"}, {0x801D, "Unknown Message"}, {0x801F, "START_MULTI_PLAYER_GAME"},
      {0x8024, "RESUME_GAME"},      {0x8025, "Unknown Message"}, {0x8000, "Unknown Message"},
      {0x8026, "Unknown Message"},  {0, "Unknown Message"},
      {0x802F, "Unknown Message"},  {0x8030, "LAUNCH_CARGO"},   {0x8031, "LAUNCH_GOLD"},
      {0x8032, "LAUNCH_TO_PORT"},   {0x8033, "LAUNCH_TO_SHIP"}, {0x8034, "LAUNCH_MARINES"},
      {0x8035, "LAUNCH_RECALL"},    {0x8036, "CREW_ORDER"},     {0x8037, "Unknown Message"},
      {0x803F, "Unknown Message"}, {0x8040, "CARGO_THROW_OVERBOARD"}, {0x8041, "SHIPYARD_ORDER"},
      {0x8042, "LOOT_BEGIN"},       {0x8043, "LOOT_CRATES"},    {0x8044, "LOOT_COMPLETE"},
      {0x8045, "TRADE_LEFT"},       {0x8046, "Unknown Message"}, {0x8057, "Unknown Message"},
      {0x8058, "DEBUG_RELOAD_ALL_GUNS"},
      {0x8059, "DEBUG_SPAWN"},      {0x805A, "DEBUG_ADD_MOBILE_CREW"}, {0x805B, "DEBUG_ADD_MOBILE"},
      {0x805C, "DEBUG_LAND_COLLISION_DAMAGE"}, {0x805D, "Unknown Message"},
  };
  // The names are compared by their characters, not as pointers, and a failing row prints its code
  // in hexadecimal, as the table writes it.
  for (const Case& c : cases) EXPECT_STREQ(CMessageRouter::NameOfType(c.type), c.name) << std::hex << c.type;
}

}  // namespace
