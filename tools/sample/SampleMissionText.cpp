// The sample mission text file, "Data Files\missions.txt": a section for every campaign mission of
// the sample world file, each with every key, written from that mission's own records so that the
// briefing names the ships, ports and goals the mission has.
#include <cstdio>
#include <string>

#include "core/Mission.h"
#include "core/WorldFile.h"
#include "tools/sample/SampleBaggage.h"
#include "tools/sample/SampleLand.h"
#include "tools/sample/SampleWorldFile.h"

namespace sample {
namespace {

// Builds the mission text as one string and adds it to the baggage contents. MakeMissionText makes
// the campaign land, derives the world sections from it, writes a header with four counts, then
// has MissionSection write each mission's block. The name helpers turn the ids in an objective
// into words, with a general phrase for an id they cannot resolve. The prefixes here, the count
// keys and the mission counts share one side index, so their order must agree.
constexpr const char* kPrefixes[4] = {"A", "D", "NP", "SP"};
constexpr const char* kCrLf = "\r\n";

// The id is an index into the section's ships; one out of range or a ship without a name gives the
// general phrase, so the sentence still reads.
std::string ShipName(const worldfile::Section& s, uint32_t id) {
  if (id < s.ships.size() && !s.ships[id].shipName.empty()) return "the " + s.ships[id].shipName;
  return "the ship";
}

std::string PortName(const SampleLand& land, uint32_t port) {
  return port < land.ports.size() ? land.ports[port].name : "the port";
}

// Items are matched by their number field, not by position, and the first match wins.
std::string ItemName(const worldfile::Section& s, uint32_t item) {
  for (const worldfile::ItemRecord& i : s.items)
    if (i.number == item) return i.name;
  return "the cargo";
}

// The type decides what the two fields mean: subject is a ship or, for kPortOfNation, a port,
// while parameter is an item or a port.
std::string ObjectiveLine(const worldfile::Section& s, const SampleLand& land, const worldfile::Objective& o) {
  switch (o.type) {
    case CMission::kShipExists: return "Keep " + ShipName(s, o.subject) + " afloat.";
    case CMission::kShipGone: return "Sink or take " + ShipName(s, o.subject) + ".";
    case CMission::kShipCarries: return "Bring " + ItemName(s, o.parameter) + " aboard your ship.";
    case CMission::kShipNearPort: return "Sail to " + PortName(land, o.parameter) + ".";
    case CMission::kShipOfNation: return "See that " + ShipName(s, o.subject) + " sails under our flag.";
    case CMission::kPortOfNation: return "Take " + PortName(land, o.subject) + " for our nation.";
    default: return "Carry out your orders.";
  }
}

// One mission's section. Every third mission's briefing runs to a second page.
std::string MissionSection(const std::string& name, const worldfile::Section& s, const SampleLand& land, uint32_t index) {
  std::string text = "[" + name + "]" + kCrLf;
  text += "Mission_Name = " + s.text1 + kCrLf;
  text += std::string("Mission_Text") + kCrLf + "{" + kCrLf;
  text += s.text2 + kCrLf;
  // The index restarts at 0 for each side, so 2, 5 and 8 give the second page to missions 03, 06
  // and 09.
  if (index % 3 == 2) {
    text += std::string("<PAGE BREAK>") + kCrLf;
    text += "The enemy's squadrons are reported along the coast. Mind the shore batteries, keep your powder dry"
            " and your crew at their stations." +
            std::string(kCrLf);
  }
  text += std::string("}") + kCrLf;
  text += std::string("Mission_Success") + kCrLf + "{" + kCrLf + s.text3 + kCrLf + "}" + kCrLf;
  text += std::string("Mission_Failure") + kCrLf + "{" + kCrLf +
          "The mission has failed, Captain. The Admiralty expects better of you." + kCrLf + "}" + kCrLf;
  const size_t lines = s.objectives.size() < 10 ? s.objectives.size() : 10;
  text += "Number = " + std::to_string(lines) + kCrLf;
  for (size_t n = 1; n <= lines; ++n)
    text += std::string(1, static_cast<char>('0' + n)) + " = " + ObjectiveLine(s, land, s.objectives[n - 1]) + kCrLf;
  text += kCrLf;
  return text;
}

}  // namespace

std::string MakeMissionText() {
  // The sections and the port names must come from this same land, since objectives refer to ports
  // by index.
  const SampleLand land = MakeCampaignLand();
  const std::vector<worldfile::Section> sections = MakeCampaignWorldSections(ScenarioLand::Of(land));
  std::string text = std::string("[Header]") + kCrLf + "Version = 0" + kCrLf;
  static const char* const kCounts[4] = {"Count_A", "Count_D", "Count_NP", "Count_SP"};
  for (size_t side = 0; side < 4; ++side)
    text += std::string(kCounts[side]) + " = " + std::to_string(worldfile::kCampaignMissions[side]) + kCrLf;
  text += kCrLf;
  // Runs on across the sides while m restarts, so the sections must lie in the order of kPrefixes.
  size_t at = 0;
  for (size_t side = 0; side < 4; ++side)
    for (uint32_t m = 0; m < worldfile::kCampaignMissions[side] && at < sections.size(); ++m, ++at) {
      char name[16];
      // With side 2 and m 0 this gives "NP01".
      std::snprintf(name, sizeof name, "%s%02u", kPrefixes[side], m + 1);
      text += MissionSection(name, sections[at], land, m);
    }
  return text;
}

void AddMissionTextContent(BaggageContents& contents) { contents.AddText("Data Files\\missions.txt", MakeMissionText()); }

}  // namespace sample
