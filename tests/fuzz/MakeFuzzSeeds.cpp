// Writes the fuzz targets' seed corpora from the sample data: make_fuzz_seeds <folder> fills
// <folder>/<target>/ with one file per seed.
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/DesyncReport.h"
#include "core/Roster.h"
#include "core/SaveFolder.h"
#include "core/SaveJournal.h"
#include "core/WorldFile.h"
#include "net/NetPacket.h"
#include "audio/Wav.h"
#include "platform/BmpFile.h"
#include "platform/Files.h"
#include "platform/media/MovieDecoder.h"
#include "platform/media/MusicFile.h"
#include "sim/Cargo.h"
#include "sim/MobileMissionRecord.h"
#include "sim/SpecialItems.h"
#include "tests/fuzz/FuzzInputs.h"
#include "tools/sample/ArchiveWriter.h"
#include "tools/sample/SampleBaggage.h"
#include "tools/sample/SampleLand.h"
#include "tools/sample/SampleWorldFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Larger pictures (the splash screen) are left out: libFuzzer sizes its inputs by the largest
// seed, and every mutation of a large input costs its whole size.
constexpr size_t kLargestPicture = 40 * 1024;

// The sample pictures small enough to seed with.
std::vector<sample::ArchiveMember> SmallPictures(const sample::BaggageContents& contents) {
  std::vector<sample::ArchiveMember> pictures;
  for (const sample::Member& member : contents.bag2)
    if (member.bytes.size() <= kLargestPicture) pictures.push_back(member);
  return pictures;
}

// A target's seeds by file name; a seed whose bytes another one already has is left out.
class Corpus {
 public:
  void Add(const std::string& target, const std::string& name, const Bytes& bytes) {
    if (!seen_[target].insert(bytes).second) return;
    std::string file;
    for (char c : name) file.push_back(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ? c : '_');
    seeds_[target][file] = bytes;
  }
  void Add(const std::string& target, const std::string& name, const std::string& text) {
    Add(target, name, Bytes(text.begin(), text.end()));
  }

  bool Write(const std::string& folder) const {
    for (const auto& [target, seeds] : seeds_) {
      const std::string dir = folder + "/" + target;
      if (!plat::createDirectories(dir)) return Fail("cannot create " + dir);
      for (const auto& [name, bytes] : seeds) {
        const std::string path = dir + "/" + name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) return Fail("cannot write " + path);
        const size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), file);
        if (std::fclose(file) != 0 || written != bytes.size()) return Fail("cannot write " + path);
      }
    }
    return true;
  }

 private:
  static bool Fail(const std::string& why) {
    std::fprintf(stderr, "make_fuzz_seeds: %s\n", why.c_str());
    return false;
  }
  std::map<std::string, std::map<std::string, Bytes>> seeds_;
  std::map<std::string, std::set<Bytes>> seen_;
};

Bytes Archive(const std::vector<sample::ArchiveMember>& members) {
  auto bytes = sample::buildArchive(members);
  if (!bytes) std::abort();
  return *bytes;
}

// The picture of an image record, top row first.
std::vector<uint16_t> PixelsOf(const Bytes& record, uint16_t& width, uint16_t& height) {
  plat::ByteReader in(record);
  width = in.u16();
  height = in.u16();
  const size_t rowPixels = (static_cast<size_t>(width) + 1) & ~size_t{1};
  std::vector<uint16_t> pixels(static_cast<size_t>(width) * height);
  for (size_t row = height; row-- > 0;) {
    for (size_t x = 0; x < rowPixels; ++x) {
      const uint16_t p = in.u16();
      if (x < width) pixels[row * width + x] = p;
    }
  }
  return pixels;
}

// A BMP of a kind the game's writers do not make: 1, 4 or 8 bits with a colour table (after a
// core header of 12 bytes or a longer one), 16 or 32 bits plain or with channel masks, any row
// order. The pixels are a pattern.
Bytes HandMadeBmp(uint16_t bits, uint32_t headerSize, uint32_t compression, int32_t width, int32_t height) {
  const bool core = headerSize == 12;
  const uint32_t entries = bits <= 8 ? 1u << bits : 0;
  const uint32_t trailingMasks = compression == 3 && headerSize == 40 ? 12 : 0;
  const uint32_t offset = 14 + headerSize + trailingMasks + entries * (core ? 3 : 4);
  const uint32_t rows = static_cast<uint32_t>(height < 0 ? -height : height);
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * bits + 31) / 32 * 4;
  const uint32_t masks[3] = {bits == 16 ? 0xF800u : 0xFF0000u, bits == 16 ? 0x07E0u : 0x00FF00u,
                             bits == 16 ? 0x001Fu : 0x0000FFu};
  plat::ByteWriter out;
  out.u8('B');
  out.u8('M');
  out.u32(offset + rowBytes * rows);
  out.u32(0);
  out.u32(offset);
  out.u32(headerSize);
  if (core) {
    out.u16(static_cast<uint16_t>(width));
    out.u16(static_cast<uint16_t>(height));
    out.u16(1);
    out.u16(bits);
  } else {
    out.i32(width);
    out.i32(height);
    out.u16(1);
    out.u16(bits);
    out.u32(compression);
    out.u32(rowBytes * rows);
    out.u32(2835);
    out.u32(2835);
    out.u32(entries);
    out.u32(0);
    // The longer headers hold the masks where the short one is followed by them.
    for (uint32_t i = 0; i < 3 && (compression == 3 || headerSize > 40); ++i) out.u32(compression == 3 ? masks[i] : 0);
    while (out.size() < 14 + headerSize) out.u8(0);
  }
  for (uint32_t entry = 0; entry < entries; ++entry) {
    out.u8(static_cast<uint8_t>(entry * 37));
    out.u8(static_cast<uint8_t>(entry * 91));
    out.u8(static_cast<uint8_t>(255 - entry));
    if (!core) out.u8(0);
  }
  for (uint32_t i = 0; i < rowBytes * rows; ++i) out.u8(static_cast<uint8_t>(i * 29 + i / rowBytes * 7));
  return std::move(out.data());
}

void AddArchiveSeeds(Corpus& corpus, const sample::BaggageContents& contents) {
  corpus.Add("FuzzArchive", "Bag1.slt", Archive(contents.bag1));
  // A few pictures, not the whole image archive.
  const std::vector<sample::ArchiveMember> small = SmallPictures(contents);
  std::vector<sample::ArchiveMember> pictures;
  for (size_t i = 0; i < small.size() && pictures.size() < 4; i += small.size() / 4 + 1) pictures.push_back(small[i]);
  corpus.Add("FuzzArchive", "Bag2-four-pictures.slt", Archive(pictures));
  corpus.Add("FuzzArchive", "empty.slt", Archive({}));
}

void AddPictureSeeds(Corpus& corpus, const sample::BaggageContents& contents) {
  const std::vector<sample::ArchiveMember> small = SmallPictures(contents);
  for (const sample::Member& member : small) {
    corpus.Add("FuzzImageRecord", member.name, member.bytes);
    corpus.Add("FuzzImageStrip", member.name, member.bytes);
  }
  for (size_t i = 0; i < small.size(); i += small.size() / 3 + 1) {
    uint16_t width = 0, height = 0;
    std::vector<uint16_t> pixels = PixelsOf(small[i].bytes, width, height);
    const plat::PixelView view{pixels.data(), width, width, height};
    corpus.Add("FuzzBmpFile", small[i].name + "-24.bmp", plat::encodeBmp24(view));
    corpus.Add("FuzzBmpFile", small[i].name + "-16.bmp", plat::encodeBmp16(view));
  }
  struct Kind {
    uint16_t bits;
    uint32_t headerSize, compression;
    int32_t width, height;
  };
  for (const Kind& k : {Kind{1, 40, 0, 13, 5}, Kind{4, 40, 0, 9, -4}, Kind{8, 40, 0, 6, 6}, Kind{8, 12, 0, 5, 3},
                        Kind{4, 12, 0, 7, 2}, Kind{24, 40, 0, 5, -3}, Kind{16, 40, 0, 7, 2}, Kind{16, 40, 3, 4, 4},
                        Kind{32, 40, 0, 3, 3}, Kind{32, 108, 3, 3, -2}, Kind{16, 124, 3, 5, 5}, Kind{8, 56, 0, 4, 4}}) {
    const std::string name = std::to_string(k.bits) + "-bit-header-" + std::to_string(k.headerSize) + "-compression-" +
                             std::to_string(k.compression) + (k.height < 0 ? "-top-down" : "") + ".bmp";
    corpus.Add("FuzzBmpFile", name, HandMadeBmp(k.bits, k.headerSize, k.compression, k.width, k.height));
  }
  // The headers of 32768 x 32768 pixels at one bit, with the pixels of one: more pixels than
  // any picture read.
  Bytes huge = HandMadeBmp(1, 40, 0, 1, 1);
  for (const size_t at : {size_t{18}, size_t{22}}) {
    huge[at] = 0x00;
    huge[at + 1] = 0x80;
  }
  corpus.Add("FuzzBmpFile", "32768-by-32768-at-1-bit-headers.bmp", huge);
}

// Runs of records as the host relays them: a tick behind two commands, numbered out of order,
// with a report and a request the host takes out; split into messages by the first byte.
void AddNetPacketSeeds(Corpus& corpus) {
  CNetPacket p;
  p.AppendRecord(SET_RUDDER, 0x00030002u, 40);
  p.AppendRecord(NET_CONN_OPENED, 0x100, 0x100FF);
  p.AppendRecord(SET_RUDDER, 0x00030001u, 30);
  p.AppendRecord(NET_TICK, 3, 7);
  p.AppendRecord(NET_TICK_PROCESSED, 0xFFFF1234u, 6);
  p.AppendRecord(NET_RESEND_MESSAGE_REQUEST, 2u << 16, 1);
  p.AppendRecord(PAUSE_GAME, 0, 0);
  Bytes whole{0};
  whole.insert(whole.end(), p.Bytes().begin(), p.Bytes().end());
  corpus.Add("FuzzNetPacket", "relayed-run", whole);
  Bytes split = whole;
  split[0] = netrecord::kBytes;
  corpus.Add("FuzzNetPacket", "one-record-a-message", split);
}

// A desync report of two ticks and two mobiles, as a peer writes it.
void AddDesyncReportSeeds(Corpus& corpus) {
  corpus.Add("FuzzDesyncReport", "two-ticks-two-mobiles",
             std::string(desync::kHeader) +
                 "\nnamed tick 7\nlocal tick 8\nring 2\ntick 6 2\n  0 0000ABCD\n  1 12345678\ntick 7 2\n  0 0000ABCE\n"
                 "  1 12345678\nmobile 0 Captain Test\n  class 3\n  preciseX 1024.5\n  hits 2\nmobile 1 \n  class 9\nend\n");
}

void AddWorldFileSeeds(Corpus& corpus) {
  const sample::SampleLand campaign = sample::MakeCampaignLand();
  const auto sections = sample::MakeCampaignWorldSections(sample::ScenarioLand::Of(campaign));
  for (size_t i = 0; i < sections.size(); ++i) {
    const Bytes body = sample::EncodeMissionSection(sections[i]);
    corpus.Add("FuzzWorldFileSection", "veyra-section-" + std::to_string(i), body);
    corpus.Add("FuzzMissionSection", "veyra-section-" + std::to_string(i), body);
  }
  const Bytes campaignLand = sample::EncodeLandSection(campaign);
  // A land section with the discovered-ports block of the campaign's first mission behind it.
  plat::ByteWriter discovered;
  discovered.u32(2);
  discovered.u8(0x2D);
  discovered.u8(0x01);
  Bytes withBlock = campaignLand;
  withBlock.insert(withBlock.end(), discovered.data().begin(), discovered.data().end());
  corpus.Add("FuzzLandSection", "veyra-land", campaignLand);
  corpus.Add("FuzzLandSection", "veyra-land-and-discovered-ports", withBlock);
  // The largest grid a land may have, in a section of a few bytes.
  corpus.Add("FuzzLandSection", "open-sea-4096-by-4096", sample::EncodeLandSection(sample::SampleLand::Sea(4096, 4096)));

  const Bytes veyra = sample::MakeCampaignWorldFile();
  for (auto [side, mission] : {std::pair{0u, 1u}, std::pair{1u, 5u}, std::pair{0u, 3u}, std::pair{2u, 12u}, std::pair{3u, 2u}}) {
    Bytes input{fuzz::CampaignChoice(side, mission)};
    input.insert(input.end(), veyra.begin(), veyra.end());
    corpus.Add("FuzzWorldFile", "veyra-side-" + std::to_string(side) + "-mission-" + std::to_string(mission), input);
  }

  for (int map = 1; map <= 10; ++map) {
    const std::string name = "dmatch" + std::to_string(map);
    const sample::SampleLand land = sample::MakeDeathmatchLand(map);
    const auto mapSections = sample::MakeDeathmatchWorldSections(map, sample::ScenarioLand::Of(land));
    for (size_t i = 0; i < mapSections.size(); ++i)
      corpus.Add("FuzzWorldFileSection", name + "-section-" + std::to_string(i), sample::EncodeMissionSection(mapSections[i]));
    corpus.Add("FuzzMissionSection", name + "-section-72",
               sample::EncodeMissionSection(mapSections[worldfile::kMultiplayerSection]));
    corpus.Add("FuzzLandSection", name + "-land", sample::EncodeLandSection(land));
    const uint32_t players = map % 2 == 0 ? fuzz::kMostPlayers : 2;
    Bytes input{fuzz::MapChoice(players)};
    const Bytes file = sample::MakeDeathmatchWorldFile(map);
    input.insert(input.end(), file.begin(), file.end());
    corpus.Add("FuzzWorldFile", name + "-" + std::to_string(players) + "-players", input);
  }
}

void AddTextSeeds(Corpus& corpus, const sample::BaggageContents& contents) {
  for (const sample::Member& member : contents.bag1) corpus.Add("FuzzSailingTables", member.name, member.bytes);
  for (const sample::Member& member : contents.files)
    if (member.name.ends_with(".dat")) corpus.Add("FuzzTextFile", member.name, member.bytes);
  corpus.Add("FuzzTextFile", "multiplayer-start-unix-lines", "Multiplayer start (1 = yes)\n1\n");
  corpus.Add("FuzzTextFile", "no-last-line-end", "first\r\nsecond");
  corpus.Add("FuzzSettings", "Saltreach.ini",
             "[Defaults]\nFull Screen Mode=FALSE\nShow Movies=TRUE\nPlay Sound FX=TRUE\nPlay Redbook Audio=FALSE\n"
             "Preload Land Bitmaps=TRUE\n\n");
  corpus.Add("FuzzSettings", "comments-and-escapes.ini",
             "; a comment\r\n# another\r\n[Defaults]\r\n  Captain = Line one\\nline two\\\\ \r\norphan\r\n[Empty]\r\n");
}

// Cargo records as the writer makes them: an empty hold, a warship's stores, a merchant's goods
// with a special item, a hold at a record's limits, and all the gold a record holds.
void AddCargoSeeds(Corpus& corpus) {
  struct Hold {
    const char* name;
    uint32_t gold;
    std::vector<CSupplyBox> boxes;
  };
  const Hold holds[] = {
      {"empty-hold", 0, {}},
      {"warship-stores", 1500,
       {CSupplyBox(0, 1.0f, 100, 2), CSupplyBox(2, 1.5f, 100, 6), CSupplyBox(7, 20.0f, 200, 12),
        CSupplyBox(6, 18.0f, 200, 4), CSupplyBox(12, 40.0f, 1, 3), CSupplyBox(14, 45.0f, 1, 5)}},
      {"merchant-goods", 12345,
       {CSupplyBox(19, 80.0f, 50, 10), CSupplyBox(21, 95.5f, 50, 8), CSupplyBox(24, 150.0f, 20, 7),
        CSupplyBox(27, 500.0f, 1, 1), CSupplyBox(30, 3.0f, 1, 2), GetMissionSpecialItem(3)->Box()}},
      {"record-limits", 0xFFFFFFFFu, {CSupplyBox(29, 4294967040.0f, 255, 255), CSupplyBox(42, 0.0f, 0, 1)}},
      {"all-the-gold", 0xFFFFFFFFu, {}},
  };
  for (const Hold& hold : holds) {
    CCargo cargo(0);
    cargo.SetGold(hold.gold);
    for (const CSupplyBox& box : hold.boxes) cargo.AddItem(box);
    plat::ByteWriter out;
    std::string error;
    if (!cargo.Write(out, &error)) {
      std::fprintf(stderr, "make_fuzz_seeds: %s\n", error.c_str());
      std::abort();
    }
    corpus.Add("FuzzCargoRecord", hold.name, out.data());
  }
}

// Carry-over files as a won mission writes them: the campaign land's discovered ports (one
// byte for its six ports, or the 26 bytes of a larger land), then a warship's, a merchant's and
// a launch's ship record; and a record whose gold leaves room for little more than its goods.
void AddCarryOverSeeds(Corpus& corpus) {
  struct Ship {
    const char* name;
    uint16_t crew;
    uint16_t sunk;
    std::array<uint8_t, missionrecord::kGunBytes> guns;
    std::array<uint8_t, missionrecord::kSettingBytes> settings;
    std::vector<CSupplyBox> hold;
    size_t discoveryBytes;
    uint32_t gold = 2500;
  };
  constexpr uint8_t kNone = missionrecord::kNoLevel;
  const Ship ships[] = {
      {"warship", 180, 3, {2, 2, kNone, kNone, 1, kNone, kNone, 3, kNone, 1}, {1, 2, 3, 4, 1, 2, 3, 4, 1},
       {CSupplyBox(0, 1.0f, 100, 2), CSupplyBox(7, 20.0f, 200, 12), CSupplyBox(14, 45.0f, 1, 5)}, 1},
      {"merchant", 40, 0, missionrecord::NoLevels<missionrecord::kGunBytes>(), {0, 1, 0, 2, 0, 0, 1, 0, 0},
       {CSupplyBox(19, 80.0f, 50, 10), CSupplyBox(24, 150.0f, 20, 7)}, 26},
      {"launch", 12, 1, missionrecord::NoLevels<missionrecord::kGunBytes>(),
       missionrecord::NoLevels<missionrecord::kSettingBytes>(), {}, 1},
      {"gold-at-the-limit", 30, 0, missionrecord::NoLevels<missionrecord::kGunBytes>(), {0, 1, 0, 2, 0, 0, 1, 0, 0},
       {CSupplyBox(7, 20.0f, 200, 5)}, 1, 0xFFFFFF73u},
  };
  for (const Ship& ship : ships) {
    CCargo cargo(0);
    cargo.SetGold(ship.gold);
    for (const CSupplyBox& box : ship.hold) cargo.AddItem(box);
    plat::ByteWriter hold;
    if (!cargo.Write(hold, nullptr)) std::abort();
    missionrecord::ShipRecord record;
    record.crew = ship.crew;
    record.shipsSunk = ship.sunk;
    record.guns = ship.guns;
    record.settings = ship.settings;
    record.cargo = hold.data();
    plat::ByteWriter file;
    file.u32(static_cast<uint32_t>(ship.discoveryBytes));
    for (size_t i = 0; i < ship.discoveryBytes; ++i) file.u8(static_cast<uint8_t>(0x15 * (i + 1)));
    missionrecord::Encode(record, file);
    corpus.Add("FuzzCarryOverFile", ship.name, file.data());
  }
}

// Rosters as the game writes them: none yet, two captains with progress, a full roster with
// every campaign open, and names in the two longer length forms.
void AddRosterSeeds(Corpus& corpus) {
  CCaptainRoster empty;
  corpus.Add("FuzzRoster", "no-captains", empty.Write());
  CCaptainRoster two;
  two.Add("Anne Bonny");
  two.Add("Bo");
  two.RaiseBestMission(0, 0, 24);
  two.RaiseBestMission(0, 1, 3);
  two.OpenNorthPirate(0);
  two.SetCurrent(1);
  corpus.Add("FuzzRoster", "two-captains", two.Write());
  CCaptainRoster full;
  for (uint32_t i = 0; i < CCaptainRoster::kMaxCaptains; ++i) {
    full.Add("Captain " + std::to_string(i));
    full.OpenNorthPirate(i);
    full.OpenSouthPirate(i);
    for (int32_t campaign = 0; campaign < 4; ++campaign) full.RaiseBestMission(i, campaign, i + 1);
  }
  full.Remove(3);
  full.Add("Joined after a deletion");
  corpus.Add("FuzzRoster", "full-after-a-deletion", full.Write());
  CCaptainRoster longNames;
  longNames.Add(std::string(300, 'n'));
  longNames.Add(std::string(CCaptainRoster::kMaxNameLength, 'l'));
  corpus.Add("FuzzRoster", "long-names", longNames.Write());
}

// Journals as a captain's deletion and a damaged roster's setting aside write them, part done.
void AddJournalSeeds(Corpus& corpus) {
  using savejournal::Step;
  savejournal::Journal deletion;
  deletion.steps = {{Step::kWrite, kPlayersFileName, {}, {0, 0, 0, 0, 0, 0, 0, 0}},
                    {Step::kDelete, "m1ang3.slt", {}, {}},
                    {Step::kMove, "m2ang1.slt", "m1ang1.slt", {}}};
  deletion.done = 1;
  corpus.Add("FuzzSaveJournal", "captain-deletion", savejournal::Encode(deletion));
  savejournal::Journal aside;
  aside.steps = {{Step::kMakeFolder, "Damaged roster 1", {}, {}},
                 {Step::kMove, kPlayersFileName, std::string("Damaged roster 1\\") + kPlayersFileName, {}},
                 {Step::kMove, "m0ang2.slt", "Damaged roster 1\\m0ang2.slt", {}}};
  corpus.Add("FuzzSaveJournal", "roster-aside", savejournal::Encode(aside));
}

// Every generated model file.
void AddModelSeeds(Corpus& corpus, const sample::BaggageContents& contents) {
  for (const sample::Member& member : contents.files)
    if (member.name.rfind("MobileModels\\", 0) == 0) corpus.Add("FuzzShipModel", member.name, member.bytes);
}

// A short tune as WAV and as FLAC, and a small movie: each kind's first byte, then its file.
void AddMediaSeeds(Corpus& corpus, const std::string& scratch) {
  std::vector<int16_t> tune(2000);
  for (size_t i = 0; i < tune.size(); ++i) tune[i] = static_cast<int16_t>((i % 40) * 500 - 10000);
  plat::MovieContent movie;
  movie.width = 16;
  movie.height = 8;
  movie.fps = 5;
  movie.pictures.assign(4, std::vector<uint16_t>(16 * 8, 0x1234));
  movie.soundRate = 8000;
  movie.sound.assign(6400, 300);
  const struct {
    const char* name;
    uint8_t kind;
  } files[] = {{"tune.wav", 0}, {"tune.flac", 0}, {"movie.avi", 1}};
  plat::createDirectories(scratch);
  for (const auto& f : files) {
    const std::string path = scratch + "/" + f.name;
    std::string error;
    const bool written = f.kind == 0 ? plat::writeMusicFile(path, tune, 8000, 1, &error)
                                     : plat::writeMovieFile(path, movie, &error);
    if (!written) {
      std::fprintf(stderr, "make_fuzz_seeds: %s\n", error.c_str());
      continue;
    }
    Bytes bytes{f.kind};
    std::FILE* in = std::fopen(path.c_str(), "rb");
    for (int c; in != nullptr && (c = std::fgetc(in)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
    if (in != nullptr) std::fclose(in);
    corpus.Add("FuzzMediaFile", f.name, bytes);
    std::remove(path.c_str());
  }
}

}  // namespace

// A few of the sample sounds, one of each format, and hand-made files of the chunks a reader
// meets: a list chunk first, the data before the format, an odd chunk size.
void AddSoundSeeds(Corpus& corpus, const sample::BaggageContents& contents) {
  constexpr size_t kLargestSound = 16 * 1024;
  std::set<std::string> formats;
  for (const sample::Member& member : contents.files) {
    if (member.name.size() < 4 || member.name.compare(member.name.size() - 4, 4, ".wav") != 0) continue;
    if (member.bytes.size() > kLargestSound || member.bytes.size() < 36) continue;
    const std::string format(member.bytes.begin() + 20, member.bytes.begin() + 36);
    if (formats.insert(format).second) corpus.Add("FuzzWavFile", member.name, member.bytes);
  }
  const Bytes body = EncodeWav(PcmFormat(2, 11025, 8), Bytes{1, 2, 3, 4, 5, 6});
  auto riff = [](std::initializer_list<std::pair<const char*, Bytes>> chunks) {
    Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto& [id, bytes] : chunks) {
      b.insert(b.end(), id, id + 4);
      const uint32_t n = static_cast<uint32_t>(bytes.size());
      for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(n >> (8 * i)));
      b.insert(b.end(), bytes.begin(), bytes.end());
      if (n & 1) b.push_back(0);
    }
    const uint32_t n = static_cast<uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(n >> (8 * i));
    return b;
  };
  const Bytes format(body.begin() + 20, body.begin() + 36);
  const Bytes samples(body.begin() + 44, body.end());
  corpus.Add("FuzzWavFile", "list-first.wav", riff({{"LIST", {7, 7, 7}}, {"fmt ", format}, {"data", samples}}));
  corpus.Add("FuzzWavFile", "data-first.wav", riff({{"data", samples}, {"fmt ", format}}));
  corpus.Add("FuzzWavFile", "stereo-8.wav", body);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds <folder>\n");
    return 2;
  }
  const sample::BaggageContents contents = sample::BuildSampleBaggage();
  Corpus corpus;
  AddArchiveSeeds(corpus, contents);
  AddPictureSeeds(corpus, contents);
  AddWorldFileSeeds(corpus);
  AddNetPacketSeeds(corpus);
  AddDesyncReportSeeds(corpus);
  AddTextSeeds(corpus, contents);
  AddCargoSeeds(corpus);
  AddCarryOverSeeds(corpus);
  AddRosterSeeds(corpus);
  AddJournalSeeds(corpus);
  corpus.Add("FuzzMissionText", "sample-missions", sample::MakeMissionText());
  corpus.Add("FuzzMissionText", "open-ends", "[Header]\nVersion = 0\n[A01]\nMission_Name = x\nMission_Text{no end\nNumber = 2\n1 =");
  for (const sample::Member& member : contents.bag1)
    if (member.name.ends_with("_Officer_Text.dat")) corpus.Add("FuzzOfficerRemarks", member.name, member.bytes);
  corpus.Add("FuzzOfficerRemarks", "counts-past-end", "8\n\n3\n1\n2\n2\n2\n2\n2\n900000\n\na\nb\n");
  AddModelSeeds(corpus, contents);
  AddSoundSeeds(corpus, contents);
  AddMediaSeeds(corpus, std::string(argv[1]) + "-scratch");
  return corpus.Write(argv[1]) ? 0 : 1;
}
