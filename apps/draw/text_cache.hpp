// Owns the fonts (read with stb_truetype) and the recently drawn text textures (white, so any colour tints them;
// least recently used out). The scene renderer calls it for world and UI text and gets the text queued on its
// ShapeBatch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "apps/draw/draw_types.hpp"
#include "apps/draw/shape_batch.hpp"

namespace draw {

enum class HAlign { left, centre, right };
enum class VAlign { top, middle, bottom };

struct TextStyle {
  float size = 24;  ///< em height in the units of the frame drawn in: screen pixels under the identity
  bool bold = false;
  Rgba color = Rgba::white();
  HAlign h_align = HAlign::left;  ///< of the block in its box, and of each line in the block
  VAlign v_align = VAlign::top;
  float wrap_width = 0;  ///< lines wider than this break between words (inside a word if they must); 0: only at "\n"
};

struct TextFonts {
  std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

class TextCache {
 public:
  /// Reads both fonts now; if either fails it logs once and every later call draws and measures nothing.
  /// Keeps at most `capacity` textures.
  explicit TextCache(const TextFonts& fonts = {}, std::size_t capacity = 256);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// False when a font could not be opened.
  [[nodiscard]] bool ok() const { return regular_ != nullptr && bold_ != nullptr; }

  /// Queues UTF-8 `text` on `batch`, aligned inside `box` of the frame that `to_screen` maps. A box of no
  /// size is a point: left/top alignment starts the text there, centre/middle centres it on it. The text is
  /// rasterised at its size on screen, so it stays sharp when the frame is scaled, and turns and mirrors
  /// with the frame.
  void draw(ShapeBatch& batch, std::string_view text, const TextStyle& style, const Rect& box,
            const Affine2& to_screen = Affine2::identity());
  void draw_at(ShapeBatch& batch, std::string_view text, const TextStyle& style, Point anchor,
               const Affine2& to_screen = Affine2::identity()) {
    draw(batch, text, style, {anchor.x, anchor.y, 0, 0}, to_screen);
  }

  /// Size of the block draw() lays out in the same frame, in the style's units.
  [[nodiscard]] Size measure(std::string_view text, const TextStyle& style,
                             const Affine2& to_screen = Affine2::identity());

  /// Nothing when `text` fits on one line `width` wide (the style's units); else the text cut between code points
  /// with an ellipsis where the cut is: at the end, or at the start when `keep_end` (a field being typed in).
  [[nodiscard]] std::optional<std::string> fit_line(std::string_view text, const TextStyle& style, float width,
                                                    bool keep_end = false);

  /// Textures held now, and texts rasterised since the cache was made (misses), for overlays and tests.
  [[nodiscard]] std::size_t cached() const { return entries_.size(); }
  [[nodiscard]] int rasterised() const { return rasterised_; }

 private:
  struct Key {
    std::string_view text;  // points into the owning entry's string, or the caller's while looking up
    int pixels = 0;
    int wrap_pixels = 0;
    bool bold = false;
    HAlign h_align = HAlign::left;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Entry {
    std::string text;
    Key key;
    std::unique_ptr<Texture> texture;  // null for text with nothing visible in it
    int width = 0, height = 0;
  };
  struct Line {
    std::size_t begin = 0, end = 0;
    int width = 0;
  };
  /// The block in raster pixels.
  struct Layout {
    int width = 0, height = 0;
  };

  /// One font file read into memory, measured and drawn at any size.
  class Font;
  /// A font at a size of `pixels` to the em.
  struct Sized {
    const Font* font;
    float scale;
  };

  Sized font_at(bool bold, int pixels) const;
  int text_width(Sized font, std::string_view text) const;
  /// Breaks `text` into lines_ at "\n" and, when `wrap_pixels` > 0, at that width.
  Layout layout(std::string_view text, bool bold, int pixels, int wrap_pixels);
  void wrap_paragraph(Sized font, std::string_view text, std::size_t begin, std::size_t end, int wrap_pixels);
  /// The cached entry for `key`, made now if missing; what falls out of the cache is flushed from `batch` first.
  const Entry& find_or_rasterise(ShapeBatch& batch, const Key& key);
  std::unique_ptr<Texture> rasterise(Sized font, std::string_view text, const Layout& layout, HAlign h_align);

  std::unique_ptr<Font> regular_;
  std::unique_ptr<Font> bold_;
  std::size_t capacity_;
  int rasterised_ = 0;
  std::list<Entry> entries_;  // most recently used first; nodes never move, so keys may point into them
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
  std::vector<Line> lines_;
  std::vector<std::uint8_t> glyph_;  // one glyph's coverage, reused
};

}  // namespace draw
