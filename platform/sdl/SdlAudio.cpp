// The SDL backend's audio output: SDL's audio device, whose callback runs the mixer.
#include "platform/sdl/SdlAudio.h"

#include <SDL2/SDL.h>

namespace plat {
namespace {
// About 23 ms a buffer at the mixer's rate: short enough for a shot to sound with its flash.
constexpr uint16_t kBufferFrames = 512;
}  // namespace

void SdlAudio::Callback(void* mixer, uint8_t* stream, int bytes) {
  const size_t frames = static_cast<size_t>(bytes) / (sizeof(int16_t) * kMixChannels);
  static_cast<SoundMixer*>(mixer)->mix(reinterpret_cast<int16_t*>(stream), frames);
}

bool SdlAudio::start(SoundMixer& mixer) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<uint8_t>(kMixChannels);
  want.samples = kBufferFrames;
  want.callback = &SdlAudio::Callback;
  want.userdata = &mixer;
  SDL_AudioSpec have{};
  // No change allowed: SDL converts our format to the device's.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    error_ = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::finish() {
  // Closing waits for a callback that runs to return; none runs after.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

}  // namespace plat
