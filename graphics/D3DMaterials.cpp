// The 3-D models' materials and textures, realised once on a device and shared by index.
#include "graphics/D3DMaterials.h"

#include <bit>

#include "platform/BmpFile.h"
#include "platform/System.h"

namespace {

// The night tint of every diffuse colour: a third of the red and green, two thirds of the blue.
constexpr float kNightRed = 0.333333f;
constexpr float kNightGreen = 0.333333f;
constexpr float kNightBlue = 0.666666f;

// A palette of more than 16 entries needs the 8-bit capability.
constexpr size_t kLargestFourBitPalette = 16;

constexpr uint32_t kPaletteFlags = dev::texfmt::kPalette4 | dev::texfmt::kPalette8;
constexpr uint32_t kAlphaFlags = dev::texfmt::kAlphaPixels | dev::texfmt::kAlphaOnly;

// Compares bit patterns rather than values: 0.0 and -0.0 count as different, while two NaNs with
// the same bits count as equal.
bool SameBits(const D3DCOLORVALUE& a, const D3DCOLORVALUE& b) {
  return std::bit_cast<uint32_t>(a.r) == std::bit_cast<uint32_t>(b.r) &&
         std::bit_cast<uint32_t>(a.g) == std::bit_cast<uint32_t>(b.g) &&
         std::bit_cast<uint32_t>(a.b) == std::bit_cast<uint32_t>(b.b) &&
         std::bit_cast<uint32_t>(a.a) == std::bit_cast<uint32_t>(b.a);
}

// The colour's own alpha is dropped; the device gets 0 in its place.
dev::Colour DeviceColour(const D3DCOLORVALUE& c) { return {c.r, c.g, c.b, 0.0f}; }

bool Acceptable(const dev::TextureFormat& format) {
  if ((format.flags & kAlphaFlags) != 0) return false;
  // At 8 bits or fewer, exactly 8 is required, so a 4-bit palette format is refused even though
  // its flag is in the mask.
  if (format.bitCount <= 8) return (format.flags & kPaletteFlags) != 0 && format.bitCount == 8;
  return (format.flags & dev::texfmt::kRgb) != 0;
}

}  // namespace

int32_t ChooseTextureFormat(std::span<const dev::TextureFormat> formats, uint32_t bitmapBits) {
  int32_t chosen = -1;
  for (size_t i = 0; i < formats.size(); ++i) {
    const dev::TextureFormat& format = formats[i];
    if (!Acceptable(format)) continue;
    if (chosen < 0) {
      chosen = static_cast<int32_t>(i);
      continue;
    }
    const uint32_t current = formats[static_cast<size_t>(chosen)].bitCount;
    // Moves to a format at least as deep as the bitmap when the current choice is too shallow or
    // deeper than needed. For a 24-bit bitmap and acceptable formats of 8, 16 and 32 bits, 8 is
    // taken first, 16 is passed over and 32 replaces it. The strict comparison keeps the earlier
    // of two equal depths.
    if (format.bitCount >= bitmapBits && (current < bitmapBits || current > format.bitCount))
      chosen = static_cast<int32_t>(i);
  }
  return chosen;
}

// --- CD3DMaterial --------------------------------------------------------------------------------

CD3DMaterial::CD3DMaterial(const D3DCOLORVALUE& ambientColour, const D3DCOLORVALUE& diffuseColour,
                           const D3DCOLORVALUE& specularColour, std::string_view path)
    : ambient(ambientColour), diffuse(diffuseColour), specular(specularColour), texturePath(path) {}

CD3DMaterial::~CD3DMaterial() { ReleaseHandles(); }

// Zeroing both handles lets this run again without a double release, and makes IsRealised answer
// false.
void CD3DMaterial::ReleaseHandles() {
  if (device_ != nullptr) {
    if (textureHandle != 0) device_->ReleaseTexture(textureHandle);
    if (materialHandle != 0) device_->ReleaseMaterial(materialHandle);
  }
  textureHandle = 0;
  materialHandle = 0;
}

bool CD3DMaterial::Realise(dev::SoftDevice& device) {
  // Handles from an earlier call must go back to the device that issued them, so this comes before
  // device_ changes.
  ReleaseHandles();
  device_ = &device;
  const uint32_t material = device.CreateMaterial({DeviceColour(ambient), DeviceColour(diffuse), DeviceColour(specular)});
  if (material == 0) return false;
  // Stored before the texture is tried, so that ReleaseHandles can give the material back when
  // LoadTexture fails.
  materialHandle = material;
  if (!texturePath.empty() && !LoadTexture()) {
    ReleaseHandles();
    return false;
  }
  return true;
}

bool CD3DMaterial::LoadTexture() {
  plat::BmpImage image;
  std::string error;
  if (!plat::readBmp(texturePath, image, &error)) {
    plat::debugOutput("Texture not loaded: " + error + "\n");
    return false;
  }
  const int32_t format = ChooseTextureFormat(device_->TextureFormats(), image.bitsPerPixel);
  if (format < 0) return false;
  const dev::TextureFormat& chosen = device_->TextureFormats()[static_cast<size_t>(format)];
  uint32_t paletteBits = 0;
  // A palette of 16 entries gives 4 and one of 17 gives 8; an RGB format keeps 0.
  if (chosen.bitCount <= 8) paletteBits = image.palette.size() > kLargestFourBitPalette ? 8 : 4;
  // The reader has already put the top row first, so v = 0 is the image's top.
  textureHandle = device_->CreateTexture(static_cast<uint32_t>(image.width), static_cast<uint32_t>(image.height),
                                         image.pixels, static_cast<uint32_t>(format), paletteBits);
  return textureHandle != 0;
}

// --- CD3DMaterialSet -----------------------------------------------------------------------------

CD3DMaterialSet::CD3DMaterialSet(dev::SoftDevice* device) : device_(device) { materials_.reserve(2); }

CD3DMaterialSet::~CD3DMaterialSet() = default;

int32_t CD3DMaterialSet::AddMaterial(const D3DCOLORVALUE& ambient, const D3DCOLORVALUE& diffuse,
                                     const D3DCOLORVALUE& specular, std::string_view texturePath) {
  // The tint goes in before the search, so the comparison sees colours as they are stored. A
  // diffuse of (0.9, 0.9, 0.9) becomes about (0.3, 0.3, 0.6) at night and so gets an entry apart
  // from its daytime one. Materials already in the set keep their colours when night_ changes.
  D3DCOLORVALUE tinted = diffuse;
  if (night_) {
    tinted.r *= kNightRed;
    tinted.g *= kNightGreen;
    tinted.b *= kNightBlue;
  }
  auto material = std::make_unique<CD3DMaterial>(ambient, tinted, specular, texturePath);
  // The candidate holds nothing on the device yet, so dropping it for an earlier match needs no
  // release. Matching a failed entry gives -1 without another attempt.
  for (size_t i = 0; i < materials_.size(); ++i) {
    const CD3DMaterial& old = *materials_[i];
    if (SameBits(old.ambient, material->ambient) && SameBits(old.diffuse, material->diffuse) &&
        old.texturePath == material->texturePath)
      return old.IsRealised() ? static_cast<int32_t>(i) : -1;
  }
  // A null device counts as a failure too, and the slot is still taken below.
  const bool realised = device_ != nullptr && material->Realise(*device_);
  materials_.push_back(std::move(material));
  return realised ? static_cast<int32_t>(materials_.size() - 1) : -1;
}

const CD3DMaterial* CD3DMaterialSet::Find(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  // The vector holds pointers, so the address returned stays good when later materials make it
  // grow.
  const CD3DMaterial* material = materials_[static_cast<size_t>(index)].get();
  return material->IsRealised() ? material : nullptr;
}
