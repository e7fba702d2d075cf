// The network record and packet: layout, guaranteed delivery, the sequence numbering, and the
// operations on runs of records that the host and the clients do.
#include <gtest/gtest.h>

#include <vector>

#include "net/NetPacket.h"
#include "tests/net/NetRecords.h"

namespace {

using netrecord::Record;

using nettest::Rec;
using nettest::RecordsOf;

// AppendRecord silently skips a type that does not travel, so a packet built here can hold fewer
// records than the list. The first words go in unstamped, exactly as given, which lets a test
// choose the sequence numbers itself.
CNetPacket Of(std::initializer_list<Rec> records) {
  CNetPacket p;
  for (const Rec& r : records) p.AppendRecord(r.type, r.first, r.second);
  return p;
}

// A record is nine bytes: one id byte, then the two 32-bit words with their low bytes first, so
// 0x11223344 is written 44 33 22 11.
TEST(NetPacketTest, ARecordIsTheIdAndBothWordsLittleEndian) {
  CNetPacket p(CVM_NetMultiSetup(MessageWords{0x11223344u, 0xA1B2C3D4u}));
  const std::vector<uint8_t> expected{0x1A, 0x44, 0x33, 0x22, 0x11, 0xD4, 0xC3, 0xB2, 0xA1};
  EXPECT_EQ(p.Bytes(), expected);
  // Types that do not travel are not appended.
  for (uint32_t type : {0x8000u, 0x8026u, 0x802Fu, 0x8060u, 0x9001u}) p.AppendRecord(type, 1, 2);
  // Still the one record from the constructor: none of the five types above was added.
  EXPECT_EQ(p.RecordCount(), 1u);
  // The game's own commands travel, the first and the last of their ids.
  for (uint32_t type : {static_cast<uint32_t>(LAUNCH_GOLD), static_cast<uint32_t>(CREW_ORDER), 0x805Fu}) {
    p.AppendRecord(type, 3, 4);
    EXPECT_EQ(p.RecordAt(p.RecordCount() - 1).type(), type);
  }
  // The record from the constructor and the three commands.
  EXPECT_EQ(p.RecordCount(), 4u);
}

// Each packet carries NET_PLAYER_INFO second, a type that makes a packet guaranteed when it comes
// first. A false result therefore shows that the second record had no say.
TEST(NetPacketTest, GuaranteedByTheFirstRecordAlone) {
  struct Case {
    uint32_t first;
    bool guaranteed;
  };
  const Case cases[] = {{SET_RUDDER, false},         {NET_TICK, false},        {NET_TICK_PROCESSED, false},
                        {NET_RESEND_MESSAGE_REQUEST, false}, {NET_MULTI_SETUP, true}, {NET_PLAYER_INFO, true},
                        {NET_CONN_OPEN_FAILED, true}, {RANDOM_SEED, true},
                        // The game's own commands are asked for again when lost, like the ship commands.
                        {LAUNCH_CARGO, false}, {SHIPYARD_ORDER, false}, {0x805F, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    CNetPacket p = Of({{c.first, 0, 0}, {NET_PLAYER_INFO, 0, 0}});
    EXPECT_EQ(p.IsGuaranteed(), c.guaranteed);
  }
  // An empty packet has no first record to decide by, and counts as not guaranteed.
  EXPECT_FALSE(CNetPacket().IsGuaranteed());
}

// The sequence number is the low 16 bits of the first word, and zero is never given out. The 65536
// rudder orders take 1 to 65535 and then 1 again, so index 65535 holds 1 rather than 0.
TEST(NetPacketTest, StampingWrapsPastZero) {
  CNetPacket queue;
  CNetPacket sent;
  // The offset counts bytes of the queue already sent. The call moves it to the queue's end, which
  // is why a second call with it finds nothing and returns false.
  size_t offset = 0;
  for (int i = 0; i < 65536; ++i) queue.AppendRecord(SET_RUDDER, 0x00070000u, 1);
  queue.AppendRecord(NET_PLAYER_INFO, 0xABCD, 2);
  ASSERT_TRUE(queue.StampAndAppendTo(sent, offset));
  EXPECT_EQ(offset, queue.Length());
  ASSERT_EQ(sent.RecordCount(), 65537u);
  for (size_t i = 0; i < 65535; ++i) ASSERT_EQ(sent.RecordAt(i).sequence(), i + 1);
  EXPECT_EQ(sent.RecordAt(65535).sequence(), 1u);
  EXPECT_EQ(sent.RecordAt(65535).first >> 16, 7u) << "the mobile's half is kept";
  EXPECT_EQ(sent.RecordAt(65536).first, 0xABCDu) << "unsequenced records are not stamped";
  // Nothing more to send: the destination stays as it was.
  CNetPacket none;
  EXPECT_FALSE(queue.StampAndAppendTo(none, offset));
}

// The first three records are stamped 1, 2 and 3 and the player info gets no number. The mark is
// the number of the later tick, and on the sending side sequence is the last number given.
TEST(NetPacketTest, TheTickMarkFollowsTheLastTickStamped) {
  CNetPacket queue = Of({{SET_RUDDER, 0, 0}, {NET_TICK, 0, 5}, {NET_TICK, 0, 6}, {NET_PLAYER_INFO, 0, 0}});
  CNetPacket sent;
  size_t offset = 0;
  queue.StampAndAppendTo(sent, offset);
  EXPECT_EQ(queue.tickMark, 3u);
  EXPECT_EQ(queue.sequence, 3u);
}

// All three reports leave the packet, but only the words of the last, 3 and 12, are handed back.
// The other records keep their order.
TEST(NetPacketTest, ExtractByTypeRemovesAllAndGivesTheLast) {
  CNetPacket p = Of({{NET_TICK_PROCESSED, 1, 10}, {SET_RUDDER, 0, 0}, {NET_TICK_PROCESSED, 2, 11},
                     {NET_PLAYER_INFO, 0, 0}, {NET_TICK_PROCESSED, 3, 12}});
  uint32_t first = 0, second = 0;
  ASSERT_TRUE(p.ExtractByType(NET_TICK_PROCESSED, first, second));
  EXPECT_EQ(first, 3u);
  EXPECT_EQ(second, 12u);
  EXPECT_EQ(RecordsOf(p), (std::vector<Rec>{{SET_RUDDER, 0, 0}, {NET_PLAYER_INFO, 0, 0}}));
  EXPECT_FALSE(p.ExtractByType(NET_TICK_PROCESSED, first, second));
}

// The return value is the length left in bytes. With the tick at index 3 of five, A and B go and
// C, TICK and D stay, 27 bytes. A tick at index 0 has no record before it, so nothing is cut.
TEST(NetPacketTest, TrimToLastTickKeepsTheRecordBeforeIt) {
  struct Case {
    const char* name;
    std::vector<uint32_t> types;  // the tick's record stamped with the mark
    size_t tickAt;
    size_t kept;
  };
  const Case cases[] = {
      {"[A, B, C, TICK, D]", {SET_RUDDER, SET_RUDDER, SET_RUDDER, NET_TICK, SET_RUDDER}, 3, 3},
      {"tick second", {SET_RUDDER, NET_TICK, SET_RUDDER}, 1, 3},
      {"tick first", {NET_TICK, SET_RUDDER}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CNetPacket queue;
    for (uint32_t t : c.types) queue.AppendRecord(t, 0, 0);
    CNetPacket sent;
    size_t offset = 0;
    queue.StampAndAppendTo(sent, offset);
    // Every type in these cases is sequenced, so the record at index i is stamped i + 1.
    ASSERT_EQ(queue.tickMark, c.tickAt + 1);
    EXPECT_EQ(queue.TrimToLastTick(), c.kept * netrecord::kBytes);
    // Counted from the end, since the front may have been cut: in the first case 3 - (5 - 3) = 1,
    // just after the one record kept before the tick.
    EXPECT_EQ(queue.RecordAt(queue.RecordCount() - (c.types.size() - c.tickAt)).type(), static_cast<uint32_t>(NET_TICK));
  }
  CNetPacket noTick = Of({{SET_RUDDER, 0, 0}, {SET_RUDDER, 0, 0}, {SET_RUDDER, 0, 0}});
  // No record carries the number 9, so the search finds no tick and the queue keeps its full
  // length.
  noTick.tickMark = 9;
  EXPECT_EQ(noTick.TrimToLastTick(), 3 * netrecord::kBytes);
}

// Two sequenced records have 4 in their low half, and the later one is copied. The match ignores
// the high half, which holds the mobile.
TEST(NetPacketTest, CopyRecordBySeqCopiesTheLaterOfTwoSequencedRecords) {
  CNetPacket queue = Of({{SET_RUDDER, 0x00010004u, 1}, {NET_TICK, 0x00000004u, 2}, {NET_PLAYER_INFO, 0x00000004u, 3},
                         {SET_RUDDER, 0x00020005u, 3}});
  CNetPacket out;
  queue.CopyRecordBySeq(out, 4);
  EXPECT_EQ(RecordsOf(out), (std::vector<Rec>{{NET_TICK, 4, 2}})) << "the player info's word is no number";
  // The copy appends to the destination without clearing it, so the tick copied above is still the
  // one record there.
  queue.CopyRecordBySeq(out, 99);
  EXPECT_EQ(out.RecordCount(), 1u) << "a number the queue no longer holds copies nothing";
}

// Eight bytes are less than one record and the other buffer is one record over the bound. A
// refused Assign leaves the packet's old contents in place.
TEST(NetPacketTest, AssignTakesOnlyWholeRecordsWithinTheBound) {
  CNetPacket p = Of({{SET_RUDDER, 1, 2}});
  const std::vector<uint8_t> before = p.Bytes();
  std::vector<uint8_t> eight(8), many((netrecord::kMaxRecords + 1) * netrecord::kBytes);
  EXPECT_FALSE(p.Assign(eight));
  EXPECT_FALSE(p.Assign(many));
  EXPECT_EQ(p.Bytes(), before);
  std::vector<uint8_t> two(18, 0x20);
  EXPECT_TRUE(p.Assign(two));
  EXPECT_EQ(p.RecordCount(), 2u);
}

// --- Dispatch ----------------------------------------------------------------------------

struct Posted {
  std::vector<Rec> records;
  // The function holds a pointer to this object, so it must not outlive it. Records pile up over
  // successive dispatches.
  CNetPacket::PostFunction post() {
    return [this](uint32_t t, uint32_t a, uint32_t b) { records.push_back({t, a, b}); };
  }
};

// Dispatch goes through the packet once, front to back. Number 2 is met while 1 is still awaited
// and is kept, the unsequenced record posts at once, then 1 posts. The scan does not turn back for
// 2.
TEST(NetPacketDispatchTest, SequencedRecordsPostInOrderOthersPassThem) {
  CNetPacket in = Of({{SET_RUDDER, 0x00010002u, 0}, {NET_CONN_OPENED, 5, 6}, {SET_RUDDER, 0x00010001u, 0},
                      {PAUSE_GAME, 0, 0}});
  Posted posted;
  EXPECT_EQ(in.Dispatch(posted.post()), 0u);
  EXPECT_EQ(posted.records, (std::vector<Rec>{{NET_CONN_OPENED, 5, 6}, {SET_RUDDER, 0x00010001u, 0}}))
      << "the pause is removed unposted; 2 waits for the next dispatch";
  EXPECT_EQ(in.RecordCount(), 1u);
  EXPECT_EQ(in.Dispatch(posted.post()), 0u);
  EXPECT_EQ(posted.records.back(), (Rec{SET_RUDDER, 0x00010002u, 0}));
  EXPECT_TRUE(in.IsEmpty());
}

// On the receiving side sequence is the number awaited, here 7, while only 8 is held. The fifth
// dispatch returns 7 and the count starts over, so the next four return 0. Zero can mean "nothing
// to ask for" because no record is ever stamped with it.
TEST(NetPacketDispatchTest, FiveWaitingDispatchesAskForTheMissingNumber) {
  CNetPacket in;
  in.sequence = 7;
  in.AppendRecord(NET_TICK, 8, 1);
  Posted posted;
  std::vector<uint16_t> asked;
  for (int i = 0; i < 9; ++i) asked.push_back(in.Dispatch(posted.post()));
  EXPECT_EQ(asked, (std::vector<uint16_t>{0, 0, 0, 0, 7, 0, 0, 0, 0}));
  EXPECT_TRUE(posted.records.empty());
}

TEST(NetPacketDispatchTest, ACopyOfAPostedRecordIsRemovedUnposted) {
  CNetPacket in = Of({{SET_RUDDER, 0x00010001u, 0}, {SET_RUDDER, 0x00010001u, 0}});
  Posted posted;
  // Five rounds, because a copy left waiting would lead to a request on the fifth.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(in.Dispatch(posted.post()), 0u);
  EXPECT_EQ(posted.records.size(), 1u);
  EXPECT_TRUE(in.IsEmpty());
  // Across the wrap: 65535 is behind 1.
  in.sequence = 1;
  // Compared as plain numbers, 65535 would look ahead of 1 and be held for good. It is taken as an
  // old number instead and removed unposted.
  in.AppendRecord(NET_TICK, 0xFFFF, 0);
  in.Dispatch(posted.post());
  EXPECT_TRUE(in.IsEmpty());
  EXPECT_EQ(posted.records.size(), 1u);
}

TEST(NetPacketDispatchTest, AnUnknownRecordStopsTheDispatch) {
  CNetPacket in = Of({{NET_PLAYER_INFO, 1, 1}});
  std::vector<uint8_t> bytes = in.Bytes();
  bytes.insert(bytes.end(), {0x10, 0, 0, 0, 0, 0, 0, 0, 0});
  // Assign takes raw bytes without checking the ids, which is how the unknown id 0x10 gets between
  // two good records.
  in.Assign(bytes);
  in.AppendRecord(NET_PLAYER_INFO, 2, 2);
  Posted posted;
  EXPECT_EQ(in.Dispatch(posted.post()), 0u);
  EXPECT_EQ(posted.records.size(), 1u);
  // The unknown record and the player info behind it both stay; only the record before them was
  // posted and removed.
  EXPECT_EQ(in.RecordCount(), 2u);
}

}  // namespace
