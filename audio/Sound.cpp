// Sound handles and groups, and the start of the sound manager.
#include "audio/Sound.h"

#include "platform/System.h"

namespace {
// Until the sound manager exists the game runs silent, as it does without a sound device.
bool gSoundAvailable = false;
}

bool CSound::InitSound(plat::Window* /*mainWindow*/, uint32_t /*memoryLimit*/, uint32_t /*maxSimultaneous*/) {
  gSoundAvailable = false;
  return gSoundAvailable;
}

bool CSound::SoundAvailable() { return gSoundAvailable; }

CSound::CSound(const std::string& fileName, bool /*loadNow*/) : fileName_(fileName) {}

bool CSound::SetFile(const std::string& path, bool load) {
  fileName_ = path;
  return !load || gSoundAvailable;
}

int CSound::PlaySoundOnce() { return 1; }
int CSound::PlaySoundContinuously() { return 1; }
int CSound::PlayPositionalSound(const double* /*x*/, const double* /*y*/) { return 1; }
int CSound::SetVolume(int32_t /*hundredthsOfDecibel*/) { return gSoundAvailable ? 1 : 0; }

CSoundGroup::~CSoundGroup() {
  for (CSound* s : members_) delete s;
}

int CSoundGroup::Add(const std::string& fileName) {
  if (members_.size() >= kMaxMembers) return 0;
  members_.push_back(new CSound(fileName, false));
  return count();
}

bool CSoundGroup::PlayRandom() {
  if (members_.empty()) return false;
  CSound* s = GetRandom();
  return s->PlaySoundOnce() == 1;
}

CSound* CSoundGroup::GetRandom() {
  if (members_.empty()) return nullptr;
  if (members_.size() < 2) return members_.front();
  // Which voice plays is cosmetic: it draws from the cosmetic generator, never the game table.
  return members_[static_cast<size_t>(plat::System::current().cosmeticRandom().next()) % members_.size()];
}
