// Fonts: faces chosen by name and size, drawn through FreeType as aliased glyph masks.
#include "platform/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

#include "platform/System.h"

namespace plat {

namespace {

constexpr const char* kDefaultFontDirectory = "/usr/share/fonts/truetype/liberation2";
constexpr int32_t kDefaultEmPixels = 12;
constexpr int32_t kMaxEmPixels = 1000;

// The desktop faces the game names and Debian's metric-compatible stand-ins (fonts-liberation2).
struct FaceFiles {
  const char* face;
  const char* regular;
  const char* bold;
  const char* italic;
  const char* boldItalic;
};
constexpr FaceFiles kSans{"Arial", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                          "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf"};
constexpr FaceFiles kFaceTable[] = {
    kSans,
    {"MS Sans Serif", kSans.regular, kSans.bold, kSans.italic, kSans.boldItalic},
    {"Times New Roman", "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
     "LiberationSerif-BoldItalic.ttf"},
    {"Courier New", "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
     "LiberationMono-BoldItalic.ttf"},
};

bool sameFaceName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Windows-1252 bytes 0x80..0x9F; the undefined ones keep their value and draw the missing box.
constexpr std::array<uint16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

uint32_t cp1252ToUnicode(uint8_t c) { return (c >= 0x80 && c <= 0x9F) ? kCp1252High[c - 0x80] : c; }

int32_t roundedRatio(int64_t value, int64_t numerator, int64_t denominator) {
  // Rounds half away from zero, as MulDiv does.
  int64_t product = value * numerator;
  int64_t half = denominator / 2;
  return static_cast<int32_t>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// One FreeType library for the process. FreeType allows faces to be used on several threads
// at once when opening and closing faces is serialised on the library, which this mutex does.
struct Library {
  FT_Library handle = nullptr;
  FT_Error initError = 0;
  std::mutex mutex;
  Library() { initError = FT_Init_FreeType(&handle); }
  ~Library() {
    if (handle != nullptr) FT_Done_FreeType(handle);
  }
};

std::shared_ptr<Library> library() {
  static const std::shared_ptr<Library> instance = std::make_shared<Library>();
  return instance;
}

// The cell, em and underline of a face at an em height, from the font's own tables; the
// ascent and descent are the OS/2 table's Windows values, as the desktop's mapper used them.
struct FaceUnits {
  int32_t unitsPerEm = 2048;
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t underlinePosition = 0;
  int32_t underlineThickness = 0;
};

FaceUnits faceUnits(FT_Face face) {
  FaceUnits u;
  u.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
  u.ascent = face->ascender;
  u.descent = -face->descender;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    u.ascent = os2->usWinAscent;
    u.descent = os2->usWinDescent;
  }
  u.underlinePosition = face->underline_position;
  u.underlineThickness = face->underline_thickness;
  return u;
}

FontMetrics metricsAt(const FaceUnits& u, int32_t em) {
  FontMetrics m;
  m.emPixels = em;
  m.ascent = std::max(0, roundedRatio(u.ascent, em, u.unitsPerEm));
  m.descent = std::max(0, roundedRatio(u.descent, em, u.unitsPerEm));
  m.height = m.ascent + m.descent;
  m.underlineThickness = std::max(1, roundedRatio(u.underlineThickness, em, u.unitsPerEm));
  // FreeType gives the centre of the underline stem, negative below the baseline.
  int32_t top = roundedRatio(2 * static_cast<int64_t>(-u.underlinePosition) - u.underlineThickness, em,
                             2 * static_cast<int64_t>(u.unitsPerEm));
  m.underlineOffset = std::clamp(top, 0, std::max(0, m.descent - m.underlineThickness));
  return m;
}

std::string describe(const FontRequest& request) {
  std::string s = "font \"" + request.face + "\"";
  if (request.weight >= 600 && request.italic) s += " (bold italic)";
  else if (request.weight >= 600) s += " (bold)";
  else if (request.italic) s += " (italic)";
  return s;
}

}  // namespace

namespace detail {

// One face file at one em height with its glyph cache; shared by every font that draws it.
class SizedFace {
 public:
  SizedFace(std::shared_ptr<Library> lib, FT_Face face, const FontMetrics& metrics)
      : library_(std::move(lib)), face_(face), metrics_(metrics) {}
  ~SizedFace() {
    std::lock_guard<std::mutex> lock(library_->mutex);
    FT_Done_Face(face_);
  }
  SizedFace(const SizedFace&) = delete;
  SizedFace& operator=(const SizedFace&) = delete;

  const FontMetrics& metrics() const { return metrics_; }

  // Lock-free once a character has been drawn: text is drawn every frame, and each peer's
  // thread draws with the same shared fonts.
  const Glyph& glyph(uint8_t c) const {
    const Glyph* g = cache_[c].load(std::memory_order_acquire);
    if (g != nullptr) return *g;
    std::lock_guard<std::mutex> lock(mutex_);
    g = cache_[c].load(std::memory_order_relaxed);
    if (g != nullptr) return *g;
    auto made = std::make_unique<Glyph>(render(c));
    g = made.get();
    owned_.push_back(std::move(made));
    cache_[c].store(g, std::memory_order_release);
    return *g;
  }

 private:
  Glyph render(uint8_t c) const {
    Glyph glyph;
    FT_UInt index = FT_Get_Char_Index(face_, cp1252ToUnicode(c));
    // Monochrome hinting and rendering: the original drew aliased text into 16-bit pictures.
    if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return glyph;
    FT_GlyphSlot slot = face_->glyph;
    glyph.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO || bitmap.buffer == nullptr) return glyph;
    const int32_t rows = static_cast<int32_t>(bitmap.rows);
    const int32_t width = static_cast<int32_t>(bitmap.width);
    const int32_t pitch = bitmap.pitch;
    for (int32_t r = 0; r < rows; ++r) {
      // A negative pitch is an upward flow: the buffer then starts with the bottom row.
      const uint8_t* row = pitch >= 0 ? bitmap.buffer + static_cast<ptrdiff_t>(r) * pitch
                                      : bitmap.buffer + static_cast<ptrdiff_t>(rows - 1 - r) * -pitch;
      int32_t x = 0;
      while (x < width) {
        while (x < width && (row[x >> 3] & (0x80 >> (x & 7))) == 0) ++x;
        if (x >= width) break;
        int32_t start = x;
        while (x < width && (row[x >> 3] & (0x80 >> (x & 7))) != 0) ++x;
        glyph.runs.push_back({static_cast<int16_t>(r - slot->bitmap_top), static_cast<int16_t>(slot->bitmap_left + start),
                              static_cast<int16_t>(slot->bitmap_left + x)});
      }
    }
    return glyph;
  }

  std::shared_ptr<Library> library_;
  FT_Face face_;
  FontMetrics metrics_;
  mutable std::mutex mutex_;
  mutable std::array<std::atomic<const Glyph*>, 256> cache_{};
  mutable std::vector<std::unique_ptr<Glyph>> owned_;
};

// What one font creation made: the request, its face file and the shared sized face, or why
// there is none.
class FontFace {
 public:
  FontRequest request;
  std::string file;
  std::string error;
  FontMetrics metrics;
  std::shared_ptr<const SizedFace> sized;
};

}  // namespace detail

namespace {

const Glyph kNoGlyph{};
const std::string kNoError;
const FontRequest kNoRequest{"", 0, fontWeight::Normal, false};
const FontMetrics kNoMetrics{};

// Fonts of the same face file and em height share one face and one glyph cache.
struct Registry {
  std::mutex mutex;
  std::map<std::pair<std::string, int32_t>, std::weak_ptr<const detail::SizedFace>> faces;
};
Registry& registry() {
  static Registry instance;
  return instance;
}

std::shared_ptr<const detail::FontFace> makeFont(const FontRequest& request, std::string_view directory) {
  auto font = std::make_shared<detail::FontFace>();
  font->request = request;
  font->file = std::string(directory);
  if (!font->file.empty() && font->file.back() != '/') font->file += '/';
  font->file += fontFileName(request.face, request.weight, request.italic);

  std::shared_ptr<Library> lib = library();
  if (lib->initError != 0 || lib->handle == nullptr) {
    font->error = describe(request) + ": the FreeType library could not be started (error " +
                  std::to_string(lib->initError) + ")";
    return font;
  }

  Registry& reg = registry();
  std::lock_guard<std::mutex> regLock(reg.mutex);
  FT_Face face = nullptr;
  {
    std::lock_guard<std::mutex> libLock(lib->mutex);
    FT_Error err = FT_New_Face(lib->handle, font->file.c_str(), 0, &face);
    if (err != 0) {
      font->error = describe(request) + ": its face file " + font->file + " cannot be opened (FreeType error " +
                    std::to_string(err) + "); Debian's package fonts-liberation2 installs it";
      return font;
    }
  }
  FaceUnits units = faceUnits(face);
  // Mended: a cell height is shared out over the ascent and descent, and a face whose two sum
  // to nothing divided by zero; such a face lays out no line of text and is refused.
  if (int64_t{units.ascent} + units.descent <= 0) {
    std::lock_guard<std::mutex> libLock(lib->mutex);
    FT_Done_Face(face);
    font->error = describe(request) + ": its face file " + font->file + " gives its lines no height (ascent " +
                  std::to_string(units.ascent) + ", descent " + std::to_string(units.descent) + ")";
    return font;
  }
  int32_t em = kDefaultEmPixels;
  if (request.height < 0) em = -request.height;
  if (request.height > 0) em = roundedRatio(request.height, units.unitsPerEm, units.ascent + units.descent);
  em = std::clamp(em, 1, kMaxEmPixels);
  font->metrics = metricsAt(units, em);

  // Forget the faces nobody draws with any more.
  for (auto it = reg.faces.begin(); it != reg.faces.end();) {
    it = it->second.expired() ? reg.faces.erase(it) : std::next(it);
  }
  auto key = std::make_pair(font->file, em);
  if (auto shared = reg.faces[key].lock()) {
    std::lock_guard<std::mutex> libLock(lib->mutex);
    FT_Done_Face(face);
    font->sized = std::move(shared);
    return font;
  }
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)) != 0) {
    std::lock_guard<std::mutex> libLock(lib->mutex);
    FT_Done_Face(face);
    font->error = describe(request) + ": its face file " + font->file + " cannot be drawn at " + std::to_string(em) +
                  " pixels";
    return font;
  }
  auto sized = std::make_shared<const detail::SizedFace>(lib, face, font->metrics);
  reg.faces[key] = sized;
  font->sized = std::move(sized);
  return font;
}

}  // namespace

std::string fontDirectory() {
  const char* dir = std::getenv("SLT_FONT_DIR");
  return (dir != nullptr && *dir != '\0') ? std::string(dir) : std::string(kDefaultFontDirectory);
}

std::string fontFileName(std::string_view face, int32_t weight, bool italic) {
  const FaceFiles* files = &kSans;
  for (const FaceFiles& entry : kFaceTable) {
    if (sameFaceName(face, entry.face)) files = &entry;
  }
  bool bold = weight >= 600;
  return bold ? (italic ? files->boldItalic : files->bold) : (italic ? files->italic : files->regular);
}

Font Font::create(const FontRequest& request) { return create(request, fontDirectory()); }

Font Font::create(const FontRequest& request, std::string_view directory) {
  Font font(makeFont(request, directory));
  if (!font.valid()) debugOutput(font.error() + "\n");
  return font;
}

int32_t Font::pointsToPixels(int32_t tenthsOfPoint) { return roundedRatio(tenthsOfPoint, 96, 720); }

Font Font::createPointFont(int32_t tenthsOfPoint, std::string_view face, int32_t weight, bool italic) {
  FontRequest request;
  request.face = std::string(face);
  // The framework makes the height negative: a character height, not a cell height.
  request.height = -std::abs(pointsToPixels(tenthsOfPoint));
  if (request.height == 0) request.height = -1;
  request.weight = weight;
  request.italic = italic;
  return create(request);
}

const Font& Font::stockSystemFont() {
  static const Font stock = create(FontRequest{"Arial", -14, fontWeight::Bold, false});
  return stock;
}

bool Font::valid() const { return face_ != nullptr && face_->sized != nullptr; }

const std::string& Font::error() const {
  if (face_ == nullptr) {
    static const std::string kEmpty = "no font";
    return kEmpty;
  }
  return face_->error;
}

const FontRequest& Font::request() const { return face_ != nullptr ? face_->request : kNoRequest; }
const std::string& Font::file() const { return face_ != nullptr ? face_->file : kNoError; }
const FontMetrics& Font::metrics() const { return face_ != nullptr ? face_->metrics : kNoMetrics; }

const Glyph& Font::glyph(uint8_t character) const {
  return valid() ? face_->sized->glyph(character) : kNoGlyph;
}

TextExtent Font::textExtent(std::string_view text) const {
  if (!valid()) return {};
  const detail::SizedFace& sized = *face_->sized;
  int32_t width = 0;
  for (char c : text) width += sized.glyph(static_cast<uint8_t>(c)).advance;
  return {width, face_->metrics.height};
}

}  // namespace plat
