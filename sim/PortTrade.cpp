// A port's goods: the stock and prices it is founded with, its buying and selling prices, its
// description and the goods a mission hands it.
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "sim/Port.h"
#include "sim/SimContext.h"
#include "sim/SpecialItems.h"

namespace {

// The goods the ports trade: the game's own table. A kind, the contents of its crate, the base
// price and the scale of the stock.
struct TradedGood {
  uint32_t kind;
  uint16_t aux;
  float basePrice;
  float stockScale;
};

constexpr size_t kTradedGoods = 20;
constexpr std::array<TradedGood, kTradedGoods> kTradedGoodsTable = {{
    {0, 100, 1, 12},     {1, 100, 5, 4},      {2, 100, 10, 2.5f},  {3, 100, 30, 1.5f},    {6, 200, 200, 12},
    {7, 200, 200, 8},    {8, 200, 200, 4},    {12, 100, 300, 10},  {13, 100, 400, 6},     {14, 100, 500, 4},
    {18, 10, 10, 3},     {19, 10, 20, 2.5f},  {20, 10, 50, 2},     {21, 10, 75, 1.5f},    {24, 10, 500, 1.25f},
    {25, 10, 1000, 0.85f}, {26, 10, 1500, 0.45f}, {27, 1, 500, 0}, {28, 10, 25, 9.3333f}, {29, 25, 0, 9.3333f},
}};

// The level values 0, 1 and 2, and the value a good without a level is priced by (it is never
// stocked).
constexpr std::array<float, 3> kLevelValues = {0.5f, 1.0f, 2.0f};
constexpr float kUnlevelledValue = 9.3333f;

// Each goods profile's price level and stock level for every row of the goods table, as two
// digits; "--" for a good without a level.
constexpr std::array<std::string_view, CPort::kGoodsProfiles> kProfileLevels = {
    "02 12 12 02 11 11 11 11 11 01 02 02 02 02 20 20 02 -- 11 01",  // A
    "02 02 02 02 20 20 20 20 20 20 10 10 10 10 20 20 20 -- 02 02",  // B
    "12 12 12 12 01 01 01 20 20 20 02 02 02 02 20 20 20 -- 02 02",  // C
    "10 02 02 02 02 02 01 21 21 22 01 01 01 11 00 02 00 -- 02 02",  // D
    "00 01 01 01 20 20 20 10 10 10 10 10 20 20 00 02 00 -- 02 20",  // E
    "02 02 02 02 20 20 20 20 10 10 20 20 20 20 20 20 20 -- 11 11",  // F
    "11 11 11 12 11 21 21 11 01 01 12 12 12 11 21 21 22 -- 11 12",  // G
    "11 11 11 11 20 20 20 20 20 20 10 10 10 10 00 22 00 -- 02 11",  // H
    "11 21 01 11 01 11 01 20 20 20 11 01 01 01 11 02 20 -- 01 01",  // I
    "20 20 20 20 21 21 21 11 02 20 01 01 01 01 02 11 11 -- 02 02",  // J
    "02 02 02 02 02 02 02 02 02 02 02 02 02 02 20 20 20 -- 02 02",  // K
    "11 21 21 21 02 02 02 01 01 22 10 20 20 01 00 00 01 -- 01 20",  // L
    "02 02 02 02 01 01 01 21 11 11 11 11 11 20 20 20 20 -- 11 11",  // M
    "02 01 02 02 12 11 11 12 11 11 11 11 11 11 20 20 20 -- 20 11",  // N
    "02 12 12 02 11 11 11 11 11 01 01 01 01 02 20 20 20 -- 11 11",  // O
    "11 21 21 12 01 01 01 11 20 12 12 12 12 11 20 20 20 -- 11 12",  // P
    "20 20 20 20 20 20 20 20 20 20 20 20 20 20 00 00 00 -- 11 12",  // Q
    "20 20 20 20 20 20 20 20 20 20 20 20 11 12 02 02 02 -- 11 12",  // R
    "20 20 20 20 20 20 20 20 20 20 21 21 21 21 00 00 10 -- 11 12",  // S
    "11 11 11 11 20 20 20 20 20 20 00 12 12 10 00 11 11 -- 11 12",  // T
    "12 02 02 02 10 10 10 20 20 20 11 11 11 11 00 00 10 -- 11 12",  // U
    "12 02 02 02 20 20 20 20 20 20 11 11 11 12 00 00 10 -- 11 12",  // V
};
constexpr size_t kLevelCell = 3;  // two digits and a space
static_assert(kProfileLevels[0].size() == kTradedGoods * kLevelCell - 1);

// A level digit of a profile's row; -1 for "-".
int LevelDigit(int32_t profile, size_t row, size_t which) {
  const char c = kProfileLevels[static_cast<size_t>(profile)][row * kLevelCell + which];
  return c == '-' ? -1 : c - '0';
}

// Every other kind is priced as this one.
constexpr uint32_t kFallbackPricedKind = 7;
constexpr float kPortPriceShare = 0.9f;
constexpr double kSellingMarkUp = 1.25;

}  // namespace

void CPort::StockAndPrice() {
  // Lock-step: the one draw of the port's creation, the entry itself.
  stockRoll_ = static_cast<float>(GameRandomWord()) * kRandomWordScale;
  const float u = stockRoll_;
  // A profile outside the table has no row: the record reader refuses one.
  if (goodsProfile_ < 0 || goodsProfile_ >= kGoodsProfiles) return;
  for (size_t row = 0; row < kTradedGoods; ++row) {
    const TradedGood& good = kTradedGoodsTable[row];
    const int p = LevelDigit(goodsProfile_, row, 0);
    const int q = LevelDigit(goodsProfile_, row, 1);
    float f = ((p < 0 ? kUnlevelledValue : kLevelValues[static_cast<size_t>(p)]) + u) * good.basePrice;
    if (f < 1.0f) f = 1.0f;
    prices_[good.kind] = f * kPortPriceShare;
    if (q < 0) continue;
    const double stock = std::floor(std::fabs(kLevelValues[static_cast<size_t>(q)] - u) * good.stockScale + 0.5);
    const auto count = static_cast<uint16_t>(stock);
    if (count != 0) cargo_->AddItem(CSupplyBox(good.kind, f, good.aux, count));
  }
}

float CPort::GetPrice(uint32_t kind) const { return prices_[kind < kPricedKinds ? kind : kFallbackPricedKind]; }

int32_t CPort::GetBuyingPrice(uint32_t kind) const {
  return static_cast<int32_t>(std::floor(static_cast<double>(GetPrice(kind)) + 0.5));
}

int32_t CPort::GetSellingPrice(uint32_t kind) const {
  return static_cast<int32_t>(std::floor(static_cast<double>(GetPrice(kind)) * kSellingMarkUp + 0.5));
}

std::string CPort::GetLevelLetters() const {
  char text[8];
  std::snprintf(text, sizeof text, "%c,%c", static_cast<char>('E' - techLevel_), static_cast<char>('A' + goodsProfile_));
  return text;
}

uint32_t CPort::GetGarrison() const {
  uint32_t full = 0;
  for (uint32_t i = 0; i < CountedBuildings(); ++i) full += buildings_[i]->fullGarrison;
  return full;
}

uint32_t CPort::GetGarrisonNow() const {
  int64_t now = 0;
  for (const auto& b : buildings_) now += b->garrison;
  return now > 0 ? static_cast<uint32_t>(now) : 0;
}

std::string CPort::Describe(uint32_t relation, std::string_view nationName) const {
  const char* word = relation == 1 ? "Friendly" : relation == 2 ? "Hostile" : "Neutral";
  const uint32_t full = GetGarrison();
  // Made safe: a port without a counted garrison shows 0% instead of dividing by zero.
  const auto percent =
      full == 0 ? 0u : static_cast<uint32_t>(std::floor(100.0 * GetGarrisonNow() / static_cast<double>(full) + 0.5));
  const std::string letters = GetLevelLetters();
  return "The " + std::string(nationName) + " (" + word + ") port of " + name_ + ", Tech Level " + letters[0] +
         ", Goods Profile " + letters[2] + ", " + std::to_string(percent) + "% Garrisoned";
}

void CPort::AddItem(uint32_t kind, float value, uint16_t aux, uint16_t count) {
  cargo_->AddItem(CSupplyBox(kind, value, aux, count));
}

bool CPort::AddSpecialItem(int32_t number) {
  const MissionSpecialItem* item = GetMissionSpecialItem(number);
  // Made safe: an entry without an item adds nothing rather than a crate of no kind.
  if (item == nullptr || item->kind == kNoSpecialItemKind) return false;
  cargo_->AddItem(item->Box());
  return true;
}

bool CPort::HasCargoItem(uint32_t kind) const { return cargo_->HasKind(kind); }
