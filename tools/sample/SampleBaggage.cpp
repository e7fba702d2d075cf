// The sample "Baggage" folder: everything the game reads, generated in its own formats.
#include "tools/sample/SampleBaggage.h"

#include <cstdio>

#include "platform/Files.h"
#include "tools/sample/ArchiveWriter.h"
#include "tools/sample/Canvas.h"

namespace sample {
// Gathers the whole sample folder in memory and then puts it on disk. Each content function
// appends to one BaggageContents; WriteSampleBaggage packs bag1 and bag2 into archives, writes the
// loose files one by one and leaves music and movies to WriteSampleMedia. Names keep their
// backslashes until NativeJoin makes a path of them. The first failure ends the run with a reason,
// and files already written stay.
std::string NativeJoin(const std::string& folder, const std::string& name) {
  std::string path = folder + "/" + name;
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

namespace {

// The folder is written afresh whenever it is wanted (the build, every test's own copy), so a
// file needs no atomic save; the flush of one per file would cost the hundreds of model and
// texture files seconds in every test that writes the folder.
bool writePlain(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why) {
  std::FILE* file = std::fopen(plat::resolvePathForWrite(path).c_str(), "wb");
  bool written = file != nullptr && (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
  // Closing flushes what is still buffered, so a full disk may show only here; a failed close
  // counts as a failed write.
  if (file != nullptr && std::fclose(file) != 0) written = false;
  if (!written) *why = file == nullptr ? "cannot create the file" : "cannot write the file";
  return written;
}

}  // namespace

// A picture encodeImageRecord refuses still goes in, as a member without bytes, so its name can be
// found.
void BaggageContents::AddImage(const std::string& name, const Canvas& picture) {
  auto record = encodeImageRecord(static_cast<uint16_t>(picture.width()), static_cast<uint16_t>(picture.height()),
                                  picture.pixels());
  bag2.push_back({name, record ? std::move(*record) : std::vector<uint8_t>{}});
}

void BaggageContents::AddText(const std::string& name, const std::string& text) {
  bag1.push_back({name, std::vector<uint8_t>(text.begin(), text.end())});
}

void BaggageContents::AddFile(const std::string& name, const std::string& text) {
  files.push_back({name, std::vector<uint8_t>(text.begin(), text.end())});
}

// Matches the exact spelling, case included, and returns the first of any duplicates. The pointer
// leads into bag2, so a later AddImage may leave it dangling.
const Member* BaggageContents::FindImage(const std::string& name) const {
  for (const Member& m : bag2)
    if (m.name == name) return &m;
  return nullptr;
}

// The order of the calls is the order of the members in the archives.
BaggageContents BuildSampleBaggage() {
  BaggageContents contents;
  AddFrontEndContent(contents);
  AddGraphicsContent(contents);
  AddSeaViewContent(contents);
  AddWorldTablesContent(contents);
  AddLandContent(contents);
  AddWorldFileContent(contents);
  AddMissionTextContent(contents);
  AddScreensContent(contents);
  AddChartContent(contents);
  AddModelContent(contents);
  AddPanelContent(contents);
  AddResourcePanelContent(contents);
  AddInfoPagesContent(contents);
  AddOptionPagesContent(contents);
  AddDialogContent(contents);
  AddTradeContent(contents);
  AddCargoAndYardContent(contents);
  AddSoundContent(contents);
  AddMediaPictures(contents);
  return contents;
}

bool WriteSampleBaggage(const std::string& folder, std::string* error, bool media) {
  BaggageContents contents = BuildSampleBaggage();
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  if (!plat::createDirectories(folder)) return fail("cannot create " + folder);
  // Names may hold subfolders, as "Editor Files\veyra.vyd" does, so the parent folder is made
  // before each file.
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = NativeJoin(folder, name);
    std::string why;
    if (!plat::createDirectories(plat::parentFolder(path)) || !writePlain(path, bytes, &why))
      return fail("cannot write " + path + ": " + why);
    return true;
  };
  // Pairs each archive's name with a pointer to its members, so the loop does not copy the picture
  // data.
  for (auto [name, members] : {std::pair{"Bag1.slt", &contents.bag1}, std::pair{"Bag2.slt", &contents.bag2}}) {
    std::string why;
    auto archive = buildArchive(*members, &why);
    if (!archive) return fail(std::string(name) + ": " + why);
    if (!write(name, *archive)) return false;
  }
  for (const Member& file : contents.files)
    if (!write(file.name, file.bytes)) return false;
  std::string why;
  if (media && !WriteSampleMedia(folder, &why)) return fail(why);
  return true;
}

}  // namespace sample
