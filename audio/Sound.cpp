// Sound handles and groups: what the game plays its effects, voices and ambient sounds with.
#include "audio/Sound.h"

#include "audio/SoundManager.h"
#include "platform/Backend.h"
#include "platform/System.h"

namespace {

// Set when the manager started; every play request succeeds silently while it is clear.
bool gSoundAvailable = false;
// Borrowed, not owned. PlaysAreSilent reads the word through it at each request, so a changed
// option counts from the next play.
const uint16_t* gOptions = nullptr;

}  // namespace

// --- The manager's door ----------------------------------------------------------------------------

CSound::CDirSoundMngr& CSound::Manager() {
  // Made once and never destroyed: handles held by other static objects may let their slots go
  // at any point of the program's end.
  static CDirSoundMngr* manager = new CDirSoundMngr();
  return *manager;
}

// Works before InitSound too, as the manager is made on first use; volume levels can therefore be
// applied before any output is open.
plat::SoundMixer& CSound::Mixer() { return Manager().Mixer(); }

bool CSound::InitSound(plat::Window* /*mainWindow*/, uint32_t memoryLimit, uint32_t maxPlaying) {
  plat::System* system = plat::System::currentOrNull();
  // Without a running system the output is null, which the manager's Init treats as a failure to
  // open.
  return InitSoundOn(system != nullptr ? system->backend().audioOutput() : nullptr, memoryLimit, maxPlaying);
}

bool CSound::InitSoundOn(plat::AudioOutput* output, uint32_t memoryLimit, uint32_t maxPlaying) {
  CDirSoundMngr& manager = Manager();
  if (!manager.Init(output)) {
    gSoundAvailable = false;
    return false;
  }
  manager.SetMemoryLimit(memoryLimit);
  // Kept in 16 bits; 0 means no limit on sounds playing, just as 0 bytes above means no memory
  // limit.
  manager.SetMaxPlaying(static_cast<uint16_t>(maxPlaying));
  gSoundAvailable = true;
  return true;
}

void CSound::ShutdownSound() {
  // The manager also marks the handles that own slots as not loaded, so they load again on their
  // first use after a restart.
  Manager().Shutdown();
  gSoundAvailable = false;
}

bool CSound::SoundAvailable() { return gSoundAvailable && Manager().IsInitialized(); }

void CSound::WatchOptionWord(const uint16_t* options) { gOptions = options; }

void CSound::ForgetOptionWord(const uint16_t* options) {
  // Clears only the word being watched, so an owner that goes late cannot drop the word of one
  // registered after it.
  if (gOptions == options) gOptions = nullptr;
}

void CSound::SetListener(double x, double y) { Manager().SetListener(x, y); }

bool CSound::StopAll() { return Manager().StopAll(); }
// Counts sounds read from files; duplicates share their original's samples and add nothing.
uint32_t CSound::GetCacheBytes() { return Manager().GetBytesLoaded(); }
uint32_t CSound::GetCacheLimit() { return Manager().GetMemoryLimit(); }

bool CSound::PlaysAreSilent() {
  return !SoundAvailable() || (gOptions != nullptr && (*gOptions & kSoundEffectsBit) == 0);
}

// --- Handles -------------------------------------------------------------------------------------------

CSound::CSound(const std::string& fileName, bool loadNow) : fileName_(fileName) {
  // The manager keeps this handle's address as the slot's owner and writes slot_ through it on
  // eviction or shutdown.
  if (loadNow) slot_ = Manager().Load(fileName_, this);
}

CSound::CSound(uint16_t slot) { slot_ = Manager().Duplicate(slot, this); }

CSound::CSound(const CSound& other) : fileName_(other.fileName_) {
  // A copy of a loaded handle gets a slot of its own, so the two can play, stop and change volume
  // separately. A copy of an unloaded one takes just the name and loads later.
  if (other.IsLoaded()) slot_ = Manager().Duplicate(other.slot_, this);
}

CSound::~CSound() {
  // A sound playing once is not cut off: Release marks its slot as ownerless and it is freed when
  // the sound ends. An idle or looping slot is freed at once.
  if (IsLoaded()) Manager().Release(slot_);
}

bool CSound::SetFile(const std::string& fileName, bool load) {
  // Mended: a slot held before is let go; it stayed in the table with this handle as its owner,
  // which a later eviction or shut-down wrote through after the handle had gone.
  if (IsLoaded()) UnloadFromCache();
  fileName_ = fileName;
  if (!load) return true;
  return LoadToCache();
}

bool CSound::LoadToCache() {
  slot_ = Manager().Load(fileName_, this);
  return IsLoaded();
}

void CSound::UnloadFromCache() {
  if (!IsLoaded()) {
    plat::debugOutput("Tried to CSound::UnloadFromCache when sound was not in cache\n");
    return;
  }
  Manager().Release(slot_);
  slot_ = kNotLoaded;
}

bool CSound::EnsureLoaded(const char* what) {
  if (IsLoaded() || LoadToCache()) return true;
  plat::debugOutput(std::string(what) + " - " + fileName_ + "\n");
  return false;
}

int CSound::PlaySoundOnce() {
  // Tested before loading, so a game with effects off does not read the file.
  if (PlaysAreSilent()) return 1;
  if (!EnsureLoaded("Error in PlaySoundOnce()")) return 0;
  return Manager().Play(slot_) ? 1 : 0;
}

int CSound::PlaySoundContinuously() {
  if (PlaysAreSilent()) return 1;
  if (!EnsureLoaded("Error in PlaySoundContinuously()")) return 0;
  // When the limit on playing sounds is reached a loop answers 0, whereas PlaySoundOnce answers 1
  // for a sound dropped for that reason.
  return Manager().Loop(slot_) ? 1 : 0;
}

int CSound::PlayPositionalSound(const double* x, const double* y) {
  if (PlaysAreSilent()) return 1;
  if (!EnsureLoaded("Error in PlayPositionalSound()")) return 0;
  // Volume and pan are worked out once, at the start, so a moving source is not followed. At 800
  // units the volume is -(800 x 0.0003125 x 10000) = -2500, or 25 decibels down.
  return Manager().PlayPositional(*x, *y, slot_) ? 1 : 0;
}

int CSound::PlayCopyOnce() {
  CSound copy = IsLoaded() ? CSound(slot_) : CSound();
  // A handle made from a slot has no name; with it, EnsureLoaded can read the file when no
  // duplicate could be had.
  copy.fileName_ = fileName_;
  if (PlaysAreSilent()) return 1;
  if (!copy.EnsureLoaded("Error in PlayCopyOnce()")) return 0;
  // The copy is destroyed on return, but its slot is by then playing once, so the manager lets it
  // finish and then frees it. The play is counted on the copy, not on this handle.
  return Manager().Play(copy.slot_) ? 1 : 0;
}

bool CSound::Stop() {
  // A sound that is not loaded counts as stopped already.
  if (!IsLoaded()) return true;
  return Manager().Stop(slot_);
}

bool CSound::IsPlaying() const {
  if (!IsLoaded()) {
    plat::debugOutput("Error in IsPlaying() - " + fileName_ + "\n");
    return false;
  }
  return Manager().IsPlaying(slot_);
}

int CSound::SetVolume(int32_t hundredthsOfDecibel) {
  // Not gated by the sound-effects bit: the level can be set while effects are off, at the cost of
  // loading the file.
  if (!EnsureLoaded("Error in SetVolume()")) return 0;
  return Manager().SetVolume(slot_, hundredthsOfDecibel) ? 1 : 0;
}

int CSound::SetPan(int32_t pan) {
  if (!EnsureLoaded("Error in SetPan()")) return 0;
  return Manager().SetPan(slot_, pan) ? 1 : 0;
}

// --- Groups --------------------------------------------------------------------------------------------

CSoundGroup::~CSoundGroup() {
  // The group owns its members. Deleting one releases its slot, though a member playing once is
  // still heard to its end.
  for (CSound*& s : members_) {
    delete s;
    s = nullptr;
  }
}

int CSoundGroup::Add(const std::string& fileName) {
  if (count_ >= kMaxMembers) return 0;
  // Created without loading: the file is read on the first play that is not silent.
  members_[static_cast<size_t>(count_)] = new CSound(fileName, false);
  // The new member's index for Play is one less than the number returned.
  return ++count_;
}

bool CSoundGroup::Play(int i) {
  if (i < 0 || i >= count_) return false;
  return members_[static_cast<size_t>(i)]->PlaySoundOnce() == 1;
}

CSound* CSoundGroup::GetRandom() {
  if (count_ == 0) return nullptr;
  if (count_ < 2) return members_[0];
  // Which member plays is cosmetic: it draws from the cosmetic generator, never the game table.
  plat::System* system = plat::System::currentOrNull();
  // Cast to unsigned so that the remainder below is a valid index: a draw of 23 among 10 members
  // picks member 3. With no system the draw is 0, the first member.
  const uint32_t draw = system != nullptr ? static_cast<uint32_t>(system->cosmeticRandom().next()) : 0;
  return members_[draw % static_cast<uint32_t>(count_)];
}

bool CSoundGroup::PlayRandom() {
  CSound* member = GetRandom();
  // Also true when effects are off, as PlaySoundOnce answers 1 for a silent play.
  return member != nullptr && member->PlaySoundOnce() == 1;
}

// --- The end-of-sound pass -------------------------------------------------------------------------------

bool SuspendSoundThread() { return CSound::Manager().Suspend(); }
// Suspensions are counted: after two suspends the first resume answers false and the second lets
// the pass run again.
bool ResumeSoundThread() { return CSound::Manager().Resume(); }
