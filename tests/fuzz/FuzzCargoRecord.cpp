// Fuzz target: a cargo record as the carry-over file ends with it, read into a ship's hold that
// already holds goods, once keeping the goods and once selling them; what the hold then holds
// writes a record that reads back the same, and reads with its goods sold.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Files.h"
#include "sim/Cargo.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// A 38-gunner's hold with a little of everything.
constexpr uint8_t kCapacity = 18;

CCargo StartingHold() {
  CCargo cargo(kCapacity);
  cargo.SetGold(500);
  cargo.AddItem(CSupplyBox(0, 1.0f, 100, 6));
  cargo.AddItem(CSupplyBox(7, 20.0f, 200, 17));
  cargo.AddItem(CSupplyBox(14, 40.0f, 1, 2));
  cargo.AddItem(CSupplyBox(33, 2000.0f, 1, 1));
  return cargo;
}

using BoxState = std::tuple<uint32_t, uint32_t, uint16_t, uint16_t, uint32_t>;

// Everything a cargo holds, list by list and head first, the values by their bits.
std::vector<BoxState> StateOf(const CCargo& cargo) {
  std::vector<BoxState> state;
  state.emplace_back(cargo.GetGold(), 0, 0, 0, 0);
  for (int i = 0; i < CCargo::kLists; ++i) {
    for (const CSupplyBox& box : cargo.GetList(i).GetBoxes()) {
      uint32_t bits;
      std::memcpy(&bits, &box.value, 4);
      state.emplace_back(box.kind, box.category, box.count, box.contents, bits);
    }
    state.emplace_back(0xFFFFFFFFu, 0, 0, 0, 0);  // the end of a list
  }
  return state;
}

// A hold as its lists promise: within the capacity, each box of its list's category, of some
// crates, one box a kind, in descending order of value.
void CheckHold(const CCargo& cargo) {
  for (int i = 0; i < CCargo::kLists; ++i) {
    const CSupplyBoxList& list = cargo.GetList(i);
    FUZZ_CHECK(list.GetTotalUnits() <= kCapacity);
    const CSupplyBox* previous = nullptr;
    for (const CSupplyBox& box : list.GetBoxes()) {
      FUZZ_CHECK(box.ListIndex() == static_cast<uint32_t>(i));
      FUZZ_CHECK(box.count > 0);
      FUZZ_CHECK(box.kind < cargorecord::kFirstDroppedKind || i == 4);
      FUZZ_CHECK(list.HasKind(box.kind));
      if (previous != nullptr) FUZZ_CHECK(!(box.value > previous->value));
      previous = &box;
    }
    std::string text;
    for (uint32_t crate = 0; crate <= list.GetTotalUnits() + 1; ++crate) list.DescribeUnit(crate, text);
  }
  cargo.GetValue();
}

void ReadInto(std::span<const uint8_t> bytes, uint8_t sellAll) {
  CCargo cargo = StartingHold();
  const std::vector<BoxState> before = StateOf(cargo);
  plat::ByteReader in(bytes);
  std::string error;
  if (!cargo.Read(in, sellAll, &error)) {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(in.position() == 0);
    FUZZ_CHECK(StateOf(cargo) == before);
    return;
  }
  FUZZ_CHECK(in.position() == cargorecord::kHeaderBytes + bytes[4] * cargorecord::kBoxBytes);
  FUZZ_CHECK(in.position() <= bytes.size());
  CheckHold(cargo);
  if (sellAll != 0) {
    // Sold goods never reach the hold.
    std::vector<BoxState> after = StateOf(cargo);
    after.front() = before.front();
    FUZZ_CHECK(after == before);
  }

  // What was read writes as a record that reads back the same, less the kinds a record drops.
  CSupplyBoxList& special = cargo.GetList(4);
  for (auto pos = special.GetHeadPosition(); !special.IsEnd(pos);) {
    const auto at = pos;
    if (special.GetNext(pos).kind >= cargorecord::kFirstDroppedKind) special.RemoveAt(at);
  }
  const std::vector<BoxState> kept = StateOf(cargo);
  plat::ByteWriter out;
  FUZZ_CHECK(cargo.Write(out, &error));
  FUZZ_CHECK(cargo.GetBoxCount() == 0);
  CCargo again(kCapacity);
  plat::ByteReader back(out.data());
  FUZZ_CHECK(again.Read(back, 0, &error));
  FUZZ_CHECK(back.remaining() == 0);
  FUZZ_CHECK(StateOf(again) == kept);
  // And it reads with its goods sold, as a restocking mission takes it.
  CCargo sold(kCapacity);
  plat::ByteReader sale(out.data());
  FUZZ_CHECK(sold.Read(sale, 1, &error));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes = fuzz::Bytes(data, size);
  ReadInto(bytes, 0);
  ReadInto(bytes, 1);
  return 0;
}
