/*
 * Turns UTF-8 text into white textures whose alpha carries the glyphs, and queues them on a
 * ShapeBatch. A draw takes the raster size from the transform and looks the text up in the cache;
 * on a miss it breaks the text into lines_, paints the glyphs into one coverage buffer and stores
 * the texture. Measuring runs the same line breaking without using the cache. lines_ is shared
 * scratch: layout() fills it and rasterise() reads it, so no other layout() may run in between.
 */
#include "apps/draw/text_cache.hpp"

#include <spdlog/spdlog.h>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

namespace draw {
namespace {

// Past this the texture would outgrow what a zoomed-in camera can use; larger text is scaled up instead.
constexpr int kMaxPixels = 512;

float align_factor(HAlign a) { return a == HAlign::left ? 0.f : a == HAlign::centre ? 0.5f : 1.f; }
float align_factor(VAlign a) { return a == VAlign::top ? 0.f : a == VAlign::middle ? 0.5f : 1.f; }

std::size_t next_code_point(std::string_view text, std::size_t at) {
  ++at;
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  return at;
}

/// The raster size for `style` drawn at `scale` screen pixels per unit, and the wrap width in those pixels.
struct Raster {
  int pixels = 0, wrap_pixels = 0;
  float units_per_pixel = 1;
};

Raster raster_for(const TextStyle& style, float scale) {
  Raster r;
  // At least 1, since the next line divides by it. Size 24 at scale 2 gives 48 pixels of 0.5
  // units; size 400 would need 800, is held at 512, and each pixel spans 0.78125 units.
  r.pixels = std::clamp(static_cast<int>(std::lround(style.size * scale)), 1, kMaxPixels);
  r.units_per_pixel = style.size / static_cast<float>(r.pixels);
  // To layout() a wrap of 0 pixels means no wrapping, so a tiny wrap width is raised to 1.
  if (style.wrap_width > 0) r.wrap_pixels = std::max(1, static_cast<int>(style.wrap_width / r.units_per_pixel));
  return r;
}

/// The code point that starts at `at` and where the next one starts; a byte that starts none reads as U+FFFD.
std::pair<int, std::size_t> decode(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  // A stray or cut-off sequence uses up one byte only, so the callers' loops advance and pick up
  // again at the next valid start.
  if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) return {0xFFFD, at + 1};
  // The shift masks off the length bits: a 3-byte lead keeps 0x7F >> 3 = 0x0F. E2 80 A6 gives 0x2,
  // then 0x80, then 0x2026.
  int code = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const unsigned char next = byte(at + static_cast<std::size_t>(k));
    if ((next & 0xC0) != 0x80) return {0xFFFD, at + 1};
    code = (code << 6) | (next & 0x3F);
  }
  return {code, at + static_cast<std::size_t>(length)};
}

}  // namespace

class TextCache::Font {
 public:
  /// The font in the file at `path`, or null (logged) when it cannot be read.
  static std::unique_ptr<Font> open(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    auto font = std::make_unique<Font>();
    if (in) font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = font->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info_, font->data_.data(), offset)) {
      spdlog::error("text: cannot read font {}; text will not be drawn", path);
      return nullptr;
    }
    stbtt_GetFontVMetrics(&font->info_, &font->ascent_, &font->descent_, &font->gap_);
    return font;
  }

  [[nodiscard]] float scale_for(int pixels) const {
    return stbtt_ScaleForMappingEmToPixels(&info_, static_cast<float>(pixels));
  }
  [[nodiscard]] int ascent(float scale) const { return static_cast<int>(std::lround(ascent_ * scale)); }
  /// From the top of one line to the top of the next.
  [[nodiscard]] int line_skip(float scale) const {
    // descent_ is negative below the baseline, so subtracting it adds: 1900 - (-480) + 0 units at
    // scale 0.01 is 23.8, rounded to 24 pixels.
    return static_cast<int>(std::lround((ascent_ - descent_ + gap_) * scale));
  }
  [[nodiscard]] int height(float scale) const { return static_cast<int>(std::ceil((ascent_ - descent_) * scale)); }
  [[nodiscard]] int glyph(int code_point) const { return stbtt_FindGlyphIndex(&info_, code_point); }
  /// How far the pen moves past `glyph` when `next` follows (0: none), kerning included, in font units.
  [[nodiscard]] int advance(int glyph, int next) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_, glyph, &advance, &bearing);
    return advance + (next != 0 ? stbtt_GetGlyphKernAdvance(&info_, glyph, next) : 0);
  }
  /// Lays `glyph`'s coverage with the pen at (`pen_x`, `baseline`) into `alpha`, `width` x `height`, keeping the
  /// larger coverage where glyphs overlap.
  void draw(int glyph, float scale, float pen_x, int baseline, std::vector<std::uint8_t>& scratch,
            std::vector<std::uint8_t>& alpha, int width, int height) const {
    // Splits the pen into a whole pixel and a remainder: 10.3 gives 10 and 0.3. Rasterising with
    // the remainder keeps sub-pixel spacing between glyphs.
    const float whole = std::floor(pen_x), shift = pen_x - whole;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&info_, glyph, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
    const int gw = x1 - x0, gh = y1 - y0;
    if (gw <= 0 || gh <= 0) return;
    scratch.assign(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh), 0);
    stbtt_MakeGlyphBitmapSubpixel(&info_, scratch.data(), gw, gh, gw, scale, scale, shift, 0, glyph);
    const int left = static_cast<int>(whole) + x0, top = baseline + y0;
    // Clipped to the block, because a glyph can overhang its advance: with left = -2 its columns 0
    // and 1 are skipped.
    for (int y = std::max(0, -top); y < gh && top + y < height; ++y) {
      for (int x = std::max(0, -left); x < gw && left + x < width; ++x) {
        auto& out = alpha[static_cast<std::size_t>((top + y) * width + left + x)];
        out = std::max(out, scratch[static_cast<std::size_t>(y * gw + x)]);
      }
    }
  }

 private:
  // info_ keeps a pointer into this buffer, so it must neither change nor be freed while the font
  // is in use.
  std::vector<unsigned char> data_;
  stbtt_fontinfo info_{};
  int ascent_ = 0, descent_ = 0, gap_ = 0;
};

std::size_t TextCache::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<std::string_view>{}(k.text);
  for (std::size_t part : {std::size_t(k.pixels), std::size_t(k.wrap_pixels), std::size_t(k.bold),
                           std::size_t(k.h_align)}) {
    h ^= part + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  }
  return h;
}

// A capacity of 0 is raised to 1, because find_or_rasterise() trims the list and then returns its
// newest entry, which must survive the trimming.
TextCache::TextCache(const TextFonts& fonts, std::size_t capacity)
    : regular_(Font::open(fonts.regular)), bold_(Font::open(fonts.bold)), capacity_(std::max<std::size_t>(capacity, 1)) {
  index_.reserve(capacity_);
}

TextCache::~TextCache() = default;

TextCache::Sized TextCache::font_at(bool bold, int pixels) const {
  const Font* font = bold ? bold_.get() : regular_.get();
  return {font, font->scale_for(pixels)};
}

// Adds a glyph's advance once the next glyph is known, since kerning depends on the pair: for
// "AV", the step at V adds A's advance plus the kerning, and V's own follows after the loop.
// rasterise() moves its pen the same way; change both together or lines will not fit their block.
int TextCache::text_width(Sized font, std::string_view text) const {
  float pen = 0;
  int glyph = 0;
  for (std::size_t at = 0; at < text.size();) {
    const auto [code, next] = decode(text, at);
    const int g = font.font->glyph(code);
    if (at > 0) pen += static_cast<float>(font.font->advance(glyph, g)) * font.scale;
    glyph = g;
    at = next;
  }
  if (!text.empty()) pen += static_cast<float>(font.font->advance(glyph, 0)) * font.scale;
  return static_cast<int>(std::lround(pen));
}

// Splits [begin, end), which holds no line break. If "one two" fits but "one two three" does not,
// the lines are 0..7 and 8..13: the spaces at the break belong to neither. Spaces at the
// paragraph's start are kept.
void TextCache::wrap_paragraph(Sized font, std::string_view text, std::size_t begin, std::size_t end,
                               int wrap_pixels) {
  std::size_t start = begin;
  while (start < end) {
    // Take whole words while they fit; a line always gets at least one word, or a piece of it.
    std::size_t line_end = start;
    int line_width = 0;
    while (line_end < end) {
      std::size_t word_end = line_end;
      while (word_end < end && text[word_end] == ' ') ++word_end;
      while (word_end < end && text[word_end] != ' ') ++word_end;
      const int width = text_width(font, text.substr(start, word_end - start));
      if (width <= wrap_pixels) {
        line_end = word_end;
        line_width = width;
        continue;
      }
      if (line_end == start) {
        // One word wider than the line: cut it between code points, never inside one.
        for (std::size_t cut = next_code_point(text, start); cut <= word_end; cut = next_code_point(text, cut)) {
          const int piece = text_width(font, text.substr(start, cut - start));
          // The first code point is accepted even if too wide, so that every line takes some text
          // and the outer loop ends.
          if (piece > wrap_pixels && line_end > start) break;
          line_end = cut;
          line_width = piece;
          if (cut == word_end) break;
        }
      }
      break;
    }
    lines_.push_back({start, line_end, line_width});
    start = line_end;
    while (start < end && text[start] == ' ') ++start;
  }
}

// Leaves the lines in lines_ for rasterise(). A trailing line break yields an empty last line:
// "a\n" becomes 0..1 and 2..2, and counts as two lines high.
TextCache::Layout TextCache::layout(std::string_view text, bool bold, int pixels, int wrap_pixels) {
  lines_.clear();
  if (text.empty()) return {};
  const Sized font = font_at(bold, pixels);
  for (std::size_t begin = 0;;) {
    const std::size_t found = text.find('\n', begin);
    const std::size_t end = found == std::string_view::npos ? text.size() : found;
    if (wrap_pixels > 0 && end > begin) {
      wrap_paragraph(font, text, begin, end, wrap_pixels);
    } else {
      lines_.push_back({begin, end, text_width(font, text.substr(begin, end - begin))});
    }
    if (found == std::string_view::npos) break;
    begin = found + 1;
  }
  Layout out;
  for (const Line& line : lines_) out.width = std::max(out.width, line.width);
  // The last line counts its height instead of its skip, so no gap trails the block: 3 lines with
  // skip 30 and height 28 give 2 * 30 + 28 = 88.
  out.height = static_cast<int>(lines_.size() - 1) * font.font->line_skip(font.scale) + font.font->height(font.scale);
  return out;
}

std::unique_ptr<Texture> TextCache::rasterise(Sized font, std::string_view text, const Layout& layout,
                                              HAlign h_align) {
  if (layout.width <= 0 || layout.height <= 0) return nullptr;
  const std::size_t size = static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height);
  std::vector<std::uint8_t> alpha(size, 0);
  const int line_skip = font.font->line_skip(font.scale), ascent = font.font->ascent(font.scale);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    // Lines start on a whole pixel: in a block 101 wide, a centred line of 60 would start at 20.5
    // and is moved to 21.
    float pen = std::round(static_cast<float>(layout.width - line.width) * align_factor(h_align));
    const int baseline = static_cast<int>(i) * line_skip + ascent;
    const std::string_view piece = text.substr(line.begin, line.end - line.begin);
    int glyph = 0;
    for (std::size_t at = 0; at < piece.size();) {
      const auto [code, next] = decode(piece, at);
      const int g = font.font->glyph(code);
      if (at > 0) pen += static_cast<float>(font.font->advance(glyph, g)) * font.scale;
      font.font->draw(g, font.scale, pen, baseline, glyph_, alpha, layout.width, layout.height);
      glyph = g;
      at = next;
    }
  }
  // White texels carrying the text in their alpha alone, so that the tint gives the colour.
  std::vector<std::uint32_t> argb(size);
  for (std::size_t k = 0; k < size; ++k) argb[k] = std::uint32_t(alpha[k]) << 24 | 0xFFFFFFu;
  return ShapeBatch::make_texture(layout.width, layout.height, std::move(argb));
}

const TextCache::Entry& TextCache::find_or_rasterise(ShapeBatch& batch, const Key& key) {
  if (auto found = index_.find(key); found != index_.end()) {
    // Moving the node keeps iterators to it valid, so index_ needs no update.
    entries_.splice(entries_.begin(), entries_, found->second);
    return entries_.front();
  }
  Entry& entry = entries_.emplace_front();
  entry.text.assign(key.text);
  entry.key = key;
  // The caller's text may be gone after this call, so the key must view the entry's own string
  // before it is copied into index_.
  entry.key.text = entry.text;
  const Layout block = layout(entry.text, key.bold, key.pixels, key.wrap_pixels);
  entry.width = block.width;
  entry.height = block.height;
  entry.texture = rasterise(font_at(key.bold, key.pixels), entry.text, block, key.h_align);
  index_.emplace(entry.key, entries_.begin());
  ++rasterised_;
  while (entries_.size() > capacity_) {
    Entry& oldest = entries_.back();
    // The batch may still hold triangles that sample this texture.
    batch.flush();
    // Erased before the entry goes, as the key in index_ views the entry's text.
    index_.erase(oldest.key);
    entries_.pop_back();
  }
  return entry;
}

void TextCache::draw(ShapeBatch& batch, std::string_view text, const TextStyle& style, const Rect& box,
                     const Affine2& to_screen) {
  // The square root of the area factor, made positive for mirrored frames: stretching by 2 and 3
  // gives sqrt(6) = 2.45, so size 10 is rasterised at 24 pixels.
  const float scale = std::sqrt(std::abs(to_screen.determinant()));
  // Written as !(x > 0) so that NaN is turned away as well.
  if (!ok() || text.empty() || !(style.size > 0) || !(scale > 0)) return;
  const Raster r = raster_for(style, scale);
  const Entry& entry = find_or_rasterise(batch, {text, r.pixels, r.wrap_pixels, style.bold, style.h_align});
  if (entry.texture == nullptr) return;
  const float w = static_cast<float>(entry.width) * r.units_per_pixel;
  const float h = static_cast<float>(entry.height) * r.units_per_pixel;
  // With a box of no size at x = 100, a block 40 wide lands at 100 + (0 - 40) * 0.5 = 80 when
  // centred and at 60 when right-aligned.
  const Rect placed{box.x + (box.w - w) * align_factor(style.h_align),
                    box.y + (box.h - h) * align_factor(style.v_align), w, h};
  batch.image(entry.texture.get(), placed, {0, 0, 1, 1}, style.color, to_screen);
}

// Breaks lines at the raster size draw() would use, so both agree on the breaks; overwrites
// lines_.
Size TextCache::measure(std::string_view text, const TextStyle& style, const Affine2& to_screen) {
  const float scale = std::sqrt(std::abs(to_screen.determinant()));
  if (!ok() || !(style.size > 0) || !(scale > 0)) return {};
  const Raster r = raster_for(style, scale);
  const Layout block = layout(text, style.bold, r.pixels, r.wrap_pixels);
  return {static_cast<float>(block.width) * r.units_per_pixel, static_cast<float>(block.height) * r.units_per_pixel};
}

std::optional<std::string> TextCache::fit_line(std::string_view text, const TextStyle& style, float width,
                                                bool keep_end) {
  TextStyle line = style;
  line.wrap_width = 0;
  if (measure(text, line).w <= width) return std::nullopt;
  static constexpr std::string_view kEllipsis = "\u2026";
  std::vector<std::size_t> cuts;  // code point boundaries, 0 excluded, the end included
  for (std::size_t at = 0; at < text.size();) cuts.push_back(at = next_code_point(text, at));
  // Keeping 2 of "abcd" (cuts 1, 2, 3, 4) gives the ellipsis and "cd" with keep_end, as cuts[4 - 1
  // - 2] = 2, else "ab" and the ellipsis.
  auto piece = [&](std::size_t kept) {
    if (kept == 0) return std::string(kEllipsis);
    if (keep_end) return std::string(kEllipsis) + std::string(text.substr(cuts[cuts.size() - 1 - kept]));
    return std::string(text.substr(0, cuts[kept - 1])) + std::string(kEllipsis);
  };
  // The most code points that still fit, found by halving.
  std::size_t lo = 0, hi = cuts.size() - 1;
  // The whole text is known not to fit, so hi starts one below it. Rounding mid up guarantees
  // progress: with lo 0 and hi 1, mid is 1. If not even the ellipsis fits, it is still returned.
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    if (measure(piece(mid), line).w <= width)
      lo = mid;
    else
      hi = mid - 1;
  }
  return piece(lo);
}

}  // namespace draw
