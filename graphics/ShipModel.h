// The ship model files (".rtg" keyword text under "MobileModels"): their paths, the parser that
// reads one into a shared parsed model, and the build of a mobile's poly-set tree from it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Nations.h"
#include "graphics/D3DPolySet.h"

// Realises one material on a 3-D handler's material set: its index there, or -1. An empty
// texture path means an untextured material.
using ModelMaterialAdder = std::function<int32_t(const D3DCOLORVALUE& ambient, const D3DCOLORVALUE& diffuse,
                                                 const D3DCOLORVALUE& specular, const std::string& texturePath)>;

class CRTGFileParser {
 public:
  static constexpr int32_t kNations = nations::kCount;
  static constexpr int32_t kModelTypes = 15;
  static constexpr int32_t kModelTypeCanoe = 10;

  // The parse-time lookup of a file's material numbers: the realised index on the handlers'
  // sets, and after them one entry per textured material for its damaged variant.
  class CMaterialTable {
   public:
    explicit CMaterialTable(uint32_t count) : indices_(count, 0) {}
    int32_t& operator[](size_t i) { return indices_[i]; }
    int32_t operator[](size_t i) const { return indices_[i]; }
    void Append(int32_t index) { indices_.push_back(index); }
    size_t Size() const { return indices_.size(); }
    int32_t Last() const { return indices_.back(); }

   private:
    std::vector<int32_t> indices_;
  };

  // A node's offset, by its upper-case name.
  struct CTranslationKeyTableEntry {
    std::string name;
    D3DMATRIX matrix;
  };

  class CTranslationKeyTable {
   public:
    void AddEntry(std::string_view name, float x, float y, float z);
    // The first entry of exactly this name (case-sensitive), or null.
    const CTranslationKeyTableEntry* FindEntry(std::string_view name) const;
    size_t Size() const { return entries_.size(); }

   private:
    std::vector<CTranslationKeyTableEntry> entries_;
  };

  // An object block's header line.
  struct CObjectHeader {
    std::string name;
    uint32_t vertices = 0;
    uint32_t texCoords = 0;
    uint32_t polygons = 0;
  };

  // A material block as the file gives it.
  struct CModelMaterial {
    uint32_t number = 0;
    D3DCOLORVALUE ambient;
    D3DCOLORVALUE diffuse;
    D3DCOLORVALUE specular;
    bool textured = false;
  };

  // An object block, its node offset already baked into its corners.
  struct CModelObject {
    std::string name;  // upper case, with any '#' suffix
    bool hullPart = false;
    bool keyed = false;
    float heightOffset = 0.0f;  // the node's vertical offset, when keyed
    uint32_t material = 0;      // index into the material table
    std::vector<CD3DPoly> triangles;
  };

  // What a model file says, before any material is realised: read once, shared by every
  // mobile of its nation and type.
  struct CParsedModel {
    std::string rootName;  // as written
    uint32_t materialCount = 0;
    std::vector<CModelMaterial> materials;  // in file order
    std::vector<CModelObject> objects;      // in file order, without the skipped "FLAG" blocks
    bool Textured() const;
  };

  // Parses the text of a model file; false with a one-line reason (naming the line) when the
  // file cannot be parsed. Nothing is kept of a refused file.
  static bool ParseText(std::string_view text, CParsedModel& out, std::string& error);
  // Reads and parses a model file (the path as BuildModelPath gives it). A refusal writes one
  // line on the debugger output naming the file and the reason; the result is then null.
  static std::shared_ptr<const CParsedModel> LoadFile(const std::string& path);

  // The object header's fields from the value after "OBJECT_START"; false when a count is
  // missing, not a number, or 100 or more.
  static bool ParseObjectHeader(std::string_view value, CObjectHeader& out, std::string& error);

  // The model type's code in file names ("120" .. "Ice"), which is also the type's short name;
  // empty for a type out of range.
  static const char* TypeCode(int32_t modelType);
  // dataFolder ends with its separator. Empty for a nation or model type out of range.
  static std::string BuildModelPath(const std::string& dataFolder, int32_t nation, int32_t modelType);
  static std::string BuildTexturePath(const std::string& dataFolder, bool ghost, int32_t nation, int32_t modelType);
  // The same path with everything from its last '.' replaced by "d.bmp".
  static std::string DamagedTexturePath(const std::string& texturePath);
  // Model types 7..14, whose file names continue with a letter after the folder's: their
  // "Hull" and "Sails" sets are merchant-type containers.
  static bool HasLetterFileName(int32_t modelType) { return modelType >= 7; }

  // Realises the model's materials on the hull handler's set, then the parts handler's, and
  // builds a fresh poly-set tree: the root, with "Hull" and "Sails" as its children.
  static std::unique_ptr<CD3DPolySet> BuildTree(const CParsedModel& model, const std::string& dataFolder, bool ghost,
                                                int32_t nation, int32_t modelType, const ModelMaterialAdder& hullSet,
                                                const ModelMaterialAdder& partsSet);

  // Parsed models by model file, so that a fleet coming near costs one parse per nation and
  // type. A file that could not be parsed is remembered as such and reported only once.
  class CModelCache {
   public:
    std::shared_ptr<const CParsedModel> Get(const std::string& dataFolder, int32_t nation, int32_t modelType);
    size_t Size() const { return models_.size(); }

   private:
    std::map<std::string, std::shared_ptr<const CParsedModel>> models_;
  };
};

// Parses (through the cache, when given) the model of the nation and model type and builds
// its tree into root. False, with root null, when the file cannot be opened or parsed.
bool ParseRTGFile(const std::string& dataFolder, int32_t nation, int32_t modelType, bool ghost,
                  std::unique_ptr<CD3DPolySet>& root, const ModelMaterialAdder& hullSet,
                  const ModelMaterialAdder& partsSet, CRTGFileParser::CModelCache* cache = nullptr);
