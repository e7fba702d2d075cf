// Fuzz target: a WAV file, read in memory and from disk as the sound manager reads its sounds,
// then converted to the mixer's format and mixed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "audio/Wav.h"
#include "platform/AudioStream.h"
#include "platform/SoundMixer.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CWav wav;
  const bool read = wav.ReadBytes(fuzz::Bytes(data, size));
  if (!read) {
    FUZZ_CHECK(!wav.Error().empty() && wav.GetSize() == 0 && wav.GetFormat().channels == 0);
  } else {
    // What it read is whole frames of a format the mixer plays, taken from inside the input.
    const WavFormat& f = wav.GetFormat();
    FUZZ_CHECK(f.formatTag == CWav::kPcm && (f.channels == 1 || f.channels == 2));
    FUZZ_CHECK(f.bitsPerSample == 8 || f.bitsPerSample == 16);
    FUZZ_CHECK(f.blockAlign == f.channels * f.bitsPerSample / 8);
    FUZZ_CHECK(wav.GetSize() > 0 && wav.GetSize() % f.blockAlign == 0 && wav.GetSize() <= size);
    FUZZ_CHECK(std::search(data, data + size, wav.GetData(), wav.GetData() + wav.GetSize()) != data + size);
    // Written back, it reads the same.
    CWav again;
    FUZZ_CHECK(again.ReadBytes(EncodeWav(PcmFormat(f.channels, f.samplesPerSec, f.bitsPerSample), wav.Data())));
    FUZZ_CHECK(again.GetSize() == wav.GetSize() && std::memcmp(again.GetData(), wav.GetData(), wav.GetSize()) == 0);
    // Converted, it lasts as long at the mixer's rate, give or take a frame, and mixes.
    const std::vector<int16_t> mixed = ToMixFormat(wav);
    const uint64_t frames = wav.GetSize() / f.blockAlign;
    const uint64_t expected = (frames * plat::kMixRate + f.samplesPerSec - 1) / f.samplesPerSec;
    FUZZ_CHECK(mixed.size() == expected * plat::kMixChannels);
    plat::SoundMixer mixer;
    mixer.setVoice(0, std::make_shared<const std::vector<int16_t>>(mixed), "fuzz");
    mixer.setVolume(0, -600);
    mixer.setPan(0, 3000);
    FUZZ_CHECK(mixer.play(0, (size & 1) != 0));
    std::vector<int16_t> out(1024 * plat::kMixChannels);
    mixer.mix(out.data(), 1024);
  }
  CWav fromDisk;
  const std::string path = fuzz::WriteScratch("sound.wav", fuzz::Bytes(data, size));
  FUZZ_CHECK(fromDisk.Read(path) == read);
  FUZZ_CHECK(fromDisk.GetSize() == wav.GetSize());
  return 0;
}
