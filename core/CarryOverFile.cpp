// The campaign carry-over file: read once at a mission's set-up into its two parts, written whole at a win.
#include "core/CarryOverFile.h"

#include <optional>
#include <utility>

#include "core/SaveFolder.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "sim/MobileMissionRecord.h"

namespace {

// A damaged carry-over file is set aside beside itself, under the first free name of
// "<name>.damaged", "<name>.damaged 2", ...; the name it now has, or empty when none was free
// or the rename failed (the error says why).
constexpr int kMostKeptCopies = 99;
std::string KeepDamagedFile(const std::string& path, std::string& error) {
  const std::optional<std::string> native = plat::resolvePath(path);
  if (!native) {
    error = "it is gone";
    return {};
  }
  for (int copy = 1; copy <= kMostKeptCopies; ++copy) {
    const std::string kept = savefiles::KeptAsideName(*native, copy);
    if (plat::resolvePath(kept)) continue;
    if (plat::renameWithoutReplacing(*native, kept, &error)) return kept;
    return {};
  }
  error = "every name for a kept copy is taken";
  return {};
}

// The bytes of the file; nothing, with the error, when there is no such file (or no name for
// one) or it is larger than any the game writes.
std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "There is no save folder to hold a carry-over file.";
    return std::nullopt;
  }
  plat::File file;
  if (!file.open(path)) {
    error = "There is no carry-over file " + path + ".";
    return std::nullopt;
  }
  if (file.size() > missionrecord::kMostFileBytes) {
    error = "The carry-over file " + path + " holds " + std::to_string(file.size()) + " bytes, more than any the game writes.";
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(file.size()));
  if (file.read(bytes.data(), bytes.size()) != bytes.size()) {
    error = "The carry-over file " + path + " cannot be read.";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

CarryOverFile CarryOverFile::Read(std::string path) {
  std::string error;
  std::optional<std::vector<uint8_t>> bytes = ReadBytes(path, error);
  CarryOverFile file = bytes ? FromBytes(std::move(*bytes)) : CarryOverFile{};
  file.path_ = std::move(path);
  if (!bytes) file.error_ = std::move(error);
  return file;
}

CarryOverFile CarryOverFile::FromBytes(std::vector<uint8_t> bytes) {
  CarryOverFile file;
  // Both parts are checked whole here, so that the chart and the ship take the file or leave
  // it together.
  plat::ByteReader in(bytes);
  missionrecord::ShipRecord record;
  if (!missionrecord::SkipDiscoveryBlock(in, file.error_)) return file;
  const size_t shipRecordAt = in.position();
  if (!missionrecord::Decode(in, record, file.error_)) return file;
  file.bytes_ = std::move(bytes);
  file.shipRecordAt_ = shipRecordAt;
  file.read_ = true;
  return file;
}

bool CarryOverFile::Write(const std::string& path, std::span<const uint8_t> discoveryBlock, std::span<const uint8_t> shipRecord,
                          std::string& error) {
  if (path.empty()) {
    error = "there is no save folder to hold it";
    return false;
  }
  plat::ByteWriter file;
  file.bytes(discoveryBlock.data(), discoveryBlock.size());
  file.bytes(shipRecord.data(), shipRecord.size());
  return plat::writeFileAtomic(path, file.data(), &error);
}

std::span<const uint8_t> CarryOverFile::DiscoveryBlock() const {
  return std::span<const uint8_t>(bytes_).first(shipRecordAt_);
}

std::span<const uint8_t> CarryOverFile::ShipRecord() const {
  return std::span<const uint8_t>(bytes_).subspan(shipRecordAt_);
}

void CarryOverFile::TellUnread(const std::string& why) const {
  plat::debugOutput(why + " The mission starts with its own ship and chart.\n");
  if (path_.empty() || !plat::resolvePath(path_)) return;
  // Mended: a damaged file was passed over without a word and overwritten at the next win, so
  // the campaign was lost unseen. The player is told, once: the file is kept aside, under a
  // name no mission reads, for whoever wants to look at it.
  std::string error;
  const std::string kept = KeepDamagedFile(path_, error);
  plat::debugOutput(kept.empty() ? "The damaged carry-over file " + path_ + " stays where it is: " + error + ".\n"
                                 : "The damaged carry-over file " + path_ + " is kept as " + kept + ".\n");
  if (plat::System* system = plat::System::currentOrNull()) {
    system->messageBox("The carry-over file of the last mission, " + path_ + ", is damaged: " + why + "\n\n" +
                           (kept.empty() ? "It stays where it is (" + error + ")." : "It is kept as " + kept + ".") +
                           " This mission starts with its own ship, hold and chart.",
                       "", plat::mb::Ok | plat::mb::IconExclamation);
  }
}
