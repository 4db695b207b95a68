/*
 * Drawing a world runs in two passes: collecting turns sprites, texts, particles and UI parts into
 * a flat command list, and executing queues those commands into the shape batch in the same order.
 * Between the passes the list is hashed, and a hash equal to the last drawn frame's ends the work
 * early. Commands point at sprites and strings owned by the world or by `strings_`, so neither may
 * change before the last command is executed. Textures and triangle lists outlive a frame in maps
 * keyed by address, each entry holding a weak pointer that tells whether the address still means
 * the same object.
 */
#include "apps/draw/scene_renderer.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/camera.hpp"
#include "engine/particle_system.hpp"
#include "engine/sprite_renderer.hpp"
#include "engine/ui_button.hpp"
#include "engine/ui_canvas.hpp"
#include "engine/ui_image.hpp"
#include "engine/ui_input_field.hpp"
#include "engine/ui_layout.hpp"
#include "engine/ui_slider.hpp"
#include "engine/ui_text.hpp"
#include "engine/ui_toggle.hpp"
#include "engine/world.hpp"
#include "engine/world_text.hpp"

namespace draw {

namespace {

Rgba to_rgba(eng::Color c) {
  return {static_cast<std::uint8_t>(eng::Color::byte(c.r)), static_cast<std::uint8_t>(eng::Color::byte(c.g)),
          static_cast<std::uint8_t>(eng::Color::byte(c.b)), static_cast<std::uint8_t>(eng::Color::byte(c.a))};
}

// Any other word, the empty string included, centres the text.
HAlign h_align_of(const std::string& align) {
  if (align == "left") return HAlign::left;
  if (align == "right") return HAlign::right;
  return HAlign::centre;
}

/// World units to screen pixels (y down) through the camera, mirror included.
Affine2 world_to_screen(const eng::Camera& cam, int w, int h) {
  // The eye lands on the middle of the screen. At 1920x1080 with 100 pixels a unit and the eye at
  // (2, 1), the point (3, 2) goes to (1060, 440); mirrored, it goes to (860, 440).
  eng::Vec3 eye = cam.object().position();
  float k = cam.pixels_per_unit();
  float sx = cam.mirrored() ? -k : k;
  return {sx, 0, 0, -k, w * 0.5f - sx * eye.x, h * 0.5f + k * eye.y};
}

/// An object's local frame in world units, flattened onto the view.
Affine2 object_frame(const eng::Object& o) {
  // The matrix is stored by columns: 0 and 1 are the x axis, 4 and 5 the y axis, 12 and 13 the
  // position. Leaving out z is what flattens a tilted object.
  eng::Mat4 m = o.world_matrix();
  return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]};
}

/// Screen pixels (y up) of the canvas space to the frame's (y down).
Affine2 ui_to_screen(int h) { return {1, 0, 0, -1, 0, static_cast<float>(h)}; }

/// One axis of a nine-slice fit: `v` in the sprite's span lo..hi with border `b` to the target span to_lo..to_hi,
/// the border `per_unit` pixels a unit (less where the target is too small for two borders).
float slice_axis(float v, float lo, float hi, float b, float to_lo, float to_hi, float per_unit) {
  // Example: a span 0..10 with border 2 fitted to 0..100 at 5 pixels a unit has borders of 10
  // pixels. Then 1 goes to 5, 9 goes to 95, and 5 goes to 10 + 3 * 80 / 6 = 50.
  const float border = std::min(b * per_unit, (to_hi - to_lo) * 0.5f);
  const float k = b > 0 ? border / b : 0;
  if (v <= lo + b) return to_lo + (v - lo) * k;
  if (v >= hi - b) return to_hi - (hi - v) * k;
  // Reached only when `v` lies strictly between the borders, so the divisor is above zero even for
  // a sprite whose borders nearly meet.
  return to_lo + border + (v - lo - b) * ((to_hi - to_lo) - 2 * border) / ((hi - lo) - 2 * b);
}

}  // namespace

SceneRenderer::SceneRenderer(ShapeBatch& batch, TextCache& text) : batch_(batch), text_(text) {}

const Texture* SceneRenderer::texture_of(const eng::PicturePtr& picture) {
  auto it = pictures_.find(picture.get());
  // The address alone is not enough, since a new picture may be allocated where a dead one was;
  // the weak pointer locks to the same picture only while that one lives.
  if (it != pictures_.end() && it->second.picture.lock() == picture) return it->second.texture.get();
  // A picture now at the address of one that is gone replaces it; that one's texture was flushed long ago.
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height));
  for (std::size_t i = 0; i < argb.size(); ++i) {
    const std::uint8_t* p = &picture->rgba[i * 4];
    argb[i] = pixel_word(p[0], p[1], p[2], p[3]);
  }
  auto& entry = pictures_[picture.get()];
  // The texture sits behind a unique_ptr, so the returned pointer survives a rehash of the map; it
  // ends when this entry is replaced or erased.
  entry = {picture, ShapeBatch::make_texture(picture->width, picture->height, std::move(argb), true)};
  return entry.texture.get();
}

void SceneRenderer::forget_dead_pictures() {
  // Without this, the texture of a dead picture would stay in memory until another picture
  // happened to get its address.
  std::erase_if(pictures_, [](const auto& entry) { return entry.second.picture.expired(); });
}

const std::vector<std::vector<int>>& SceneRenderer::triangles_of(const std::shared_ptr<const eng::Sprite>& sprite) {
  auto it = triangles_.find(sprite.get());
  if (it != triangles_.end() && it->second.sprite.lock() == sprite) return it->second.polygons;
  // Checked only on a miss, and only entries of dead sprites go, so the map may grow past this
  // size while the sprites live.
  if (triangles_.size() > 4096)
    std::erase_if(triangles_, [](const auto& entry) { return entry.second.sprite.expired(); });
  Triangulated t{sprite, {}};
  for (const auto& shape : sprite->shapes()) {
    std::vector<int> indices;
    if (shape.kind == eng::Shape::Kind::polygon) {
      points_.clear();
      for (auto p : shape.points) points_.push_back({p.x, p.y});
      (void)ShapeBatch::triangulate(points_, indices);
    }
    // Circles and rounded rectangles get an empty list, which keeps `polygons[i]` in step with
    // `shapes()[i]` for draw_shapes.
    t.polygons.push_back(std::move(indices));
  }
  return (triangles_[sprite.get()] = std::move(t)).polygons;
}

void SceneRenderer::draw_sprite(const std::shared_ptr<const eng::Sprite>& sprite, Rgba tint, const Affine2& m,
                                eng::Vec2 part) {
  if (sprite->picture && tint.a > 0)
    if (const Texture* texture = texture_of(sprite->picture)) {
      // Picture rows run from the top, the sprite's frame upwards: the bottom edge takes the last row.
      const Rect frame{sprite->min.x, sprite->min.y, sprite->max.x - sprite->min.x, sprite->max.y - sprite->min.y};
      // The negative height makes the texture's v run from 1 at the bottom edge to 1 - part.y at
      // the top: 0 for a whole picture, 0.5 for a part of 0.5, which shows its lower half.
      batch_.image(texture, frame, {0, 1, part.x, -part.y}, tint, m);
    }
  draw_shapes(sprite, tint, m, [](eng::Vec2 p) { return Point{p.x, p.y}; }, 1);
}

void SceneRenderer::draw_sliced(const std::shared_ptr<const eng::Sprite>& sprite, Rgba tint, Rect box, float per_unit,
                                const Affine2& m) {
  const eng::Sprite& sp = *sprite;
  // Limited to half the shorter side so that the two borders cannot overlap: a 4 by 2 sprite with
  // a slice of 3 gets a border of 1.
  const float b = std::min({sp.slice, (sp.max.x - sp.min.x) * 0.5f, (sp.max.y - sp.min.y) * 0.5f});
  auto fit = [&](eng::Vec2 p) {
    return Point{slice_axis(p.x, sp.min.x, sp.max.x, b, box.x, box.x + box.w, per_unit),
                 slice_axis(p.y, sp.min.y, sp.max.y, b, box.y, box.y + box.h, per_unit)};
  };
  // Corners and discs keep their size at the borders' scale, which a small target may have shrunk.
  const float k = b > 0 ? std::min({per_unit, box.w * 0.5f / b, box.h * 0.5f / b}) : per_unit;
  draw_shapes(sprite, tint, m, fit, k);
}

template <class Fit>
void SceneRenderer::draw_shapes(const std::shared_ptr<const eng::Sprite>& sprite, Rgba tint, const Affine2& m,
                                const Fit& fit, float k) {
  // Fetched before `points_` is filled below, because triangles_of uses the same scratch vector on
  // a miss. The lists hold corner numbers, not positions, so they are reused whatever `fit` does
  // to the points.
  const auto& polygons = triangles_of(sprite);
  const auto& shapes = sprite->shapes();
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const eng::Shape& s = shapes[i];
    Rgba color = to_rgba(s.color) * tint;
    if (color.a == 0) continue;
    switch (s.kind) {
      case eng::Shape::Kind::polygon:
        points_.clear();
        for (auto p : s.points) points_.push_back(fit(p));
        batch_.fill_triangles(points_, polygons[i], color, m);
        break;
      case eng::Shape::Kind::circle:
        // Only the centre goes through `fit`; the radii take the uniform `k`, so a disc in a
        // stretched panel stays round.
        batch_.fill_ellipse(fit(s.center), s.radii.x * k, s.radii.y * k, color, m);
        break;
      case eng::Shape::Kind::rounded_rect: {
        // Opposite corners are fitted separately, so the rectangle stretches with the middle while
        // its corner radius follows `k`.
        const Point lo = fit(s.min), hi = fit(s.max);
        batch_.fill_rounded_rect({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, s.corner * k, color, m);
        break;
      }
    }
  }
}

bool SceneRenderer::draw(const eng::World& world) {
  screen_w_ = world.screen_width();
  screen_h_ = world.screen_height();
  const eng::Camera* cam = world.main_camera();
  Rgba bg = to_rgba(cam ? cam->background : eng::Color{0, 0, 0, 1});
  forget_dead_pictures();
  // The old commands may point into `strings_`, so both are emptied together before anything is
  // collected.
  commands_.clear();
  strings_.clear();
  // Without a camera the world is left out, but the user interface is still drawn, on black.
  if (cam) collect_world(world);
  eng::visit_ui(world, [this](eng::Object& o, eng::UiCanvas& canvas) { collect_ui(o, canvas); });

  std::uint64_t sig = signature(bg);
  if (valid_ && sig == last_signature_) return false;
  last_signature_ = sig;
  // Set before the commands run, because shapes_ready may clear it again to ask for another frame;
  // setting it afterwards would lose that request.
  valid_ = true;

  batch_.clear({bg.r, bg.g, bg.b, 255});
  reading_ms_ = 0;
  for (const auto& c : commands_) execute(c);
  batch_.flush();
  return true;
}

std::uint64_t SceneRenderer::signature(Rgba background) const {
  std::uint64_t h = 1469598103934665603ull;
  // The FNV-1a step: xor in a byte, then multiply, so the order of the commands counts as well as
  // their content.
  auto mix = [&h](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  };
  // Hashes the raw bytes of a value, so a type with padding would bring in bytes nobody set and
  // could make equal frames differ. The text style is therefore mixed field by field.
  auto mix_value = [&mix](const auto& v) { mix(&v, sizeof v); };
  mix_value(screen_w_);
  mix_value(screen_h_);
  mix_value(background);
  for (const auto& c : commands_) {
    mix_value(c.kind);
    mix_value(c.m);
    mix_value(c.color);
    // Whatever execute() reads for a kind has to be mixed in here; a field left out could change
    // without the frame being drawn again.
    switch (c.kind) {
      case Command::Kind::sprite:
        mix_value(c.sprite->get());
        mix_value(c.picture_part);
        if (c.sliced) {
          mix_value(c.box);
          mix_value(c.radius);
        }
        break;
      case Command::Kind::text:
        // By content, not address: a label's string can change in place, and texts in `strings_`
        // are built anew for each collection.
        mix(c.text->data(), c.text->size());
        mix_value(c.style.size);
        mix_value(c.style.bold);
        mix_value(c.style.color);
        mix_value(c.style.h_align);
        mix_value(c.style.v_align);
        mix_value(c.style.wrap_width);
        mix_value(c.box);
        break;
      case Command::Kind::rounded_rect:
        mix_value(c.box);
        mix_value(c.radius);
        break;
      case Command::Kind::disc:
      case Command::Kind::circle:
        mix_value(c.centre);
        mix_value(c.radius);
        break;
    }
  }
  return h;
}

bool SceneRenderer::shapes_ready(const eng::Sprite& sprite) {
  if (sprite.shapes_read()) return true;
  // Tested before a read, never during one, so the budget can be overrun by the last read. With
  // reads of 3 ms each, the second starts at 3 and ends at 6, and the third waits. As the count
  // starts at zero, each drawn frame reads at least one waiting sprite.
  if (reading_ms_ >= kReadingBudgetMs) {
    valid_ = false;  // drawn again next frame, with more pictures read
    return false;
  }
  const auto started = std::chrono::steady_clock::now();
  (void)sprite.shapes();
  reading_ms_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  return true;
}

void SceneRenderer::execute(const Command& c) {
  switch (c.kind) {
    case Command::Kind::sprite:
      // A sprite that has to wait is left out whole, its raster picture included.
      if (!shapes_ready(**c.sprite)) break;
      if (c.sliced)
        draw_sliced(*c.sprite, c.color, c.box, c.radius, c.m);
      else
        draw_sprite(*c.sprite, c.color, c.m, c.picture_part);
      break;
    case Command::Kind::text: text_.draw(batch_, *c.text, c.style, c.box, c.m); break;
    case Command::Kind::disc: batch_.soft_disc(c.centre, c.radius, c.color, c.m); break;
    case Command::Kind::circle: batch_.fill_circle(c.centre, c.radius, c.color, c.m); break;
    case Command::Kind::rounded_rect: batch_.fill_rounded_rect(c.box, c.radius, c.color, c.m); break;
  }
}

void SceneRenderer::collect_world(const eng::World& world) {
  const eng::Camera& cam = *world.main_camera();
  float eye_z = cam.object().position().z;
  Affine2 view = world_to_screen(cam, screen_w_, screen_h_);
  items_.clear();
  int sequence = 0;
  for (auto* r : world.components<eng::SpriteRenderer>())
    if (r->live() && r->visible() && r->sprite())
      items_.push_back({r->layer_index(), r->order, r->object().position().z - eye_z, sequence++, r, 0});
  for (auto* t : world.components<eng::WorldText>())
    if (t->live() && !t->text().empty())
      items_.push_back({world.resources().sorting_layer(t->layer), t->order, t->object().position().z - eye_z,
                        sequence++, t, 1});
  for (auto* p : world.components<eng::ParticleSystem>())
    if (p->live() && !p->particles().empty())
      items_.push_back({p->layer_index(), p->order, p->object().position().z - eye_z, sequence++, p, 2});
  // Lower layers come first, then lower orders, then greater depth, so of two sprites at depths 10
  // and 5 the nearer one covers the other. On a full tie the stable sort keeps the gathering
  // order: sprites, texts, particles.
  std::stable_sort(items_.begin(), items_.end(), [](const WorldItem& a, const WorldItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.depth > b.depth;
  });
  for (const auto& item : items_) {
    // `kind` is the only record of what the untyped `component` points to, so the numbers given
    // above must match the casts here.
    if (item.kind == 0) {
      auto* r = static_cast<const eng::SpriteRenderer*>(item.component);
      Command c;
      // The address of the component's own shared pointer, which saves a reference count change
      // per sprite but needs the component to stay put until execute().
      c.sprite = &r->sprite();
      c.color = to_rgba(r->color());
      c.picture_part = r->texture_scale;
      c.m = view * object_frame(r->object());
      commands_.push_back(c);
    } else if (item.kind == 1) {
      auto* t = static_cast<const eng::WorldText*>(item.component);
      Command c;
      c.kind = Command::Kind::text;
      c.text = &t->text();
      // In world units, as `c.m` brings in the camera's scale; text of the user interface is sized
      // in pixels instead.
      c.style.size = t->size;
      c.style.bold = t->bold;
      c.style.color = to_rgba(t->color);
      c.style.h_align = h_align_of(t->align);
      c.style.v_align = VAlign::middle;
      // Text is laid out y down; flip the object's frame so that it reads upright.
      c.m = view * object_frame(t->object()) * Affine2::scaling(1, -1);
      commands_.push_back(c);
    } else {
      auto* ps = static_cast<const eng::ParticleSystem*>(item.component);
      for (const auto& p : ps->particles()) {
        // A lifetime of zero counts as fully aged, which avoids the division and gives the end
        // size and colour.
        float life = p.lifetime > 0 ? eng::clamp01(p.age / p.lifetime) : 1.f;
        // `end_size` is a factor on the start size: a particle of size 2 with an end size of 0.5
        // measures 1.5 halfway through its life.
        float size = p.start_size * eng::lerp(1.f, ps->end_size, life);
        Command c;
        c.color = to_rgba(eng::Color::lerp(ps->color, ps->end_color, life));
        if (ps->sprite) {
          c.sprite = &ps->sprite;
          // Scaled first, then turned about its own centre, then moved. The angle is in degrees,
          // and its sign is flipped so that a positive one turns clockwise in the y-up world.
          c.m = view * Affine2::translation(p.position.x, p.position.y) *
                Affine2::rotation(-p.rotation * 3.14159265f / 180.f) * Affine2::scaling(size, size);
        } else {
          c.kind = Command::Kind::disc;
          c.centre = {p.position.x, p.position.y};
          c.radius = size * 0.5f;
          c.m = view;
        }
        commands_.push_back(c);
      }
    }
  }
}

void SceneRenderer::collect_ui(eng::Object& o, eng::UiCanvas& canvas) {
  // The rectangle is in screen pixels with y up. Shapes keep those coordinates and are turned over
  // by `flip`, while texts get a y-down box and no transform. The parts are added as image,
  // slider, field, label, so a caption lies over the image of its own object.
  auto rect = eng::screen_rect(o);
  if (!rect || !o.rect()) return;
  const Affine2 flip = ui_to_screen(screen_h_);
  const float s = canvas.scale();
  eng::Vec2 size = rect->size();
  auto* button = o.get<eng::UiButton>();
  auto shape = [&](Command::Kind kind, Rect box, Point centre, float radius, Rgba color) {
    Command c;
    c.kind = kind;
    c.box = box;
    c.centre = centre;
    c.radius = radius;
    c.color = color;
    c.m = flip;
    commands_.push_back(c);
  };
  // Keeps the address of `what`, so callers pass a component's own string or one stored in
  // `strings_`, never a temporary.
  auto text = [&](const std::string& what, TextStyle style, Rect box) {
    Command c;
    c.kind = Command::Kind::text;
    c.text = &what;
    c.style = style;
    c.box = box;
    commands_.push_back(c);
  };
  if (auto* image = o.get<eng::UiImage>(); image && image->live() && image->visible() && image->sprite()) {
    const auto& sprite = image->sprite();
    eng::Vec2 span = sprite->max - sprite->min;
    // An empty sprite frame would divide by zero below.
    if (span.x > 0 && span.y > 0) {
      float kx = size.x / span.x, ky = size.y / span.y;
      float ox = rect->min.x, oy = rect->min.y;
      if (image->preserve_aspect) {
        // The smaller factor fits both ways, and the rest is split evenly: a 2 by 1 sprite in a
        // 100 by 100 box is scaled by 50 and moved up 25.
        float k = std::min(kx, ky);
        ox += (size.x - span.x * k) * 0.5f;
        oy += (size.y - span.y * k) * 0.5f;
        kx = ky = k;
      }
      // Applied after the centring, so the left edge stays where it is as the amount changes; an
      // amount of zero adds no command.
      kx *= image->fill_amount();
      Rgba tint = to_rgba(image->color());
      if (button && button->pressed()) tint = tint * Rgba{200, 200, 200, 255};
      // The tints multiply: white on a button both pressed and disabled goes from 255 to 200 to
      // 125, with alpha 200.
      if (button && !button->interactable) tint = tint * Rgba{160, 160, 160, 200};
      if (kx > 0) {
        Command c;
        c.sprite = &sprite;
        c.color = tint;
        // Sprites with a raster picture take the other branch, since draw_sliced queues shapes
        // only.
        if (sprite->slice > 0 && !sprite->picture && !image->preserve_aspect) {
          // A panel or button: the corners keep their radius, only the middle stretches (a bar fills from the left).
          c.sliced = true;
          c.box = {ox, oy, span.x * kx, span.y * ky};
          c.radius = s;
          c.m = flip;
        } else {
          // Read from the right: the sprite's lower left corner goes to the origin, is scaled to
          // pixels, moved to its place, then turned y down. With min.x = -1, kx = 50 and ox = 100,
          // the x values -1 and 1 land on 100 and 200.
          c.m = flip * Affine2::translation(ox, oy) * Affine2::scaling(kx, ky) *
                Affine2::translation(-sprite->min.x, -sprite->min.y);
        }
        commands_.push_back(c);
      }
    }
  }
  if (auto* slider = o.get<eng::UiSlider>(); slider && slider->live()) {
    // The bar is at most 24 scaled pixels high, centred in the rectangle. The knob's radius is the
    // full bar height, so it stands out above and below, and past the ends at fractions 0 and 1.
    float h = std::min(size.y, 24.f * s);
    float y = rect->center().y - h * 0.5f;
    float fx = size.x * slider->fraction();
    shape(Command::Kind::rounded_rect, {rect->min.x, y, size.x, h}, {}, h * 0.5f, {60, 70, 88, 255});
    shape(Command::Kind::rounded_rect, {rect->min.x, y, fx, h}, {}, h * 0.5f, {255, 138, 31, 255});
    shape(Command::Kind::circle, {}, {rect->min.x + fx, rect->center().y}, h, {240, 240, 240, 255});
  }
  if (auto* field = o.get<eng::UiInputField>(); field && field->live()) {
    shape(Command::Kind::rounded_rect, {rect->min.x, rect->min.y, size.x, size.y}, {}, 10 * s, {43, 52, 68, 255});
    TextStyle style;
    style.size = static_cast<float>(field->size) * s;
    style.color = field->text().empty() && !field->focused() ? Rgba{150, 150, 150, 255} : to_rgba(field->color);
    style.h_align = HAlign::left;
    style.v_align = VAlign::middle;
    const std::string* shown = field->text().empty() ? &field->placeholder : &field->text();
    // Focus replaces the placeholder by the typed text and a caret, so an empty field shows the
    // caret alone. Appending to a deque leaves its elements in place, which keeps pointers held by
    // earlier commands good.
    if (field->focused()) shown = &strings_.emplace_back(field->text() + "|");
    float pad = 16 * s;
    // A text longer than the field shows its start with an ellipsis, or its end while it is being typed.
    if (auto fitted = text_.fit_line(*shown, style, size.x - 2 * pad, field->focused()))
      shown = &strings_.emplace_back(std::move(*fitted));
    // The box's top is measured from the top of the screen: at height 1080, a rectangle reaching
    // up to y = 1000 starts at 80.
    text(*shown, style, {rect->min.x + pad, screen_h_ - rect->max.y, size.x - 2 * pad, size.y});
  }
  if (auto* label = o.get<eng::UiText>(); label && label->live() && !label->text().empty()) {
    TextStyle style;
    style.size = static_cast<float>(label->size) * s;
    style.bold = label->bold;
    style.color = to_rgba(label->color);
    style.h_align = h_align_of(label->align);
    style.v_align = VAlign::middle;
    style.wrap_width = size.x;
    text(label->text(), style, {rect->min.x, screen_h_ - rect->max.y, size.x, size.y});
  }
}

}  // namespace draw
