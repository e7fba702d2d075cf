// The sample sounds: every WAV file the game names, short and synthesised, each of its kind
// (a cannon's boom, a splash, wood breaking, a voice's tone, an interface click).
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/Wav.h"
#include "tools/sample/SampleBaggage.h"

namespace sample {
namespace {

// Computes sounds from formulas and stores them as WAV files in the contents it is given.
// AddSoundContent walks the name tables and passes each entry's kind and a running number to
// Synthesise. That takes the format from ShapeOf, calls Sample once for each frame, packs the
// results as PCM bytes and has them encoded. The noise generator and the smoothing value live for
// one file and change from call to call, so frames must be computed in order.
constexpr double kPi = 3.14159265358979323846;

// A kind's position feeds the noise seed, so reordering the list changes the noisy sounds. A new
// kind needs a case in both ShapeOf and Sample, or it becomes a tenth of a second of silence.
enum class Kind : uint8_t { kBoom, kSplash, kWood, kVoice, kClick, kAmbient, kCrack, kMetal, kRope, kCheer };

// How a kind is written: its length and format. The formats differ on purpose, so that the
// sample data goes through every path of the reader (8 and 16 bits, mono and stereo, rates
// other than the mixer's).
struct Shape {
  double seconds;
  uint16_t channels;
  uint32_t rate;
  uint16_t bits;
};
Shape ShapeOf(Kind kind) {
  switch (kind) {
    case Kind::kBoom: return {0.7, 1, 22050, 16};
    case Kind::kSplash: return {0.5, 1, 11025, 8};
    case Kind::kWood: return {0.4, 1, 11025, 16};
    case Kind::kVoice: return {0.45, 1, 11025, 8};
    case Kind::kClick: return {0.05, 2, 11025, 8};
    case Kind::kAmbient: return {1.5, 2, 11025, 16};
    case Kind::kCrack: return {0.25, 1, 22050, 8};
    case Kind::kMetal: return {0.35, 1, 16000, 16};
    case Kind::kRope: return {0.6, 1, 11025, 8};
    case Kind::kCheer: return {0.8, 1, 11025, 8};
  }
  return {0.1, 1, 11025, 8};
}

// A small generator of our own, so that the files are the same on every machine.
struct Noise {
  uint32_t state;
  // The state wraps at 32 bits by design. Its low eight bits, the least random in such a
  // generator, are dropped; the other 24 are scaled to run from -1 to just under 1.
  double Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
  }
};

// One sample, -1..1, of a kind at time t of a sound `length` long; `variant` makes each file
// of a kind distinct.
double Sample(Kind kind, double t, double length, int variant, Noise& noise, double& smooth) {
  const double v = variant;
  // Full level until the last 0.02 seconds, then a straight fall to zero: a 0.05 second click is
  // at half level at 0.04.
  const double fade = std::min(1.0, (length - t) / 0.02);  // no click at the end
  switch (kind) {
    case Kind::kBoom: {
      // Because f itself is multiplied by t in the sine, the heard pitch falls twice as fast as f:
      // variant 0 starts at 55 Hz and ends near 11.
      const double f = (55.0 + 6.0 * v) * (1.0 - 0.4 * t / length);
      return fade * std::exp(-5.0 * t) * (0.7 * std::sin(2 * kPi * f * t) + 0.5 * noise.Next() * std::exp(-20.0 * t));
    }
    case Kind::kSplash: {
      // A low-pass filter: smooth moves part of the way towards each new noise value. The share is
      // a quarter for variant 0 and 0.6 for variant 7; a larger share sounds brighter.
      smooth += (noise.Next() - smooth) * (0.25 + 0.05 * v);
      return fade * std::min(1.0, t / 0.02) * std::exp(-6.0 * t) * smooth * 1.5;
    }
    case Kind::kWood: {
      // Noise in bursts: full strength for the first 30 percent of each cycle, a fifth for the
      // rest, with 40 cycles a second for variant 0.
      const double crackle = noise.Next() * (std::fmod(t * (40.0 + 7.0 * v), 1.0) < 0.3 ? 1.0 : 0.2);
      return fade * std::exp(-9.0 * t) * (0.6 * crackle + 0.4 * std::sin(2 * kPi * (280.0 + 20.0 * v) * t));
    }
    case Kind::kVoice: {
      const double f0 = 110.0 + 13.0 * v;
      double s = 0.0;
      for (int h = 1; h <= 5; ++h) s += std::sin(2 * kPi * f0 * h * t) / h;
      // The quarter-turn back makes the first syllable rise from silence. Variants give 4, 4.5 or
      // 5 syllables a second.
      const double syllables = 0.5 + 0.5 * std::sin(2 * kPi * (4.0 + 0.5 * (variant % 3)) * t - kPi / 2);
      return fade * std::min(1.0, t / 0.03) * syllables * s * 0.4;
    }
    case Kind::kClick: return fade * std::exp(-80.0 * t) * std::sin(2 * kPi * (1500.0 + 150.0 * v) * t);
    case Kind::kAmbient: {
      smooth += (noise.Next() - smooth) * (0.02 + 0.01 * (variant % 4));
      // No fade here. The swell makes one whole turn over the length, so its level at the end
      // matches the start.
      return smooth * 0.6 * (0.8 + 0.2 * std::sin(2 * kPi * t / length));
    }
    case Kind::kCrack: return fade * std::exp(-30.0 * t) * noise.Next();
    case Kind::kMetal:
      return fade * std::exp(-7.0 * t) * (std::sin(2 * kPi * (620.0 + 40.0 * v) * t) + 0.5 * std::sin(2 * kPi * 1710.0 * t));
    case Kind::kRope: {
      // The wobble is multiplied by t as well, so the pitch swings wider as the sound goes on.
      const double f = 180.0 + 30.0 * v + 60.0 * std::sin(2 * kPi * 3.0 * t);
      return fade * (0.4 * std::sin(2 * kPi * f * t) + 0.2 * noise.Next() * std::exp(-3.0 * t));
    }
    case Kind::kCheer: {
      double s = 0.0;
      for (int k = 0; k < 4; ++k) s += std::sin(2 * kPi * (150.0 + 37.0 * k + 9.0 * v) * t * (1.0 + 0.1 * std::sin(t * (3 + k))));
      // Four tones of at most 1 each, times 0.2, stay within 0.8, so the cheer is never clipped.
      return fade * std::min(1.0, t / 0.1) * 0.2 * s;
    }
  }
  return 0.0;
}

// The same kind and variant always give the same bytes, as nothing outside the two arguments is
// read.
std::vector<uint8_t> Synthesise(Kind kind, int variant) {
  const Shape shape = ShapeOf(kind);
  // A part frame is dropped: 0.45 seconds at 11025 gives 4961 frames.
  const auto frames = static_cast<size_t>(shape.seconds * shape.rate);
  // With variants 0 to 7 the first product stays below 104729, so no two pairs of kind and variant
  // share a seed.
  Noise noise{0x9E3779B9u ^ static_cast<uint32_t>(variant * 7919 + static_cast<int>(kind) * 104729)};
  double smooth = 0.0;
  std::vector<uint8_t> data;
  data.reserve(frames * shape.channels * (shape.bits / 8));
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / shape.rate;
    // Some formulas can pass 1, such as the metal's two added sines, so the value is clamped
    // before it is turned into an integer. Sampling outside the channel loop gives both channels
    // the same noise and moves the filter once a frame.
    const double s = std::max(-1.0, std::min(1.0, Sample(kind, t, shape.seconds, variant, noise, smooth)));
    for (uint16_t c = 0; c < shape.channels; ++c) {
      // The second channel of a stereo file a little quieter, so that its channels differ.
      const double x = c == 0 ? s : s * 0.8;
      if (shape.bits == 8) {
        // Eight-bit WAV samples are unsigned with silence at 128, so the result lies between 1 and
        // 255.
        data.push_back(static_cast<uint8_t>(std::lround(128.0 + x * 127.0)));
      } else {
        const auto v = static_cast<int16_t>(std::lround(x * 32000.0));
        // Low byte first, as WAV requires, whatever the byte order of the machine.
        data.push_back(static_cast<uint8_t>(v & 0xFF));
        data.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
      }
    }
  }
  return EncodeWav(PcmFormat(shape.channels, shape.rate, shape.bits), data);
}

struct Named {
  const char* name;
  Kind kind;
};

// Below "Sounds\".
constexpr Named kEffects[] = {
    {"Building_Hit1", Kind::kWood},     {"Building_Hit2", Kind::kWood},      {"Cannon1", Kind::kBoom},
    {"Cannon2", Kind::kBoom},           {"Cannon3", Kind::kBoom},            {"Cannon4", Kind::kBoom},
    {"Cannon_Fire_Hitting_Ship1", Kind::kWood}, {"Cannon_Fire_Hitting_Ship2", Kind::kWood},
    {"Cannon_Fire_Hitting_Ship3", Kind::kWood}, {"Cannon_Fire_Hitting_Ship4", Kind::kWood},
    {"Cannon_eff_low0", Kind::kBoom},   {"Cannon_eff_low1", Kind::kBoom},    {"Cannon_eff_med0", Kind::kBoom},
    {"Cannon_eff_med1", Kind::kBoom},   {"Cannon_eff_high0", Kind::kBoom},   {"Cannon_eff_high1", Kind::kBoom},
    {"Crew_Moving", Kind::kCheer},      {"Gun_Hit", Kind::kMetal},           {"Harpoon_Ship_Hit", Kind::kWood},
    {"Harpoon_Whale_Hit", Kind::kSplash}, {"Harpoon_cable_snap", Kind::kCrack}, {"Harpoon_in_air", Kind::kRope},
    {"Harpoon_reel_in", Kind::kRope},   {"Land_Collision1", Kind::kWood},    {"Land_Collision2", Kind::kWood},
    {"Land_Collision4", Kind::kWood},   {"Musket_Fire1", Kind::kCrack},      {"Musket_Fire2", Kind::kCrack},
    {"Musket_Fire3", Kind::kCrack},     {"Rudder_Hit", Kind::kWood},         {"Sails_Hit", Kind::kSplash},
    {"Ship_Collision1", Kind::kWood},   {"Ship_Collision2", Kind::kWood},    {"Ship_Collision3", Kind::kWood},
    {"Ship_Sinking1", Kind::kSplash},   {"Ship_Sinking2", Kind::kSplash},    {"Men_Cheering", Kind::kCheer},
    {"Men_Dying", Kind::kCheer},        {"Near_Shore", Kind::kAmbient},      {"Ocean_Loop", Kind::kAmbient},
    {"Port_Sound", Kind::kAmbient},     {"Seagull", Kind::kVoice},           {"Unfurl_Sails", Kind::kRope},
    {"Whale_Breech", Kind::kSplash},    {"wheel_down", Kind::kClick},        {"wheel_up", Kind::kClick},
    {"Splash_Sound1", Kind::kSplash},   {"Splash_Sound2", Kind::kSplash},    {"Splash_Sound3", Kind::kSplash},
    {"Splash_Sound4", Kind::kSplash},   {"Splash_Sound5", Kind::kSplash},    {"Boarding", Kind::kCheer},
    {"Wind_Sound0", Kind::kAmbient},    {"Wind_Sound1", Kind::kAmbient},     {"Wind_Sound2", Kind::kAmbient},
    {"Wind_Sound3", Kind::kAmbient},
};
// Below "Sounds\Interface\".
constexpr Named kInterface[] = {
    {"Icon_Cannon", Kind::kClick},   {"Icon_Damage_Repair", Kind::kClick}, {"Icon_Marines", Kind::kClick},
    {"Icon_Sailors", Kind::kClick},  {"Icon_Arm_Cannons", Kind::kMetal},   {"Icon_Command", Kind::kClick},
    {"Icon_Pursor", Kind::kClick},   {"Cursor_Move", Kind::kClick},        {"Menu Selection", Kind::kClick},
    {"Menu Unavail", Kind::kCrack},
};
// Below each voice set's folder, "Sounds\Anglish Dialog\" and "Sounds\Darn Dialog\".
constexpr const char* kVoices[] = {
    "Aye_sir1",      "Aye_sir2",       "Aye_sir3",       "Aye_sir4",       "Aye_sir5",
    "Hard_a_port1",  "Hard_a_port2",   "Hard_a_starboard1", "Hard_a_starboard2", "Hard_around1",
    "Hard_around2",  "Fire1",          "Fire2",          "Fire3",          "Men_to_guns1",
    "Men_to_guns2",  "Officer_down1",  "Sorry_captain1", "Sorry_captain2", "Launch_Away1",
    "Launch_Away2",  "Launch_Returning1", "Launch_Returning2", "Heave_to_mateys1", "Boarders_Away1",
    "Boarders_Away2",
};
constexpr const char* kVoiceFolders[] = {"Anglish Dialog", "Darn Dialog"};

}  // namespace

void AddSoundContent(BaggageContents& contents) {
  // The count runs on through all the tables, so a name inserted early changes the variant of
  // those after it.
  int variant = 0;
  auto add = [&](const std::string& name, Kind kind) {
    // The remainder keeps variants in 0 to 7, the range the seeds and filter shares rely on.
    // Entries of one kind whose places differ by a multiple of eight get the same sound.
    contents.files.push_back({"Sounds\\" + name + ".wav", Synthesise(kind, variant % 8)});
    ++variant;
  };
  for (const Named& n : kEffects) add(n.name, n.kind);
  for (const Named& n : kInterface) add(std::string("Interface\\") + n.name, n.kind);
  // The voice list has 26 names, so the same line in the second folder comes two variants further
  // on, modulo eight, and has a different pitch.
  for (size_t set = 0; set < std::size(kVoiceFolders); ++set)
    for (const char* voice : kVoices) add(std::string(kVoiceFolders[set]) + "\\" + voice, Kind::kVoice);
}

}  // namespace sample
