// What the mobiles' images read of the game they are drawn for: the per-game objects, the two
// 3-D handlers and the option word. The game fills it in as it makes those objects.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/ShipModel.h"

class CD3DHandler;
class CMobileContainer;
class CMobileObject;
class CSea;
class CWorld;

// Bits of the game's option word that the images read.
namespace sceneoptions {
constexpr uint16_t kAlphaBlendingTextures = 0x0004;  // ghost ships are added, not keyed
}  // namespace sceneoptions

// Borrowed pointers, each null until the game has the object; an image asks each time it
// needs one, so the game may make and drop them in its own order.
struct SceneContext {
  CMobileContainer* mobiles = nullptr;
  const CWorld* world = nullptr;
  const CSea* sea = nullptr;
  CD3DHandler* hullHandler = nullptr;
  CD3DHandler* partsHandler = nullptr;
  const uint16_t* options = nullptr;  // the game's option word
  std::string dataFolder;             // ends with its separator
  // Parsed models by model file: one parse per nation and type however many ships come near.
  CRTGFileParser::CModelCache models;

  // The game's objects for this game (the sea joins when there is one).
  void Attach(CMobileContainer* gameMobiles, const CWorld* gameWorld, CD3DHandler* hull, CD3DHandler* parts,
              const uint16_t* optionWord, const std::string& folder) {
    mobiles = gameMobiles;
    world = gameWorld;
    hullHandler = hull;
    partsHandler = parts;
    options = optionWord;
    dataFolder = folder;
  }
  // The mobile of an id, or null when it is gone (or there is no container).
  CMobileObject* GetMobileById(uint16_t id) const;
  uint16_t Options() const { return options != nullptr ? *options : 0; }
};
