// The ship model files: their paths, the parser, and the build of a mobile's poly-set tree.
#include "graphics/ShipModel.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>

#include "platform/Files.h"
#include "platform/System.h"

namespace {

// --- The model files' lookup tables ----------------------------------------------------------

constexpr const char* kTypeCodes[CRTGFileParser::kModelTypes] = {
    "120", "100", "74", "38", "18", "12", "10", "M1", "M2", "Launch", "Canoe", "BigWhale", "Whale", "Ice", "Ice"};
// Several nations share a folder; 'M' is also the folder of every model type from the launch on.
constexpr char kFolderLetters[] = "ADADRVNNODARMM";
constexpr char kSharedFolder = 'M';
constexpr int32_t kLastShipType = 8;
constexpr int32_t kModelTypeLargeIce = 13;
constexpr int32_t kModelTypeSmallIce = 14;

// The canoe's colours for two nations (diffuse r, g, b).
constexpr float kCanoeNation5[3] = {0.58593798f, 0.546875f, 0.0f};
constexpr float kCanoeNation6[3] = {0.72265601f, 0.0f, 0.0f};

// Bounds that keep a hostile file from costing memory or sending numbers past what drawing
// can take; every model we know stays far inside them.
constexpr size_t kMaxFileBytes = 4u << 20;
constexpr size_t kMaxLineLength = 1024;
constexpr uint32_t kMaxMaterials = 1024;
constexpr uint32_t kMaxBlockCount = 99;  // vertices, texture coordinates and polygons of a block
constexpr double kMaxNumber = 10000.0;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// A whole non-negative decimal number below limit, with nothing but white space around it.
bool ReadCount(std::string_view text, uint32_t limit, uint32_t& out) {
  text = TrimRight(TrimLeft(text));
  if (text.empty() || text.size() > 9) return false;
  uint32_t value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  if (value >= limit) return false;
  out = value;
  return true;
}

// The numbers of a value text: each the longest leading run of "-0123456789." converted as
// the C library's atof does, then the white space after it. Reads `count` numbers and stops;
// false when the text ends or holds something that cannot begin a number before then.
bool ReadFloatList(std::string_view text, float* out, size_t count) {
  text = TrimLeft(text);
  for (size_t i = 0; i < count; ++i) {
    size_t run = 0;
    while (run < text.size() && (IsDigit(text[run]) || text[run] == '-' || text[run] == '.')) ++run;
    if (run == 0) return false;
    double value = 0.0;
    // atof converts the longest valid prefix and gives 0 when there is none ("-", ".").
    const auto result = std::from_chars(text.data(), text.data() + run, value);
    if (result.ec == std::errc::result_out_of_range || !(std::fabs(value) <= kMaxNumber)) return false;
    if (result.ec != std::errc()) value = 0.0;
    out[i] = static_cast<float>(value);
    text = TrimLeft(text.substr(run));
  }
  return true;
}

// The model file's lines, numbered from 1, with their ends removed.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  // False at the end of the file, or (with the error set) at a line past the length we take.
  bool Next(std::string& line) {
    if (pos_ >= text_.size() || !error_.empty()) return false;
    size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view view = text_.substr(pos_, end - pos_);
    if (!view.empty() && view.back() == '\r') view.remove_suffix(1);
    pos_ = end + 1;
    ++number_;
    if (view.size() > kMaxLineLength) {
      error_ = "line " + std::to_string(number_) + " is longer than " + std::to_string(kMaxLineLength) + " characters";
      return false;
    }
    line.assign(view);
    return true;
  }
  int Number() const { return number_; }
  const std::string& Error() const { return error_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int number_ = 0;
  std::string error_;
};

// One parse: the reader, the parse-time tables and the first refusal.
class Parser {
 public:
  Parser(std::string_view text, CRTGFileParser::CParsedModel& model) : lines_(text), model_(model) {}

  bool Run();
  const std::string& Error() const { return error_; }

 private:
  // Records the refusal (the first one wins) and answers false.
  bool Fail(const std::string& why) {
    if (error_.empty()) error_ = lines_.Error().empty() ? why : lines_.Error();
    return false;
  }
  bool FailHere(const std::string& why) { return Fail("line " + std::to_string(lines_.Number()) + ": " + why); }

  // Reads lines until one contains the keyword (compared in upper case): the value is the rest
  // of that line after it, leading white space removed, in upper case. A line holding one of
  // the stop markers first, or the end of the file, refuses the file.
  bool FindKeywordLine(std::string_view keyword, std::initializer_list<std::string_view> stops, std::string& value);
  bool ReadPlainLine(std::string& line, std::string_view what);
  // Within an object block: the keyword, then `count` plain lines of `width` numbers each,
  // handed to store(line index, numbers).
  template <class Store>
  bool ReadNumberLines(std::string_view keyword, uint32_t count, size_t width, const std::string& what, Store store) {
    std::string value, line;
    if (!FindKeywordLine(keyword, {"OBJECT_START", "OBJECT_END"}, value)) return false;
    for (uint32_t i = 0; i < count; ++i) {
      float numbers[3];
      if (!ReadPlainLine(line, "the lines after " + std::string(keyword))) return false;
      if (!ReadFloatList(line, numbers, width))
        return FailHere(what + " needs " + (width == 3 ? "three" : "two") + " numbers");
      store(i, numbers);
    }
    return true;
  }
  bool ParseMaterialList();
  bool ParseHierarchyList();
  bool ParseObjectList(uint32_t blocks);
  bool ParseObject(const CRTGFileParser::CObjectHeader& header);
  bool ParsePolygonLine(const std::string& line, uint32_t corners, uint32_t indices[3]);

  LineReader lines_;
  CRTGFileParser::CParsedModel& model_;
  std::string error_;
  uint32_t objectCount_ = 0;
  uint32_t groupCount_ = 1;  // the root
  size_t tableSize_ = 0;     // the material table: the materials, then one per textured one
  std::vector<bool> defined_;
  CRTGFileParser::CTranslationKeyTable keys_;
  std::vector<std::string> hullParts_;
};

bool Parser::FindKeywordLine(std::string_view keyword, std::initializer_list<std::string_view> stops,
                             std::string& value) {
  std::string line;
  while (lines_.Next(line)) {
    const std::string upper = Upper(line);
    for (std::string_view stop : stops)
      if (upper.find(stop) != std::string::npos)
        return FailHere("\"" + std::string(stop) + "\" comes before \"" + std::string(keyword) + "\"");
    const size_t at = upper.find(keyword);
    if (at != std::string::npos) {
      value.assign(TrimLeft(std::string_view(upper).substr(at + keyword.size())));
      return true;
    }
  }
  return Fail("the file ends before \"" + std::string(keyword) + "\"");
}

bool Parser::ReadPlainLine(std::string& line, std::string_view what) {
  if (lines_.Next(line)) return true;
  return Fail("the file ends inside " + std::string(what));
}

bool Parser::Run() {
  std::string value;
  uint32_t materialCount = 0;
  if (!FindKeywordLine("NUMBER_OF_OBJECTS", {"MATERIAL_LIST", "HIERARCHY_LIST"}, value)) return false;
  if (!ReadCount(value, 0x7FFFFFFF, objectCount_)) return FailHere("NUMBER_OF_OBJECTS is not a count");
  if (!FindKeywordLine("MATERIAL_LIST", {"HIERARCHY_LIST", "OBJECT_START"}, value)) return false;
  if (!ReadCount(value, kMaxMaterials, materialCount))
    return FailHere("MATERIAL_LIST is not a count below " + std::to_string(kMaxMaterials));
  model_.materialCount = materialCount;
  tableSize_ = materialCount;
  defined_.assign(materialCount, false);
  if (!ParseMaterialList()) return false;

  if (!FindKeywordLine("HIERARCHY_LIST", {"END_HIERARCHY_LIST", "OBJECT_START"}, value)) return false;
  std::string root;
  if (!ReadPlainLine(root, "the hierarchy")) return false;
  // The root's name starts at its fifth character, as written.
  if (root.size() < 4) return FailHere("the root line is too short to hold a name");
  model_.rootName = root.substr(4);
  if (!ParseHierarchyList()) return false;

  // At least one block, however many nodes are groups.
  const uint32_t blocks = objectCount_ > groupCount_ ? objectCount_ - groupCount_ : 1;
  return ParseObjectList(blocks);
}

bool Parser::ParseMaterialList() {
  std::string value;
  for (uint32_t i = 0; i < model_.materialCount; ++i) {
    CRTGFileParser::CModelMaterial material;
    const std::initializer_list<std::string_view> stops = {"HIERARCHY_LIST", "OBJECT_START"};
    if (!FindKeywordLine("MATERIAL", stops, value)) return false;
    if (!ReadCount(value, model_.materialCount, material.number))
      return FailHere("the material number is not one of 0.." + std::to_string(model_.materialCount - 1));
    if (!FindKeywordLine("NAME", stops, value)) return false;
    D3DCOLORVALUE* colours[3] = {&material.ambient, &material.diffuse, &material.specular};
    const char* keywords[3] = {"AMBIENT", "DIFFUSE", "SPECULAR"};
    for (int c = 0; c < 3; ++c) {
      float rgb[3];
      if (!FindKeywordLine(keywords[c], stops, value)) return false;
      if (!ReadFloatList(value, rgb, 3)) return FailHere(std::string(keywords[c]) + " needs three numbers");
      *colours[c] = {rgb[0], rgb[1], rgb[2], 0.0f};
    }
    // The rest of the block, up to and including its first empty line. The texture's file name
    // after "TEXTURE" is not used: the texture goes by nation and model type.
    std::string line;
    for (;;) {
      if (!ReadPlainLine(line, "material " + std::to_string(material.number))) return false;
      if (line.empty()) break;
      const std::string upper = Upper(line);
      if (upper.find("HIERARCHY_LIST") != std::string::npos)
        return FailHere("material " + std::to_string(material.number) + " has no empty line to end it");
      if (upper.find("TEXTURE") != std::string::npos) {
        material.textured = true;
        if (!ReadPlainLine(line, "material " + std::to_string(material.number))) return false;
        if (line.empty()) break;
      }
    }
    defined_[material.number] = true;
    if (material.textured) ++tableSize_;
    model_.materials.push_back(material);
  }
  return true;
}

bool Parser::ParseHierarchyList() {
  std::string line;
  // The hull node's level while its parts are read; 0 outside a hull run.
  char hullLevel = 0;
  for (;;) {
    if (!ReadPlainLine(line, "the hierarchy (no END_HIERARCHY_LIST)")) return false;
    const std::string_view stripped = TrimLeft(line);
    if (stripped.find("END_HIERARCHY_LIST") != std::string_view::npos) break;
    if (stripped.empty() || !IsDigit(stripped.front())) {
      if (Upper(stripped).find("OBJECT_START") != std::string::npos) return FailHere("the hierarchy has no end");
      continue;
    }
    if (stripped.size() < 4) return FailHere("a node line is too short to hold a name");
    const char level = stripped[0];
    const bool group = stripped[2] == 'G' || stripped[2] == 'g';
    const std::string name = Upper(TrimLeft(stripped.substr(4)));
    if (group) ++groupCount_;
    if (hullLevel != 0) {
      if (level > hullLevel) {
        hullParts_.push_back(name);
        continue;
      }
      hullLevel = 0;  // this line ends the run and is an ordinary node
    } else if (Upper(stripped).find("HULL", 1) != std::string::npos) {
      hullLevel = level;
      continue;
    }
    if (name == "BOOM" || name == "DECK") hullParts_.push_back(name);

    // The node's offset line, before the next node.
    std::string tran;
    for (;;) {
      if (!ReadPlainLine(tran, "the hierarchy (no TRAN: line for " + name + ")")) return false;
      const std::string upper = Upper(tran);
      const size_t at = upper.find("TRAN:");
      if (at != std::string::npos) {
        float xyz[3];
        if (!ReadFloatList(std::string_view(upper).substr(at + 5), xyz, 3))
          return FailHere("TRAN: needs three numbers");
        if (std::fabs(xyz[0]) > FLT_EPSILON || std::fabs(xyz[1]) > FLT_EPSILON || std::fabs(xyz[2]) > FLT_EPSILON)
          keys_.AddEntry(name, xyz[0], xyz[1], xyz[2]);
        break;
      }
      const std::string_view next = TrimLeft(tran);
      if ((!next.empty() && IsDigit(next.front())) || next.find("END_HIERARCHY_LIST") != std::string_view::npos)
        return FailHere("node " + name + " has no TRAN: line");
    }
  }
  // One line stands between the list's end and the first object block.
  std::string dropped;
  lines_.Next(dropped);
  return lines_.Error().empty() || Fail("");
}

bool Parser::ParseObjectList(uint32_t blocks) {
  std::string value;
  for (uint32_t block = 0; block < blocks; ++block) {
    if (!FindKeywordLine("OBJECT_START", {}, value)) {
      error_ += " (object block " + std::to_string(block + 1) + " of " + std::to_string(blocks) + ")";
      return false;
    }
    CRTGFileParser::CObjectHeader header;
    std::string why;
    if (!CRTGFileParser::ParseObjectHeader(value, header, why)) return FailHere(why);
    if (header.name.find("FLAG") == std::string::npos && !ParseObject(header)) return false;
    if (!FindKeywordLine("OBJECT_END", {"OBJECT_START"}, value)) return false;
  }
  // The last block's end is the last thing of the file but at most one line.
  std::string line;
  int after = 0;
  while (lines_.Next(line)) ++after;
  if (!lines_.Error().empty()) return Fail("");
  if (after >= 2) {
    return Fail(std::to_string(after) + " lines follow the last OBJECT_END (more blocks than NUMBER_OF_OBJECTS " +
                std::to_string(objectCount_) + " less " + std::to_string(groupCount_) + " groups?)");
  }
  return true;
}

bool Parser::ParseObject(const CRTGFileParser::CObjectHeader& header) {
  const std::initializer_list<std::string_view> stops = {"OBJECT_START", "OBJECT_END"};
  std::string value;
  CRTGFileParser::CModelObject object;
  object.name = header.name;

  if (!FindKeywordLine("USES_MATERIAL", stops, value)) return false;
  size_t digits = 0;
  while (digits < value.size() && digits < 9 && IsDigit(value[digits])) ++digits;
  if (digits == 0) return FailHere("USES_MATERIAL needs a material number");
  uint32_t k = 0;
  ReadCount(std::string_view(value).substr(0, digits), 0x7FFFFFFF, k);
  if (k >= tableSize_) return FailHere("material " + std::to_string(k) + " is past the material table");
  if (k < defined_.size() && !defined_[k]) return FailHere("no block defines material " + std::to_string(k));
  object.material = k;

  const uint32_t corners = std::max(header.vertices, header.texCoords);
  std::vector<D3DVERTEX> vertices(corners);
  const bool read =
      ReadNumberLines("VERTEX", header.vertices, 3, "a vertex", [&](uint32_t i, const float* n) {
        vertices[i].x = n[0], vertices[i].y = n[1], vertices[i].z = n[2];
      }) &&
      ReadNumberLines("TEXCOORD", header.texCoords, 2, "a texture coordinate", [&](uint32_t i, const float* n) {
        vertices[i].tu = n[0], vertices[i].tv = n[1];
      });
  if (!read) return false;

  object.hullPart = false;
  const auto part = std::find(hullParts_.begin(), hullParts_.end(), header.name);
  if (part != hullParts_.end()) {
    object.hullPart = true;
    hullParts_.erase(part);
  }
  // The node's offset is baked into the corners, so drawing needs only the per-tick transforms.
  const CRTGFileParser::CTranslationKeyTableEntry* key = keys_.FindEntry(header.name);
  if (key != nullptr) {
    object.keyed = true;
    object.heightOffset = key->matrix._42;
    for (D3DVERTEX& v : vertices) {
      D3DVECTOR p{v.x, v.y, v.z};
      TransformPoint(p, p, key->matrix);
      v.x = p.x;
      v.y = p.y;
      v.z = p.z;
    }
  }

  if (!FindKeywordLine("POLYGON", stops, value)) return false;
  object.triangles.reserve(header.polygons);
  std::string line;
  for (uint32_t i = 0; i < header.polygons; ++i) {
    uint32_t indices[3];
    if (!ReadPlainLine(line, "the polygons of " + header.name)) return false;
    if (!ParsePolygonLine(line, corners, indices)) return false;
    object.triangles.emplace_back(vertices[indices[0]], vertices[indices[1]], vertices[indices[2]]);
  }
  model_.objects.push_back(std::move(object));
  return true;
}

bool Parser::ParsePolygonLine(const std::string& line, uint32_t corners, uint32_t indices[3]) {
  const std::string upper = Upper(TrimLeft(line));
  std::string_view text = upper;
  const size_t v = text.find('V');
  if (v != std::string_view::npos) text.remove_prefix(v + 1);
  for (int i = 0; i < 3; ++i) {
    text = TrimLeft(text);
    size_t digits = 0;
    while (digits < text.size() && IsDigit(text[digits])) ++digits;
    if (digits == 0) return FailHere("a polygon needs three vertex indices");
    if (!ReadCount(text.substr(0, digits), corners, indices[i]))
      return FailHere("vertex index " + std::string(text.substr(0, digits)) + " is not below " + std::to_string(corners));
    text.remove_prefix(digits);
  }
  return true;
}

std::string FormatPath(const std::string& dataFolder, const std::string& folder, const std::string& rest) {
  return dataFolder + folder + "\\" + rest;
}

}  // namespace

// --- Parse-time tables -----------------------------------------------------------------------------

void CRTGFileParser::CTranslationKeyTable::AddEntry(std::string_view name, float x, float y, float z) {
  CTranslationKeyTableEntry entry;
  entry.name = std::string(name);
  TranslateMatrix(entry.matrix, x, y, z);
  entries_.push_back(std::move(entry));
}

const CRTGFileParser::CTranslationKeyTableEntry* CRTGFileParser::CTranslationKeyTable::FindEntry(
    std::string_view name) const {
  for (const CTranslationKeyTableEntry& entry : entries_)
    if (entry.name == name) return &entry;
  return nullptr;
}

bool CRTGFileParser::CParsedModel::Textured() const {
  return std::any_of(materials.begin(), materials.end(), [](const CModelMaterial& m) { return m.textured; });
}

// --- Parsing ---------------------------------------------------------------------------------------

bool CRTGFileParser::ParseObjectHeader(std::string_view value, CObjectHeader& out, std::string& error) {
  // NAME V nv T nt P np: the name is what stands before the first V but the one character
  // before it, so a name cannot hold the letter V.
  const size_t v = value.find('V');
  const size_t t = v == std::string_view::npos ? v : value.find('T', v + 1);
  const size_t p = t == std::string_view::npos ? t : value.find('P', t + 1);
  if (p == std::string_view::npos) {
    error = "the object header needs V, T and P counts";
    return false;
  }
  out.name.assign(TrimRight(value.substr(0, v == 0 ? 0 : v - 1)));
  const struct {
    std::string_view text;
    uint32_t* count;
    const char* letter;
  } counts[3] = {{value.substr(v + 1, t - v - 1), &out.vertices, "V"},
                 {value.substr(t + 1, p - t - 1), &out.texCoords, "T"},
                 {value.substr(p + 1), &out.polygons, "P"}};
  for (const auto& count : counts) {
    if (!ReadCount(count.text, kMaxBlockCount + 1, *count.count)) {
      error = "object " + out.name + ": the count after " + count.letter + " is not a number below " +
              std::to_string(kMaxBlockCount + 1);
      return false;
    }
  }
  return true;
}

bool CRTGFileParser::ParseText(std::string_view text, CParsedModel& out, std::string& error) {
  CParsedModel model;
  Parser parser(text, model);
  if (!parser.Run()) {
    error = parser.Error().empty() ? "the file cannot be parsed" : parser.Error();
    return false;
  }
  out = std::move(model);
  return true;
}

std::shared_ptr<const CRTGFileParser::CParsedModel> CRTGFileParser::LoadFile(const std::string& path) {
  const auto refuse = [&](const std::string& why) {
    plat::debugOutput("Model file " + path + ": " + why + "\n");
    return nullptr;
  };
  const std::optional<std::string> native = plat::resolvePath(path);
  if (!native) return refuse("not found");
  plat::File file;
  if (!file.open(*native)) return refuse("cannot be opened");
  if (file.size() > kMaxFileBytes) return refuse("larger than " + std::to_string(kMaxFileBytes) + " bytes");
  std::string text(static_cast<size_t>(file.size()), '\0');
  if (file.read(text.data(), text.size()) != text.size()) return refuse("cannot be read");
  auto model = std::make_shared<CParsedModel>();
  std::string error;
  if (!ParseText(text, *model, error)) return refuse(error);
  return model;
}

// --- Paths ---------------------------------------------------------------------------------------

const char* CRTGFileParser::TypeCode(int32_t modelType) {
  return modelType >= 0 && modelType < kModelTypes ? kTypeCodes[modelType] : "";
}

std::string CRTGFileParser::BuildModelPath(const std::string& dataFolder, int32_t nation, int32_t modelType) {
  if (nation < 0 || nation >= kNations || modelType < 0 || modelType >= kModelTypes) return {};
  const std::string code = kTypeCodes[modelType];
  const std::string folder = "MobileModels\\" + std::string(1, modelType <= kLastShipType ? kFolderLetters[nation] : kSharedFolder);
  if (modelType <= kLastShipType) return FormatPath(dataFolder, folder, kFolderLetters[nation] + code + ".rtg");
  if (modelType == kModelTypeLargeIce) return FormatPath(dataFolder, folder, "lrg" + code + ".rtg");
  if (modelType == kModelTypeSmallIce) return FormatPath(dataFolder, folder, "sml" + code + ".rtg");
  return FormatPath(dataFolder, folder, code + ".rtg");
}

std::string CRTGFileParser::BuildTexturePath(const std::string& dataFolder, bool ghost, int32_t nation,
                                             int32_t modelType) {
  if (nation < 0 || nation >= kNations || modelType < 0 || modelType >= kModelTypes) return {};
  const std::string type = kTypeCodes[modelType];
  // The two- and three-figure codes of the 74 down to the 10 take a leading 0 for the folder.
  const std::string code = modelType >= 2 && modelType <= 6 ? "0" + type : type;
  const std::string base = dataFolder + "MobileTextures\\";
  if (ghost) return base + code + "\\ghost" + code + "t.bmp";
  if (nation == 6 || nation == 7) return base + "038\\" + nations::kTable[static_cast<size_t>(nation)].code + "38t.bmp";
  if (modelType <= kLastShipType) return base + code + "\\" + nations::kTable[static_cast<size_t>(nation)].code + type + "t.bmp";
  return base + type + "t.bmp";
}

std::string CRTGFileParser::DamagedTexturePath(const std::string& texturePath) {
  const size_t dot = texturePath.rfind('.');
  return (dot == std::string::npos ? texturePath : texturePath.substr(0, dot)) + "d.bmp";
}

// --- The tree ------------------------------------------------------------------------------------

std::unique_ptr<CD3DPolySet> CRTGFileParser::BuildTree(const CParsedModel& model, const std::string& dataFolder,
                                                       bool ghost, int32_t nation, int32_t modelType,
                                                       const ModelMaterialAdder& hullSet,
                                                       const ModelMaterialAdder& partsSet) {
  CMaterialTable table(model.materialCount);
  const std::string texture = BuildTexturePath(dataFolder, ghost, nation, modelType);
  for (const CModelMaterial& material : model.materials) {
    D3DCOLORVALUE ambient = material.ambient, diffuse = material.diffuse, specular = material.specular;
    if (modelType == kModelTypeCanoe) {
      const float* colour = nation == 5 ? kCanoeNation5 : nation == 6 ? kCanoeNation6 : nullptr;
      if (colour != nullptr) diffuse = {colour[0], colour[1], colour[2], 0.0f};
    } else if (ghost) {
      const float grey = 1.0f - (diffuse.r + diffuse.g + diffuse.b) / 3.0f;
      diffuse = {grey, grey, grey, 0.0f};
    }
    // A textured material shows the texture in its own colours.
    if (material.textured) {
      for (D3DCOLORVALUE* colour : {&ambient, &diffuse, &specular}) *colour = {1.0f, 1.0f, 1.0f, 0.0f};
    }
    const std::string path = material.textured ? texture : std::string();
    table[material.number] = hullSet(ambient, diffuse, specular, path);
    partsSet(ambient, diffuse, specular, path);
    if (material.textured) {
      const std::string damaged = DamagedTexturePath(texture);
      const int32_t index = partsSet(ambient, diffuse, specular, damaged);
      hullSet(ambient, diffuse, specular, damaged);
      table.Append(index);
    }
  }

  const int32_t letterFlag = HasLetterFileName(modelType) ? 1 : 0;
  auto root = std::make_unique<CD3DPolySet>(model.rootName, -1, 0);
  auto hullOwned = std::make_unique<CD3DPolySet>("Hull", -1, letterFlag);
  auto sailsOwned = std::make_unique<CD3DPolySet>("Sails", -1, letterFlag);
  CD3DPolySet& hull = *hullOwned;
  CD3DPolySet& sails = *sailsOwned;
  root->AddChild(std::move(hullOwned));
  root->AddChild(std::move(sailsOwned));

  // Kept quirk: every set takes the damaged variant of the last textured material, whichever
  // material it uses itself.
  const int32_t damagedMaterial = model.Textured() ? table.Last() : -1;
  for (const CModelObject& object : model.objects) {
    // Objects whose names differ only after a '#' share one set.
    const std::string base = object.name.substr(0, object.name.find('#'));
    CD3DPolySet* set = sails.FindByName(base);
    std::unique_ptr<CD3DPolySet> created;
    if (set == nullptr) {
      created = std::make_unique<CD3DPolySet>(base, table[object.material], 0);
      set = created.get();
    }
    D3DMATRIX key;
    TranslateMatrix(key, 0.0f, object.heightOffset, 0.0f);
    set->SetDamagedMaterial(damagedMaterial, object.keyed ? &key : nullptr);
    for (const CD3DPoly& triangle : object.triangles) set->AddPoly(std::make_unique<CD3DPoly>(triangle));
    if (created) (object.hullPart ? hull : sails).AddChild(std::move(created));
  }
  return root;
}

std::shared_ptr<const CRTGFileParser::CParsedModel> CRTGFileParser::CModelCache::Get(const std::string& dataFolder,
                                                                                     int32_t nation,
                                                                                     int32_t modelType) {
  const std::string path = BuildModelPath(dataFolder, nation, modelType);
  if (path.empty()) {
    plat::debugOutput("No model file for nation " + std::to_string(nation) + " and model type " +
                      std::to_string(modelType) + "\n");
    return nullptr;
  }
  const auto found = models_.find(path);
  if (found != models_.end()) return found->second;
  auto model = LoadFile(path);
  models_.emplace(path, model);
  return model;
}

bool ParseRTGFile(const std::string& dataFolder, int32_t nation, int32_t modelType, bool ghost,
                  std::unique_ptr<CD3DPolySet>& root, const ModelMaterialAdder& hullSet,
                  const ModelMaterialAdder& partsSet, CRTGFileParser::CModelCache* cache) {
  root.reset();
  CRTGFileParser::CModelCache once;
  const auto model = (cache != nullptr ? *cache : once).Get(dataFolder, nation, modelType);
  if (!model) return false;
  root = CRTGFileParser::BuildTree(*model, dataFolder, ghost, nation, modelType, hullSet, partsSet);
  return true;
}
