// The sample "Baggage" folder: everything the game reads, generated in its own formats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/MovieDecoder.h"
#include "tools/sample/ArchiveWriter.h"

namespace sample {

class Canvas;

// A file of the folder or a member of an archive: its path below the data folder, with
// backslashes, and its bytes.
using Member = ArchiveMember;

// What the generator writes, collected first so tests can look at it without a disk.
struct BaggageContents {
  std::vector<Member> bag1;   // text tables, in "Bag1.slt"
  std::vector<Member> bag2;   // pictures, in "Bag2.slt"
  std::vector<Member> files;  // loose files of the folder

  void AddImage(const std::string& name, const Canvas& picture);
  void AddText(const std::string& name, const std::string& text);
  void AddFile(const std::string& name, const std::string& text);
  const Member* FindImage(const std::string& name) const;
};

// Each subsystem adds its own files; every reader the game gains adds its sample content here.
void AddFrontEndContent(BaggageContents& contents);
void AddGraphicsContent(BaggageContents& contents);
// The sea view's colour bands, digit font, REM meter and clouds.
void AddSeaViewContent(BaggageContents& contents);
// The sailing tables of the text archive (wind modifiers, base sailing factors).
void AddWorldTablesContent(BaggageContents& contents);
// The land's pictures in the image archive: coasts and harbours, then the rest (below).
void AddLandContent(BaggageContents& contents);
// Plain land, details, buildings, batteries and the effect strips.
void AddLandTileContent(BaggageContents& contents);
// The world files: the campaign's "Editor Files\veyra.vyd" and the ten multiplayer maps.
void AddWorldFileContent(BaggageContents& contents);
// The 3-D models under "MobileModels" and their textures under "MobileTextures".
void AddModelContent(BaggageContents& contents);
// The ship control panel's pictures under "ShipInterface".
void AddPanelContent(BaggageContents& contents);
// The resource panel's pictures and the officers' remarks files.
void AddResourcePanelContent(BaggageContents& contents);
// The resource panel's ship and port pages' pictures (tools/sample/SampleInfoPages.cpp).
void AddInfoPagesContent(BaggageContents& contents);
// The resource panel's chart menu and options pages (tools/sample/SampleOptionPages.cpp).
void AddOptionPagesContent(BaggageContents& contents);

// The in-game dialogs' pictures: the yes/no questions and buttons, the goods icons, and the
// trade, loot, ship-yard and cargo pictures.
void AddDialogContent(BaggageContents& contents);
void AddTradeContent(BaggageContents& contents);
// The cargo dialog's and the ship-yard's pictures (tools/sample/SampleCargoYard.cpp).
void AddCargoAndYardContent(BaggageContents& contents);

// The radar's and the chart's pictures in the image archive.
void AddChartContent(BaggageContents& contents);

// The loading screen, the briefing and result pictures, the score table and their small art.
void AddScreensContent(BaggageContents& contents);

// The mission text file of the text archive: a section for every campaign mission.
void AddMissionTextContent(BaggageContents& contents);
std::string MakeMissionText();

// Every sound file under "Sounds", short and synthesised.
void AddSoundContent(BaggageContents& contents);
// The intro's cover-up picture; the music and movies themselves are written as files (below).
void AddMediaPictures(BaggageContents& contents);
// The CD tracks the game's track pairs use, each written as "Music\\TrackNN.flac".
std::vector<int> SampleMusicTracks();
// The sample of one movie of the game's table (its number), as written below "Movies".
plat::MovieContent SampleMovie(int32_t number);
// Writes the music and every movie under the folder. False (with a reason) on failure.
bool WriteSampleMedia(const std::string& folder, std::string* error);

BaggageContents BuildSampleBaggage();
// Writes the folder: both archives, every loose file, and with `media` the music and movies.
// False (with a reason) on failure.
bool WriteSampleBaggage(const std::string& folder, std::string* error, bool media = true);
// A name below the data folder (backslashes) as a path below `folder` on this system.
std::string NativeJoin(const std::string& folder, const std::string& name);

}  // namespace sample
