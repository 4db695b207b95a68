#include "apps/draw/text_cache.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace desktop {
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
  r.pixels = std::clamp(static_cast<int>(std::lround(style.size * scale)), 1, kMaxPixels);
  r.units_per_pixel = style.size / static_cast<float>(r.pixels);
  if (style.wrap_width > 0) r.wrap_pixels = std::max(1, static_cast<int>(style.wrap_width / r.units_per_pixel));
  return r;
}

TTF_Font* open_font(const std::string& path) {
  TTF_Font* font = TTF_OpenFont(path.c_str(), 16);
  if (font == nullptr) spdlog::error("text: cannot open font {}: {}; text will not be drawn", path, TTF_GetError());
  return font;
}

}  // namespace

std::size_t TextCache::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<std::string_view>{}(k.text);
  for (std::size_t part : {std::size_t(k.pixels), std::size_t(k.wrap_pixels), std::size_t(k.bold),
                           std::size_t(k.h_align)}) {
    h ^= part + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  }
  return h;
}

TextCache::TextCache(SDL_Renderer* renderer, const TextFonts& fonts, std::size_t capacity)
    : renderer_(renderer), capacity_(std::max<std::size_t>(capacity, 1)) {
  if (TTF_Init() != 0) {
    spdlog::error("text: SDL_ttf did not start: {}; text will not be drawn", TTF_GetError());
    return;
  }
  ttf_started_ = true;
  regular_ = open_font(fonts.regular);
  bold_ = open_font(fonts.bold);
  regular_pixels_ = bold_pixels_ = 16;
  index_.reserve(capacity_);
}

TextCache::~TextCache() {
  for (Entry& e : entries_) {
    ShapeBatch::destroy_texture(e.texture);
  }
  if (regular_ != nullptr) TTF_CloseFont(regular_);
  if (bold_ != nullptr) TTF_CloseFont(bold_);
  if (ttf_started_) TTF_Quit();
}

TTF_Font* TextCache::font_at(bool bold, int pixels) {
  TTF_Font* font = bold ? bold_ : regular_;
  int& current = bold ? bold_pixels_ : regular_pixels_;
  if (current != pixels) {
    TTF_SetFontSize(font, pixels);
    current = pixels;
  }
  return font;
}

int TextCache::text_width(TTF_Font* font, std::string_view text) {
  if (text.empty()) return 0;
  scratch_.assign(text);
  int w = 0, h = 0;
  TTF_SizeUTF8(font, scratch_.c_str(), &w, &h);
  return w;
}

void TextCache::wrap_paragraph(TTF_Font* font, std::string_view text, std::size_t begin, std::size_t end,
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

TextCache::Layout TextCache::layout(std::string_view text, bool bold, int pixels, int wrap_pixels) {
  lines_.clear();
  if (text.empty()) return {};
  TTF_Font* font = font_at(bold, pixels);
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
  out.height = static_cast<int>(lines_.size() - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font);
  return out;
}

SDL_Texture* TextCache::rasterise(TTF_Font* font, std::string_view text, const Layout& layout, HAlign h_align) {
  if (layout.width <= 0 || layout.height <= 0) return nullptr;
  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (block == nullptr) {
    spdlog::error("text: no surface of {}x{} for \"{}\": {}", layout.width, layout.height, text, SDL_GetError());
    return nullptr;
  }
  // Transparent white, so that blending white glyphs onto it keeps the colour white and only builds alpha.
  SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
  const int line_skip = TTF_FontLineSkip(font);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.end == line.begin) continue;
    scratch_.assign(text.substr(line.begin, line.end - line.begin));
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, scratch_.c_str(), SDL_Color{255, 255, 255, 255});
    if (glyphs == nullptr) continue;  // a run of spaces has nothing to render
    SDL_Rect at{static_cast<int>(std::lround((layout.width - line.width) * align_factor(h_align))),
                static_cast<int>(i) * line_skip, glyphs->w, glyphs->h};
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(glyphs, nullptr, block, &at);
    SDL_FreeSurface(glyphs);
  }
  // SDL's blit rounds the colour of partly covered texels a little below white; the glyphs are white, so the
  // block is made wholly white again and carries the text in its alpha alone.
  for (int y = 0; y < block->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(block->pixels) + y * block->pitch);
    for (int x = 0; x < block->w; ++x) row[x] |= 0x00FFFFFFu;
  }
  SDL_Texture* texture = ShapeBatch::make_texture(renderer_, block);
  SDL_FreeSurface(block);
  return texture;
}

const TextCache::Entry& TextCache::find_or_rasterise(ShapeBatch& batch, const Key& key) {
  if (auto found = index_.find(key); found != index_.end()) {
    entries_.splice(entries_.begin(), entries_, found->second);
    return entries_.front();
  }
  Entry& entry = entries_.emplace_front();
  entry.text.assign(key.text);
  entry.key = key;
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
    ShapeBatch::destroy_texture(oldest.texture);
    index_.erase(oldest.key);
    entries_.pop_back();
  }
  return entry;
}

void TextCache::draw(ShapeBatch& batch, std::string_view text, const TextStyle& style, const Rect& box,
                     const Affine2& to_screen) {
  const float scale = std::sqrt(std::abs(to_screen.determinant()));
  if (!ok() || text.empty() || !(style.size > 0) || !(scale > 0)) return;
  const Raster r = raster_for(style, scale);
  const Entry& entry = find_or_rasterise(batch, {text, r.pixels, r.wrap_pixels, style.bold, style.h_align});
  if (entry.texture == nullptr) return;
  const float w = static_cast<float>(entry.width) * r.units_per_pixel;
  const float h = static_cast<float>(entry.height) * r.units_per_pixel;
  const Rect placed{box.x + (box.w - w) * align_factor(style.h_align),
                    box.y + (box.h - h) * align_factor(style.v_align), w, h};
  batch.image(entry.texture, placed, {0, 0, 1, 1}, style.color, to_screen);
}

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
  auto piece = [&](std::size_t kept) {
    if (kept == 0) return std::string(kEllipsis);
    if (keep_end) return std::string(kEllipsis) + std::string(text.substr(cuts[cuts.size() - 1 - kept]));
    return std::string(text.substr(0, cuts[kept - 1])) + std::string(kEllipsis);
  };
  // The most code points that still fit, found by halving.
  std::size_t lo = 0, hi = cuts.size() - 1;
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    if (measure(piece(mid), line).w <= width)
      lo = mid;
    else
      hi = mid - 1;
  }
  return piece(lo);
}

}  // namespace desktop
