// The 3-D models' materials and textures, realised once on a device and shared by index.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/D3DPolySet.h"
#include "device/SoftDevice.h"

// The texture format for a bitmap of the given depth among the device's formats, or -1 when
// none will do. Formats with alpha are passed over; one of 8 bits or fewer must be an 8-bit
// palette format, a deeper one RGB. The result is the listed format with the fewest bits at
// least as deep as the bitmap, or the first acceptable one when none is that deep.
int32_t ChooseTextureFormat(std::span<const dev::TextureFormat> formats, uint32_t bitmapBits);

// One material: its colours and, when textured, the bitmap it is painted with.
class CD3DMaterial {
 public:
  CD3DMaterial(const D3DCOLORVALUE& ambient, const D3DCOLORVALUE& diffuse, const D3DCOLORVALUE& specular,
               std::string_view texturePath);
  // Gives the texture and the material back to the device.
  ~CD3DMaterial();
  CD3DMaterial(const CD3DMaterial&) = delete;
  CD3DMaterial& operator=(const CD3DMaterial&) = delete;

  // Makes the material on the device, and loads its texture (a BMP file of any depth, found
  // ignoring case) when it has a path. False, holding nothing on the device, when the device
  // refuses or the bitmap does not load (which is written on the debugger output).
  bool Realise(dev::SoftDevice& device);
  bool IsRealised() const { return materialHandle != 0; }
  bool IsTextured() const { return !texturePath.empty(); }

  D3DCOLORVALUE ambient;
  D3DCOLORVALUE diffuse;
  D3DCOLORVALUE specular;
  std::string texturePath;  // empty for an untextured material
  uint32_t materialHandle = 0;
  uint32_t textureHandle = 0;

 private:
  bool LoadTexture();
  void ReleaseHandles();

  dev::SoftDevice* device_ = nullptr;
};

// The materials realised on one device. A material's index is its identity everywhere else
// (poly sets, the model loader's table); equal materials share one.
class CD3DMaterialSet {
 public:
  // Borrows the device, which outlives the set (its handler deletes the set first).
  explicit CD3DMaterialSet(dev::SoftDevice* device);
  ~CD3DMaterialSet();
  CD3DMaterialSet(const CD3DMaterialSet&) = delete;
  CD3DMaterialSet& operator=(const CD3DMaterialSet&) = delete;

  // The material's index, or -1 when it could not be realised. A material equal to an earlier
  // one in its ambient and diffuse colours (to the bit) and its texture path (case
  // counts) gives the earlier index; specular colours are not compared. At night the diffuse
  // colour takes the blue night tint first.
  // Mended: a material that fails keeps its slot, unrealised, and answers -1 for good, so that
  // the two handlers' sets, which receive the same materials in the same order, keep agreeing
  // on every later index even when only one of them failed.
  int32_t AddMaterial(const D3DCOLORVALUE& ambient, const D3DCOLORVALUE& diffuse, const D3DCOLORVALUE& specular,
                      std::string_view texturePath);
  void SetNight(bool night) { night_ = night; }
  bool IsNight() const { return night_; }

  int32_t Count() const { return static_cast<int32_t>(materials_.size()); }
  // The realised material of an index; null for -1, an index past the set or a failed one.
  const CD3DMaterial* Find(int32_t index) const;

 private:
  dev::SoftDevice* device_ = nullptr;
  bool night_ = false;
  std::vector<std::unique_ptr<CD3DMaterial>> materials_;
};
