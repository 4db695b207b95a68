/*
 * Builds a gun's picture as a list of named parts, each with a sketch, a pivot position, a
 * stacking number and, where it moves, motion values. draw_gun hands the description to a Drawer,
 * which first works out a Frame of key places and then runs a method per part; the methods read
 * that Frame and the palette and append to one shared GunArt. Sizes repeated between methods have
 * to agree, such as a lid and the opening it covers. effects() runs last because it reads the
 * muzzle and ejection points that barrel() and details() store. draw_round and draw_splat are
 * separate and draw a ball or a splat in a numbered colour.
 */
#include "tools/gun_art/gun_drawing.hpp"

#include "game/core/part_names.hpp"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace gun_art {

namespace part = game::part;

namespace {

constexpr double pi = std::numbers::pi;
constexpr Color metal{58, 60, 66};
// The fourth value is alpha, so what lies behind the glass shows through.
constexpr Color glass{150, 210, 235, 110};

// [SECTION] where things sit
//
// The origin is the trigger pin; x points to the muzzle, y up. The body's underside is at `low`; every other
// place is derived from the description so that the same rules draw all twenty guns.
struct Frame {
  // `low` is fixed while the height, front, rear and bore are filled in by frame_for from the
  // description.
  double low = 0.45, high = 0, height = 0, front = 0, rear = 0, bore = 0;
  // Also sets the lean of a pistol's magazine in box_magazine, so that it stays in line with the
  // grip.
  double rake = 0.36;       // how far the grip leans back per unit of height
  double grip_bottom = -2.25;
  Vec feed;                 // where the magazine or loader meets the body
  bool top_fed = false;
};

// With the default speedball body, 6 long and 1.2 high, the front is at 2.7, the rear at -3.3, the
// top at 1.65 and the bore at 1.17. A box magazine then meets the body at x = 1.7.
Frame frame_for(const GunDescription& d) {
  Frame f;
  f.height = d.body_height;
  f.high = f.low + f.height;
  // The share of the body's length that lies ahead of the trigger pin. A bullpup has only 0.3 in
  // front, so most of it reaches back where a stock would be; a pistol has 0.6.
  double share = d.body == "pistol" ? 0.6 : d.body == "bullpup" ? 0.3 : 0.45;
  f.front = d.body_length * share;
  f.rear = f.front - d.body_length;
  f.bore = f.low + f.height * (d.body == "tube" ? 0.68 : d.body == "pistol" ? 0.72 : 0.6);
  // Kept in the Frame because details() also draws a feed neck for these loaders and sight() makes
  // room for them.
  f.top_fed = d.loader == "tall_hopper" || d.loader == "round_hopper" || d.loader == "lidded_hopper";
  // Hoppers stand on the top edge, the others hang from the underside. In the last case the
  // magazine stays at least one unit behind the body's front: a front at 2.25 gives 1.25, while a
  // front at 3.6 is held at 2.15, near the trigger guard.
  if (f.top_fed)
    f.feed = {d.loader == "lidded_hopper" ? -0.2 : 0.45, f.high};
  else if (d.body == "bullpup")
    f.feed = {f.rear + 2.25, f.low - 0.55};
  else if (d.body == "pistol")
    f.feed = {-0.95, f.low};
  else
    f.feed = {std::min(f.front - 1.0, 2.15), f.low};
  return f;
}

// Holds references to the description and its palette, so the description must outlive the Drawer.
// draw() moves the finished art out, so a Drawer is good for one drawing.
class Drawer {
 public:
  explicit Drawer(const GunDescription& d) : d_(d), c_(d.colors), f_(frame_for(d)) {
    // Stays null without camouflage colours, so methods can pass camo_ on without asking. Pieces
    // that should stay plain, such as wood, pass nullptr instead.
    if (!c_.camo.colors.empty()) camo_ = &c_.camo;
  }

  // Stacking comes from the order number given to add(), not from the sequence of calls: lower
  // numbers lie further back, so the barrel at 26 disappears into the body at 40.
  GunArt draw() {
    tank();
    stock();
    magazine();
    if (d_.launcher) launcher();
    barrel();
    foregrip();
    grip();
    trigger();
    trigger_guard();
    body();
    handle();
    if (d_.sight != "none") sight();
    if (d_.selector) selector();
    if (d_.hammer) hammer();
    // The refill button comes only with a lid, as it works while the lid is open.
    if (d_.lid) lid(), refill_button();
    if (d_.mag_release) mag_release();
    if (d_.features.top_round) top_round();
    effects();
    // art_ is a member, so without std::move the return would copy the whole drawing.
    return std::move(art_);
  }

 private:
  PartArt& add(std::string name, std::string object, Vec at, int order) {
    return add_part(art_, std::move(name), std::move(object), at, order);
  }

  // Slightly darker than the body, so that the grip frame and the trigger guard stand out against
  // it.
  Color frame_color() const { return c_.body.mix(black, 0.12); }

  // [SECTION] tank and its adapter

  // The bottle lies along +x from its pivot; a standing one is the same bottle turned.
  void bottle(Sketch& s, double length, double r, double turn) {
    // The pieces are laid out lying down and then turned by the same angle about the pivot, which
    // keeps them together in any pose.
    Outline neck = box(0, -r * 0.42, 0.42, r * 0.42);
    Outline shell = rounded(box(0.3, -r, length, r), r * 0.8, 6);
    Outline band = box(length * 0.42, -r, length * 0.62, r);
    Vec o{0, 0};
    s.part(turned(neck, o, turn), c_.tank.mix(black, 0.15));
    s.part(turned(shell, o, turn), c_.tank, nullptr, 0.09);
    // Cutting the band with the shell keeps it inside the bottle's outline, also where the ends
    // are rounded.
    s.fill(turned(intersect(shell, band), o, turn), c_.tank.mix(c_.accent, 0.35));
    s.fill(turned(intersect(shell, box(length * 0.62, -r, length * 0.65, r)), o, turn), c_.tank.mix(black, 0.3));
    Outline shine = bar({0.6, r * 0.5}, {length - 0.45, r * 0.5}, r * 0.16);
    s.fill(turned(shine, o, turn), white.with_alpha(170));
  }

  // The branches choose pivot, angle and radius and draw the adapter there. The bottle then goes
  // on the same pivot with a lower order number, so its neck is hidden by the adapter.
  void tank() {
    const double len = d_.tank_length;
    Vec at;
    double turn = 0, r = 0.58;
    PartArt* adapter = nullptr;
    if (d_.tank == "back") {
      // Half a turn sends the bottle backwards. Its centre line is 0.72 below the grip's bottom
      // and its radius is 0.58, which leaves a gap of 0.14.
      at = {-1.0, f_.grip_bottom - 0.72};
      turn = 180;
      adapter = &add("adapter", "", at, 12);
      Sketch& s = adapter->sketch;
      s.part(rounded(box(0.05, 0.25, 0.85, 0.8), 0.1), metal);
      s.part(rounded(box(-0.05, -0.46, 0.9, 0.46), 0.16), c_.trim);
      s.ball({0.45, 0}, 0.2, c_.accent);
    } else if (d_.tank == "front") {
      // A turn of -90 points the bottle's +x downwards, so it hangs under the front of the body.
      at = {f_.front - 0.75, f_.low - 0.55};
      turn = -90;
      r = 0.5;
      adapter = &add("adapter", "", at, 12);
      Sketch& s = adapter->sketch;
      s.part(rounded(box(-0.42, -0.1, 0.42, 0.56), 0.1), c_.trim);
      s.part(box(-0.3, -0.25, 0.3, -0.05), metal);
    } else if (d_.tank == "under") {
      // No turn here: the bottle runs forward under the barrel. Its top is at bore - 0.95 + 0.42 =
      // bore - 0.53, clear of the tube's underside at bore - 0.26.
      at = {f_.front + 0.35, f_.bore - 0.95};
      r = 0.42;
      adapter = &add("adapter", "", at, 12);
      Sketch& s = adapter->sketch;
      s.part(rounded(box(-0.75, -0.4, 0.05, 0.4), 0.12), c_.trim);
      // The pivot lies 0.95 below the bore and a long gun's tube has radius 0.26, so 0.95 - 0.26
      // is the tube's underside and the strap just touches it.
      s.part(box(-0.55, 0.35, -0.2, 0.95 - 0.26), metal);
    } else {
      // The bottle in the stock starts behind the body and runs backwards, below the bore line.
      at = {f_.rear - 0.3, f_.bore - 0.55};
      turn = 180;
      r = 0.5;
      adapter = &add("adapter", "", at, 12);
      adapter->sketch.part(rounded(box(-0.05, -0.46, 0.42, 0.46), 0.1), c_.trim);
    }
    PartArt& t = add("tank", "", at, 10);
    bottle(t.sketch, len, r, turn);
  }

  // [SECTION] stock

  void stock() {
    if (d_.stock == "none") return;
    // A bottle carried in the stock lies in front of it, so the stock is drawn first.
    PartArt& p = add("stock", "", {f_.rear, f_.bore}, d_.tank == "stock" ? 8 : 14);
    Sketch& s = p.sketch;
    // One butt plate serves all the kinds, so the stocks end at the same place. The pivot is the
    // body's rear at bore height, hence the negative x values.
    Outline butt = rounded(box(-3.38, -1.6, -3.06, 0.42), 0.12);
    if (d_.stock == "solid" || d_.stock == "wood") {
      Outline shell = rounded({{0.2, 0.32}, {-2.9, 0.3}, {-3.12, 0.4}, {-3.12, -1.55}, {-2.6, -1.58}, {-1.1, -0.72}, {0.2, -0.5}}, 0.2);
      bool wood = d_.stock == "wood";
      // Wood gets no camouflage, so that the grain lines drawn next stay visible.
      s.part(shell, wood ? c_.wood : c_.stock, wood ? nullptr : camo_);
      if (wood)
        for (int i = 0; i < 4; ++i)
          s.fill(intersect(bar({0.1, -0.05 - i * 0.2}, {-3.0, 0.15 - i * 0.33}, 0.035), shell), c_.wood.mix(black, 0.3));
      else
        s.fill(rounded(box(-2.5, -0.55, -0.9, -0.05), 0.15), c_.stock.mix(black, 0.3));
      s.part(butt, wood ? c_.wood.mix(black, 0.55) : c_.grip);
    } else if (d_.stock == "skeleton") {
      s.part(bar({0.15, 0.18}, {-3.05, 0.12}, 0.3), c_.stock, camo_);
      s.part(bar({0.1, -0.55}, {-3.0, -1.35}, 0.28), c_.stock, camo_);
      s.part(rounded(box(-0.35, -0.75, 0.2, 0.35), 0.1), c_.stock.mix(black, 0.2));
      s.part(butt, c_.grip);
    } else {
      // What is left is the collapsible stock: a metal tube first, then the shell that rides on
      // it.
      s.part(rounded(box(-2.4, -0.22, 0.15, 0.22), 0.08), metal);
      Outline shell = rounded({{-1.05, 0.38}, {-3.1, 0.42}, {-3.1, -1.45}, {-2.55, -1.45}, {-1.6, -0.5}, {-1.05, -0.32}}, 0.15);
      s.part(shell, c_.stock, camo_);
      s.fill(rounded(box(-2.7, -0.15, -1.5, 0.15), 0.1), c_.stock.mix(black, 0.35));
      s.part(butt, c_.grip);
    }
  }

  // [SECTION] magazine or loader: the part "clip", with its pivot where it meets the body

  void magazine() {
    // motion["out"] is the offset by which a loader leaves the gun: 6 up for hoppers, 6 down for a
    // drum. box_magazine works out its own, since a pistol's slides out at a slant.
    const std::string& k = d_.loader;
    // A pistol's magazine sits inside the grip: only its base shows until it drops out.
    int order = d_.body == "pistol" ? 29 : 20;
    PartArt& p = add("magazine", part::magazine, f_.feed, order);
    Sketch& s = p.sketch;
    if (k == "tall_hopper") {
      tall_hopper(s);
      p.motion["out"] = {0, 6};
    } else if (k == "round_hopper") {
      round_hopper(s);
      p.motion["out"] = {0, 6};
    } else if (k == "lidded_hopper") {
      lidded_hopper(s);
      p.motion["out"] = {0, 6};
    } else if (k == "drum") {
      drum(s);
      p.motion["out"] = {0, -6};
    } else {
      box_magazine(p, k == "clear_magazine");
    }
  }

  // Only the upper part grows with the loader's size; the neck and the lower shoulders are fixed
  // so that they keep fitting the feed neck. At size 3 the accent strip runs from 1.14 to 1.5 and
  // the cap starts at 2.45.
  void tall_hopper(Sketch& s) {
    const double h = d_.loader_size;
    s.part(rounded(box(-0.34, -0.2, 0.34, 0.7), 0.06), c_.loader.mix(black, 0.2));
    Outline shell = rounded({{-0.45, 0.45}, {0.45, 0.45}, {1.0, 1.0}, {1.12, h * 0.7}, {0.85, h}, {0.1, h + 0.15},
                             {-0.85, h + 0.05}, {-1.25, h * 0.75}, {-1.05, 1.0}},
                            0.35, 6);
    s.part(shell, c_.loader, nullptr, 0.1);
    // The box is far wider than the hopper, so the cut is a level slice that follows the shell's
    // sides. The cap and the seam under it are made the same way.
    s.fill(intersect(shell, box(-3, h * 0.38, 3, h * 0.5)), c_.accent);
    Outline cap = intersect(shell, box(-3, h - 0.55, 3, h + 1));
    s.part(cap, c_.loader.mix(white, 0.12));
    s.fill(intersect(shell, box(-3, h - 0.6, 3, h - 0.55)), c_.loader.mix(black, 0.5));
    s.fill(rounded(box(-0.7, h * 0.55, 0.5, h * 0.78), 0.15), glass.mix(c_.loader, 0.4));
  }

  // The ellipse's centre rises with its radius, so its bottom stays at 0.55 above the feed
  // whatever the size. At size 3 ry is 1.08, the centre is at 1.63 and the top at 2.71.
  void round_hopper(Sketch& s) {
    const double ry = d_.loader_size * 0.36;
    s.part(bar({0, -0.2}, {-0.1, 0.75}, 0.55), c_.loader.mix(black, 0.25));
    Outline shell = ellipse({-0.3, 0.55 + ry}, 1.6, ry, 40);
    s.part(shell, c_.loader.with_alpha(235), nullptr, 0.1);
    s.fill(intersect(shell, box(-3, 0.55 + ry * 1.55, 3, 5)), c_.loader.mix(white, 0.2));
    s.fill(intersect(shell, box(-3, 0.55 + ry * 1.5, 3, 0.55 + ry * 1.55)), c_.loader.mix(black, 0.5));
    s.fill(ellipse({-0.7, 0.55 + ry * 1.1}, 0.55, ry * 0.3, 18), white.with_alpha(70));
    s.ball({0.9, 0.55 + ry * 1.78}, 0.14, c_.accent);
  }

  // This hopper has a fixed size and does not read loader_size. lid() puts its hinge at {-1.35,
  // 2.0}, the upper rear corner of the box drawn here, so the two must change together.
  void lidded_hopper(Sketch& s) {
    s.part(rounded(box(-0.36, -0.2, 0.36, 0.45), 0.06), c_.loader.mix(black, 0.25));
    s.part(rounded(box(-1.35, 0.3, 1.35, 2.0), 0.16), c_.loader, camo_, 0.09);
    s.fill(rounded(box(-1.05, 0.52, 1.05, 1.58), 0.12), black.with_alpha(150));
    s.fill(rounded(box(-1.05, 1.36, 1.05, 1.58), 0.08), glass.with_alpha(60));
    // The loose rounds sit in the window, in two rows of five, counted from the front of the lower row.
    RoundSet loose{"loose_round_", "magazine", 21, {}};
    // i % 5 picks the column and i / 5 the row: round 0 is at (0.8, 0.75), round 5 right above it
    // at (0.8, 1.13) and round 9 at (-0.8, 1.13). These are places in the magazine's own
    // coordinates.
    for (int i = 0; i < d_.lid_rounds; ++i) loose.positions.push_back({0.8 - (i % 5) * 0.4, 0.75 + (i / 5) * 0.38});
    art_.rounds.push_back(std::move(loose));
  }

  // The centre is derived from the radius so that the rear edge stays at -0.55 and the top at
  // -0.5; a bigger drum grows forward and down. Size 3 gives r = 1.35 and a centre at (0.8,
  // -1.85).
  void drum(Sketch& s) {
    const double r = d_.loader_size * 0.45;
    Vec c{r - 0.55, -0.5 - r};  // leans forward, clear of the trigger guard
    s.part(rounded(box(-0.4, -0.7, 0.4, 0.35), 0.08), c_.loader.mix(black, 0.2));
    s.part(ellipse(c, r, r, 44), c_.loader, camo_, 0.1);
    s.part(ellipse(c, r * 0.78, r * 0.78, 36), c_.loader.mix(black, 0.18));
    // Eight spokes 45 degrees apart. The outer end is half a radian further round than the inner
    // one, which gives them their slant.
    for (int i = 0; i < 8; ++i) {
      double a = i * pi / 4;
      s.fill(bar(c + Vec{std::cos(a), std::sin(a)} * (r * 0.3), c + Vec{std::cos(a + 0.5), std::sin(a + 0.5)} * (r * 0.74),
                 0.07),
             c_.loader.mix(white, 0.18));
    }
    s.part(ellipse(c, r * 0.26, r * 0.26, 20), c_.accent);
    s.part(rounded(box(c.x - 0.32, c.y - 0.08, c.x + 0.32, c.y + 0.08), 0.05), c_.accent.mix(black, 0.3));
  }

  // Draws the shell, clear or opaque, and sets the way it drops out. Shell, base plate, grooves
  // and rounds take their sideways shift from axis(), so they follow the same bend.
  void box_magazine(PartArt& p, bool clear) {
    Sketch& s = p.sketch;
    const double len = d_.loader_size, w = d_.body == "pistol" ? 0.7 : 0.95;
    // Longer magazines bend more: length 3 gives a shift of 0.35 at the bottom, 4.5 gives 0.575.
    // Even the shortest one allowed, length 1, keeps 0.05. A pistol's is straight.
    const double curve = d_.body == "pistol" ? 0 : 0.35 + (len - 3) * 0.15;
    // Two straight pieces that meet half-way down at 0.4 of the curve; the lower half adds the
    // other 0.6, so it bends more. For length 3 the centre is 0.14 forward at the middle and 0.35
    // at the bottom.
    auto axis = [&](double y) {  // centre of the magazine at height y (0 at the top, -len at the bottom)
      double t = -y / len;
      return t < 0.5 ? curve * 0.8 * t : curve * (0.4 + 1.2 * (t - 0.5));
    };
    Outline shell = rounded({{-w / 2, 0.4}, {w / 2, 0.4}, {w / 2 + axis(-len * 0.5), -len * 0.5},
                             {w / 2 + axis(-len), -len}, {-w / 2 + axis(-len), -len}, {-w / 2 + axis(-len * 0.5), -len * 0.5}},
                            0.12);
    Outline plate = rounded(box(-w / 2 + axis(-len) - 0.09, -len - 0.2, w / 2 + axis(-len) + 0.09, -len + 0.08), 0.08);
    // The grip leans back by `rake` per unit of height, so the matching angle is its arc tangent:
    // 0.36 gives about -19.8 degrees.
    double turn = d_.body == "pistol" ? -std::atan(f_.rake) * 180 / pi : 0;
    Vec o{0, 0};
    if (clear) {
      // See-through plastic with opaque rims front and back, so the rounds inside show.
      s.fill(shell, c_.loader.with_alpha(90));
      for (double side : {-1.0, 1.0}) {
        Color rim = side < 0 ? c_.loader : c_.loader.mix(black, 0.3);
        double x = side * (w / 2 - 0.05);
        s.fill(bar({x, 0.35}, {x + axis(-len * 0.5), -len * 0.5}, 0.1), rim);
        s.fill(bar({x + axis(-len * 0.5), -len * 0.5}, {x + axis(-len), -len}, 0.1), rim);
      }
      s.part(plate, c_.trim);
      // Thirty rounds in two staggered columns: "MetakT1" lowest (it leaves last), "MetakT30" at the lips.
      RoundSet rounds{"MetakT", "magazine", 22, {}};
      // Fifteen rows of two, the second of a pair half a step higher and on the other side. At
      // length 3 the step is 0.16, so the lowest round is at -2.55 and the thirtieth at -0.23.
      const double bottom = -len + 0.45, step = (len - 0.6) / 15.0;
      for (int i = 0; i < 30; ++i) {
        double y = bottom + (i / 2) * step + (i % 2) * step * 0.5;
        rounds.positions.push_back({axis(y) + (i % 2 ? 0.15 : -0.15), y});
      }
      art_.rounds.push_back(std::move(rounds));
      // The spring sits on the magazine's floor, shifted with the bend. Its order, 21, puts it
      // behind the rounds at 22.
      PartArt& spring = add("spring", "", {axis(-len + 0.12), -len + 0.12}, 21);
      spring.parent = "magazine";
      spring.sketch.fill(bar({-0.3, -0.02}, {0.3, 0.1}, 0.04), metal.mix(white, 0.4));
      spring.sketch.fill(bar({0.3, 0.1}, {-0.3, 0.2}, 0.04), metal.mix(white, 0.4));
      spring.sketch.part(rounded(box(-w / 2 + 0.1, 0.2, w / 2 - 0.1, 0.3), 0.04), c_.accent);
      // The reflections go in a part of their own, at 23, so that they lie over the rounds and not
      // under them.
      PartArt& shine = add("magazine_glass", "", {0, 0}, 23);
      shine.parent = "magazine";
      shine.sketch.fill(bar({-w / 2 + 0.2, 0.0}, {-w / 2 + 0.2 + axis(-len * 0.9), -len * 0.9}, 0.07), white.with_alpha(90));
      shine.sketch.fill(bar({-w / 2 + 0.34, -0.2}, {-w / 2 + 0.34 + axis(-len * 0.6), -len * 0.6}, 0.03), white.with_alpha(110));
    } else {
      // A pistol's magazine leans with the grip it sits in; every other one hangs straight.
      s.part(turned(shell, o, turn), c_.loader, camo_, 0.08);
      s.fill(turned(bar({axis(-0.4), -0.4}, {axis(-len * 0.5), -len * 0.5}, 0.16), o, turn), c_.loader.mix(black, 0.25));
      s.fill(turned(bar({axis(-len * 0.5), -len * 0.5}, {axis(-len + 0.3), -len + 0.3}, 0.16), o, turn), c_.loader.mix(black, 0.25));
      s.part(turned(plate, o, turn), c_.trim);
    }
    // Six units along the magazine's own axis, rounded to three decimals. A straight one gets (0,
    // -6); a pistol's, leaning -19.8 degrees, gets (-2.032, -5.645), so it slides along the grip
    // instead of cutting through it.
    const double a = turn * pi / 180;
    p.motion["out"] = {std::round(6000 * std::sin(a)) / 1000, std::round(-6000 * std::cos(a)) / 1000};
  }

  // [SECTION] barrel, foregrip, launcher

  void barrel() {
    const double len = d_.barrel_length, r = d_.body == "pistol" ? 0.21 : 0.26;
    PartArt& p = add("barrel", "", {f_.front, f_.bore}, 26);
    Sketch& s = p.sketch;
    Color tube = c_.trim;
    // The rail the pump rides on. It is centred 0.75 below the bore, the same height at which
    // handle() puts the pump's pivot.
    if (d_.handle == "pump") s.part(rounded(box(-0.3, -0.84, len * 0.62, -0.66), 0.05), metal);
    if (d_.barrel == "shroud") {
      s.part(rounded(box(0, -r, len, r), 0.05), tube);
      Outline shroud = rounded(box(0.25, -r * 1.6, len * 0.64, r * 1.6), 0.14);
      s.part(shroud, c_.body, camo_);
      // At least one hole, which also keeps the division below away from zero. With length 6 and 6
      // ports the holes run from x = 0.84 to 3.20, inside the shroud that ends at 3.84.
      int n = std::max(d_.ports, 1);
      for (int i = 0; i < n; ++i) s.ball({0.7 + (len * 0.64 - 1.0) * (i + 0.5) / n - 0.1, 0}, 0.11, black.mix(c_.body, 0.2));
    } else {
      s.part(rounded(box(0, -r, len, r), 0.05), tube);
      // Where the markings start: fluting begins near the body, ports only at the barrel's middle.
      double from = d_.barrel == "fluted" ? 0.9 : len * 0.5;
      if (d_.barrel == "fluted") {
        s.fill(rounded(box(from, 0.05, len - 0.9, 0.11), 0.03), tube.mix(black, 0.45));
        s.fill(rounded(box(from, -0.13, len - 0.9, -0.07), 0.03), tube.mix(black, 0.45));
        s.part(rounded(box(len - 0.75, -r - 0.08, len, r + 0.08), 0.06), c_.accent.mix(black, 0.2));
        for (int i = 0; i < 3; ++i) s.fill(box(len - 0.62 + i * 0.2, -r + 0.02, len - 0.54 + i * 0.2, r - 0.02), black.with_alpha(200));
      }
      // The condition on the kind keeps ports off plain and fluted barrels. With length 6 and 6
      // ports the first slot is at 3.0 and the last at 5.17, short of the ring at the muzzle.
      for (int i = 0; i < d_.ports && d_.barrel == "ported"; ++i) {
        double x = from + (len - from - 0.4) * i / std::max(d_.ports, 1);
        s.fill(rounded(box(x, -0.055, x + 0.22, 0.055), 0.05), black.with_alpha(220));
      }
      // A fluted barrel already has its muzzle brake, so the ring goes on the others.
      if (d_.barrel != "fluted") s.part(rounded(box(len - 0.18, -r - 0.04, len, r + 0.04), 0.04), c_.accent);
    }
    s.glint({0.5, r * 0.45}, {len - 0.25, r * 0.45}, 0.05, tube);
    // The collar starts 0.2 behind the joint; the body is drawn over that piece, so no gap can
    // show between the two.
    s.part(rounded(box(-0.2, -r - 0.09, 0.6, r + 0.09), 0.07), c_.trim.mix(white, 0.15));
    for (int i = 0; i < 3; ++i) s.fill(box(0.02 + i * 0.2, -r - 0.09, 0.08 + i * 0.2, r + 0.09), c_.trim.mix(black, 0.4));
    // The front post of iron sights is part of the barrel, as it has to sit near its end. The rear
    // notch is drawn by sight().
    if (d_.sight == "iron") {
      s.part(box(len - 0.9, r - 0.02, len - 0.45, r + 0.12), metal);
      s.part(box(len - 0.74, r + 0.12, len - 0.62, r + 0.42), metal);
    }
    // effects() places the flash and the smoke at this point, so it has to be set by the time that
    // method runs.
    art_.muzzle = {f_.front + len, f_.bore};
  }

  void foregrip() {
    // A pump handle is the foregrip itself; "wood" then only says what it is made of.
    if (d_.foregrip == "none" || d_.handle == "pump") return;
    // Shares the barrel's pivot but lies over it, so the x values count from the body's front.
    PartArt& p = add("foregrip", "", {f_.front, f_.bore}, 28);
    Sketch& s = p.sketch;
    if (d_.foregrip == "vertical") {
      s.part(rounded(box(0.45, -0.44, 2.3, -0.2), 0.06), metal);
      Outline g = rounded({{1.0, -0.4}, {1.7, -0.4}, {1.68, -2.05}, {1.52, -2.2}, {1.08, -2.2}, {0.95, -2.05}}, 0.12);
      s.part(g, c_.grip);
      for (int i = 0; i < 4; ++i) s.fill(box(1.02, -0.8 - i * 0.32, 1.66, -0.74 - i * 0.32), c_.grip.mix(white, 0.12));
    } else {
      // Handguard and wood share one shape and differ in colour and surface: grain lines cut to
      // the outline for wood, dark vent slots for the other.
      bool wood = d_.foregrip == "wood";
      Color col = wood ? c_.wood : c_.stock;
      Outline g = rounded(box(-0.05, -0.64, 3.3, 0.52), 0.2);
      s.part(g, col, wood ? nullptr : camo_, 0.09);
      for (int i = 0; i < 5; ++i) {
        double x = 0.35 + i * 0.58;
        if (wood)
          s.fill(intersect(bar({x - 0.3, -0.5}, {x + 0.6, 0.4}, 0.035), g), col.mix(black, 0.3));
        else
          s.fill(rounded(box(x, -0.1, x + 0.36, 0.14), 0.1), col.mix(black, 0.45));
      }
    }
  }

  void launcher() {
    PartArt& p = add("launcher", "", {f_.front + 0.2, f_.bore - 1.0}, 24);
    Sketch& s = p.sketch;
    s.part(rounded(box(-0.7, -0.55, 0.6, 0.45), 0.12), c_.trim, camo_);
    s.part(rounded(box(0.4, -0.44, 3.6, 0.44), 0.08), c_.stock.mix(black, 0.2), camo_, 0.09);
    s.part(rounded(box(3.4, -0.5, 3.7, 0.5), 0.06), metal);
    s.part(rounded(box(-0.35, -0.95, -0.15, -0.5), 0.06), metal);
    s.part(rounded(box(0.9, 0.4, 1.15, 0.8), 0.04), metal);
    s.glint({0.6, 0.2}, {3.3, 0.2}, 0.05, c_.stock);
    // The grenade is a separate part so that it can leave the tube. It starts 3.3 along the
    // launcher's axis, just inside the ring at the mouth.
    PartArt& g = add("grenade", "", {f_.front + 0.2 + 3.3, f_.bore - 1.0}, 3);
    g.layer = "Effects";
    g.sketch.part(rounded(box(-0.45, -0.33, 0.2, 0.33), 0.1), c_.accent);
    g.sketch.part(ellipse({0.2, 0}, 0.32, 0.33, 20), c_.accent.mix(white, 0.2));
  }

  // [SECTION] grip frame, trigger and its guard

  void grip() {
    PartArt& p = add("grip", "", {0, 0}, 30);
    Sketch& s = p.sketch;
    // `drop` is how far the grip has moved back at its bottom. With the top at 0.3 and the bottom
    // at -2.25 that is 2.55 * 0.36, about 0.92.
    const double top = f_.low - 0.15, bottom = f_.grip_bottom, drop = (top - bottom) * f_.rake;
    s.part(rounded(box(-1.75, f_.low - 0.36, 1.12, f_.low + 0.02), 0.12), frame_color(), camo_);
    Outline g = rounded({{-0.3, top}, {-1.7, top}, {-1.7 - drop - 0.05, bottom + 0.05}, {-1.55 - drop, bottom},
                         {-0.45 - drop, bottom - 0.02}, {-0.3 - drop, bottom + 0.1}},
                        0.18);
    s.part(g, c_.grip);
    // Finger grooves: darker scallops just inside the front edge.
    for (int i = 0; i < 3; ++i) {
      // t runs down the front edge from 0.3 to 0.74, and the centre moves back by drop * t to stay
      // on the slanted edge. Cutting with the grip keeps the outer half of the scallop from
      // showing.
      double t = 0.3 + i * 0.22;
      Vec at{-0.3 - drop * t - 0.06, top + (bottom - top) * t};
      s.fill(intersect(ellipse(at, 0.16, 0.12, 14), g), c_.grip.mix(black, 0.5));
    }
    Outline panel = rounded({{-0.62, top - 0.3}, {-1.45, top - 0.3}, {-1.45 - drop * 0.8, bottom + 0.35}, {-0.7 - drop * 0.8, bottom + 0.35}}, 0.15);
    s.fill(panel, c_.grip.mix(white, 0.08));
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 2; ++j) {
        // Rows of grip dots, from 0.1 to 0.85 of the way down. They lean by 0.8 of the drop, as
        // the panel under them does.
        double t = 0.1 + i * 0.15;
        s.disc({-0.82 - j * 0.35 - drop * 0.8 * t, top - 0.3 + (bottom + 0.65 - top) * t}, 0.045, c_.grip.mix(black, 0.5));
      }
    s.ball({-1.05, f_.low - 0.17}, 0.07, c_.accent);
  }

  void trigger() {
    // The pivot is the origin, which is the trigger pin, so the turn set below swings the blade
    // about its own pin.
    PartArt& p = add("trigger", part::trigger, {0, 0}, 32);
    Sketch& s = p.sketch;
    Outline t = d_.trigger == "blade"
                    ? rounded({{-0.12, 0.32}, {0.12, 0.32}, {0.16, -0.4}, {0.1, -0.98}, {-0.1, -0.98}, {-0.12, -0.4}}, 0.08)
                    : rounded({{-0.1, 0.32}, {0.14, 0.32}, {0.24, -0.25}, {0.32, -0.78}, {0.22, -0.98}, {0.08, -0.82}, {0.02, -0.28}, {-0.1, 0.1}},
                              0.08);
    s.part(t, c_.accent, nullptr, 0.05);
    s.ball({0, 0}, 0.07, metal.mix(white, 0.3));
    p.motion["turn"] = -16;
  }

  void trigger_guard() {
    PartArt& p = add("trigger_guard", "", {0, 0}, 34);
    // The inside of the guard is at bottom + 0.2 = -1.15, which leaves 0.17 of room under the
    // trigger's tip at -0.98.
    const double y0 = f_.low - 0.3, bottom = -1.35;
    Outline u = rounded({{0.78, y0}, {1.08, y0}, {1.08, bottom + 0.2}, {0.88, bottom}, {-0.55, bottom}, {-0.55, bottom + 0.2},
                         {0.74, bottom + 0.2}, {0.78, bottom + 0.35}},
                        0.1);
    p.sketch.part(u, frame_color(), camo_, 0.05);
  }

  // [SECTION] body

  void body() {
    PartArt& p = add("body", "", {0, 0}, 40);
    Sketch& s = p.sketch;
    // The shell is chosen per kind of body and drawn after the branches. Pieces that belong under
    // it, such as a tube's lower body or a carbine's magazine well, are drawn inside the branch so
    // that the shell overlaps them.
    const double lo = f_.low, hi = f_.high, fr = f_.front, re = f_.rear, h = f_.height;
    Outline shell;
    if (d_.body == "speedball") {
      shell = rounded({{re + 0.3, lo}, {re, hi - 0.4}, {re + 0.25, hi}, {fr - 0.55, hi}, {fr, hi - 0.3}, {fr, lo + 0.25}, {fr - 0.4, lo}}, 0.15);
    } else if (d_.body == "tube") {
      s.part(rounded(box(re + 0.5, lo, fr - 1.3, lo + h * 0.4), h * 0.2), c_.second);
      s.part(box(re + 1.0, lo + h * 0.3, fr - 1.8, lo + h * 0.45), metal);
      shell = rounded(box(re, lo + h * 0.38, fr, hi), h * 0.3, 6);
    } else if (d_.body == "carbine" || d_.body == "rifle") {
      bool rifle = d_.body == "rifle";
      shell = rounded({{re, lo + 0.1}, {re, hi}, {fr - (rifle ? 1.2 : 0.2), hi}, {fr, hi - (rifle ? 0.35 : 0.1)}, {fr, lo + 0.3},
                       {fr - 0.5, lo}, {re + 0.3, lo}},
                      0.08);
      // The magazine well is centred on the feed point and 1.24 wide, against 0.95 for the
      // magazine, so it closes round the magazine's top.
      if (!rifle) s.part(rounded(box(f_.feed.x - 0.62, lo - 0.45, f_.feed.x + 0.62, lo + 0.2), 0.1), c_.body.mix(black, 0.1), camo_);
    } else if (d_.body == "block") {
      shell = rounded({{re, lo}, {re, hi - 0.2}, {re + 0.2, hi}, {fr - 0.3, hi}, {fr, hi - 0.3}, {fr, lo}}, 0.05);
    } else if (d_.body == "pistol") {
      s.part(rounded(box(re + 0.15, lo, fr - 0.25, lo + h * 0.46), 0.1), c_.second);
      shell = rounded(box(re, lo + h * 0.42, fr, hi), 0.12);
    } else {
      // The remaining kind is the bullpup, whose rear reaches down as a built-in stock. The
      // underside in the middle is at lo - 0.55, the height frame_for gives its feed, so the two
      // have to move together.
      shell = rounded({{fr - 0.35, lo}, {fr, lo + 0.25}, {fr, hi - 0.3}, {fr - 0.6, hi}, {re + 0.4, hi + 0.05}, {re, hi - 0.3},
                       {re, lo - 1.55}, {re + 0.95, lo - 1.55}, {re + 1.25, lo - 0.55}, {-1.85, lo - 0.55}, {-1.55, lo}},
                      0.15);
    }
    s.part(shell, c_.body, camo_, 0.08);
    // Tubes and pistols are left out because their lower piece has already been drawn in `second`.
    if (c_.two_tone && d_.body != "tube" && d_.body != "pistol") s.part(cut_at(shell, lo + h * 0.42, true), c_.second, camo_, 0.06);
    details(s, shell);
  }

  // Adds the markings that tell the kinds of body apart, then the fittings that depend on other
  // choices. It takes the shell's outline so that stripes can be cut to it.
  void details(Sketch& s, const Outline& shell) {
    const double lo = f_.low, hi = f_.high, fr = f_.front, re = f_.rear, h = f_.height;
    const Color cut = c_.body.mix(black, 0.3);
    if (d_.body == "speedball") {
      Outline pocket = rounded({{re + 1.0, lo + 0.3}, {re + 1.25, hi - 0.28}, {fr - 1.2, hi - 0.28}, {fr - 0.8, lo + 0.3}}, 0.2);
      s.part(pocket, cut);
      s.fill(intersect(shell, box(re, lo + h * 0.48, fr, lo + h * 0.56)), c_.accent);
    } else if (d_.body == "block") {
      for (int i = 0; i < 4; ++i) s.fill(rounded(box(fr - 0.9 - i * 0.35, lo + 0.25, fr - 0.72 - i * 0.35, hi - 0.3), 0.06), cut);
      s.ball({re + 0.35, hi - 0.3}, 0.1, metal);
      s.ball({re + 0.35, lo + 0.3}, 0.1, metal);
    } else if (d_.body == "carbine") {
      s.part(rounded(box(fr - 2.4, f_.bore - 0.22, fr - 1.2, f_.bore + 0.22), 0.06), black.mix(c_.body, 0.2));
      s.fill(box(re + 0.3, lo + h * 0.3, fr - 2.7, lo + h * 0.36), cut);
    } else if (d_.body == "rifle") {
      s.fill(rounded(box(re + 0.5, f_.bore - 0.06, re + 2.6, f_.bore + 0.06), 0.05), black.with_alpha(200));
    } else if (d_.body == "pistol") {
      for (int i = 0; i < 6; ++i) s.fill(box(re + 0.25 + i * 0.16, lo + h * 0.5, re + 0.32 + i * 0.16, hi - 0.1), cut);
      s.fill(box(re + 1.4, lo + h * 0.42 - 0.02, fr - 0.2, lo + h * 0.42 + 0.03), cut);
    } else if (d_.body == "tube") {
      s.part(rounded(box(re - 0.12, lo + h * 0.42, re + 0.35, hi - 0.04), 0.1), c_.accent);
      s.part(rounded(box(fr - 0.4, lo + h * 0.42, fr + 0.05, hi - 0.04), 0.1), c_.accent);
    } else {
      s.part(rounded(box(re - 0.05, lo - 1.6, re + 0.3, hi - 0.3), 0.1), c_.grip);
      s.fill(intersect(shell, box(re, hi - 0.35, fr, hi - 0.25)), c_.accent);
    }
    // The neck a hopper plugs into, centred on the feed point. It belongs to the body, so it stays
    // when the hopper is lifted off.
    if (f_.top_fed) {
      Vec n = f_.feed;
      s.part(rounded(box(n.x - 0.48, hi - 0.06, n.x + 0.48, hi + 0.36), 0.08), c_.trim);
      s.part(rounded(box(n.x + 0.35, hi + 0.05, n.x + 0.75, hi + 0.2), 0.05), c_.accent);
    }
    // A carbine has a rail even when the description names none. sight() tests the same condition
    // to lift the sight onto the rail, so the two must agree.
    if (d_.rail || d_.body == "carbine") {
      double x0 = re + 0.4, x1 = fr - 0.3;
      s.part(box(x0, hi - 0.02, x1, hi + 0.12), metal);
      // Teeth 0.17 wide, 0.3 apart. Testing x + 0.17 stops the row before a tooth would hang over
      // the rail's end.
      for (double x = x0 + 0.06; x + 0.17 < x1; x += 0.3) s.part(box(x, hi + 0.12, x + 0.17, hi + 0.25), metal, nullptr, 0.03);
    }
    // The slot for the side handle. handle() moves the pivot from fr - 1.25 back by 1.5 to fr -
    // 2.75, which stays within the slot, and at the slot's middle height.
    if (d_.handle == "side") s.fill(rounded(box(fr - 2.9, hi - 0.42, fr - 1.05, hi - 0.22), 0.08), black.with_alpha(210));
    if (d_.selector) {
      Vec axle{-0.95, lo + h * 0.5};
      for (int i = -1; i <= 1; ++i) {
        double a = (i * 30) * pi / 180;
        s.disc(axle + Vec{std::cos(a), std::sin(a)} * 0.72, 0.06, i == 1 ? Color{240, 60, 50} : c_.accent);
      }
    }
    // The dark opening under a lid in the body. lid() covers exactly this rectangle: its corner is
    // at fr - 0.85 and hi - 0.18, and it is 1.9 wide and the body's height less 0.36 high.
    if (d_.lid && d_.loader != "lidded_hopper")
      s.part(rounded(box(fr - 2.75, lo + 0.18, fr - 0.85, hi - 0.18), 0.08), black.mix(c_.body, 0.25));
    for (double x : {re + 0.55, fr - 0.45}) s.ball({x, lo + 0.22}, 0.06, metal.mix(white, 0.3));
    // The middle of the carbine's port, which runs from fr - 2.4 to fr - 1.2; the other bodies use
    // the same spot. effects() puts the spent shell here.
    art_.ejection = {f_.front - 1.8, f_.bore + 0.1};
  }

  // [SECTION] the parts that move on the body

  void handle() {
    const std::string& k = d_.handle;
    Vec at;
    // How far the handle goes back; a knob keeps this value and the other kinds set their own
    // along with the position.
    double travel = 0.9;
    if (k == "knob")
      at = {f_.rear, f_.bore};
    else if (k == "side")
      at = {f_.front - 1.25, f_.high - 0.32}, travel = 1.5;
    else if (k == "pump")
      at = {f_.front + 1.5, f_.bore - 0.75}, travel = 1.2;
    else if (k == "bolt")
      at = {f_.rear + 2.4, f_.bore}, travel = 1.6;
    else
      at = {f_.rear + 0.95, f_.high - f_.height * 0.3}, travel = 0.8;
    // A rear bolt knob slides out of the body, so its rod is drawn long and behind the body.
    PartArt& p = add("handle", part::reload_handle, at, k == "knob" ? 38 : 44);
    Sketch& s = p.sketch;
    if (k == "knob") {
      // The pivot is at the body's rear face and the rod reaches 1.2 into the body. Pulled back by
      // 0.9 it still has 0.3 inside, so its end does not come into view.
      s.part(rounded(box(-0.6, -0.09, 1.2, 0.09), 0.04), metal.mix(white, 0.25));
      s.part(ellipse({-0.68, 0}, 0.2, 0.26, 20), c_.accent, nullptr, 0.05);
    } else if (k == "side") {
      s.part(rounded(box(-0.3, -0.17, 0.3, 0.17), 0.07), c_.accent, nullptr, 0.05);
      for (int i = 0; i < 3; ++i) s.fill(box(-0.15 + i * 0.12, -0.12, -0.1 + i * 0.12, 0.12), c_.accent.mix(black, 0.4));
    } else if (k == "pump") {
      // The pump stands in for the foregrip, which is not drawn with it, so it takes over the
      // "wood" setting.
      bool wood = d_.foregrip == "wood";
      Color col = wood ? c_.wood : c_.trim;
      Outline sleeve = rounded(box(-1.35, -0.44, 1.35, 0.44), 0.22);
      s.part(sleeve, col, nullptr, 0.09);
      for (int i = 0; i < 7; ++i) s.fill(rounded(box(-1.0 + i * 0.32, -0.34, -0.9 + i * 0.32, 0.34), 0.04), col.mix(black, 0.35));
    } else if (k == "bolt") {
      s.part(rounded(box(-0.9, -0.12, 0.25, 0.12), 0.05), metal.mix(white, 0.3));
      s.part(bar({0.1, 0}, {0.35, -0.6}, 0.13), metal.mix(white, 0.3));
      s.ball({0.4, -0.7}, 0.21, c_.accent);
    } else {
      // The slide's grip scales with the body's height, so it stays within the upper half of a low
      // or a tall body.
      s.part(rounded(box(-0.9, -f_.height * 0.27, 0, f_.height * 0.27), 0.07), c_.body.mix(white, 0.1));
      for (int i = 0; i < 5; ++i) s.fill(box(-0.75 + i * 0.14, -f_.height * 0.2, -0.69 + i * 0.14, f_.height * 0.2), c_.body.mix(black, 0.4));
    }
    // Backwards is -x, and the part is drawn in its forward, resting place.
    p.motion["slide"] = {-travel, 0};
  }

  void sight() {
    // The foot of the sight: on top of the rail's teeth where there is a rail, otherwise on the
    // body itself.
    const double base = d_.rail || d_.body == "carbine" ? f_.high + 0.24 : f_.high;
    if (d_.sight == "iron") {
      PartArt& p = add("sight", "", {f_.rear + 0.7, base}, 46);
      p.sketch.part(rounded(box(-0.28, -0.02, 0.28, 0.38), 0.05), metal);
      p.sketch.fill(box(-0.06, 0.2, 0.06, 0.4), black.with_alpha(230));
      return;
    }
    if (d_.sight == "red_dot") {
      // A hopper stands on top of the body, so the sight moves 0.7 further back to leave it room.
      double x = f_.top_fed ? f_.rear + 1.3 : f_.rear + 2.0;
      PartArt& p = add("sight", "", {x, base}, 46);
      Sketch& s = p.sketch;
      s.part(rounded(box(-0.8, -0.02, 0.8, 0.2), 0.05), metal);
      s.part(rounded(box(-0.75, 0.18, 0.72, 0.82), 0.16), c_.trim, nullptr, 0.06);
      s.part(rounded(box(-0.2, 0.8, 0.25, 0.98), 0.04), c_.trim.mix(white, 0.15));
      s.fill(ellipse({0.72, 0.5}, 0.08, 0.27, 14), Color{230, 40, 60, 200});
      s.fill(ellipse({0.7, 0.58}, 0.04, 0.08, 10), white.with_alpha(160));
      return;
    }
    const double len = d_.scope_length;
    PartArt& p = add("sight", "", {(f_.rear + f_.front) / 2 + 0.2, base}, 46);
    Sketch& s = p.sketch;
    // The two mounts are placed by the scope's length, so a longer scope is held further apart.
    for (double x : {-len * 0.22, len * 0.22}) s.part(rounded(box(x - 0.22, -0.02, x + 0.22, 0.6), 0.06), metal);
    const double y = 0.82, r = 0.2;
    Color body = c_.trim;
    // The outline is mirrored about the axis y, with the eyepiece at the rear and the wider lens
    // bell in front. The narrow tube between them needs a length above 2.55; at 3, the shortest a
    // file may give, it runs from -0.35 to 0.1.
    s.part(rounded({{-len / 2, y - 0.34}, {-len / 2 + 0.8, y - 0.34}, {-len / 2 + 1.15, y - r}, {len / 2 - 1.4, y - r}, {len / 2 - 0.7, y - 0.42},
                    {len / 2, y - 0.42}, {len / 2, y + 0.42}, {len / 2 - 0.7, y + 0.42}, {len / 2 - 1.4, y + r}, {-len / 2 + 1.15, y + r},
                    {-len / 2 + 0.8, y + 0.34}, {-len / 2, y + 0.34}},
                   0.06),
           body, nullptr, 0.06);
    s.part(rounded(box(-0.28, y + 0.15, 0.28, y + 0.5), 0.05), body.mix(white, 0.1));
    s.part(ellipse({0, y}, 0.26, 0.26, 18), body.mix(white, 0.1));
    s.fill(box(len / 2 - 0.66, y - 0.38, len / 2 - 0.56, y + 0.38), c_.accent);
    s.fill(ellipse({len / 2 + 0.02, y}, 0.06, 0.38, 14), glass);
    s.glint({-len / 2 + 1.2, y + r * 0.5}, {len / 2 - 1.45, y + r * 0.5}, 0.04, body);
  }

  void selector() {
    // Low on the receiver, clear of the cocking handle's stroke along the top.
    PartArt& p = add("selector", part::selector, {-0.95, f_.low + f_.height * 0.3}, 48);
    Sketch& s = p.sketch;
    s.part(rounded({{0, -0.1}, {0.62, -0.07}, {0.7, 0}, {0.62, 0.07}, {0, 0.1}}, 0.04), c_.accent, nullptr, 0.04);
    s.ball({0, 0}, 0.15, metal.mix(white, 0.2));
    p.motion["angles"] = {{"safe", -30}, {"semi", 0}, {"auto", 30}};
  }

  void hammer() {
    PartArt& p = add("hammer", part::hammer, {f_.rear + 0.45, f_.high - 0.12}, 46);
    Sketch& s = p.sketch;
    Outline h = rounded({{-0.17, -0.15}, {0.17, -0.15}, {0.2, 0.42}, {0.06, 0.7}, {-0.38, 0.86}, {-0.45, 0.7}, {-0.18, 0.5}}, 0.06);
    Vec o{0, 0};
    // The outline is modelled leaning back and turned 28 degrees forward for the resting pose. The
    // cocked turn of 42 goes the other way and ends 14 degrees behind the modelled pose.
    s.part(turned(h, o, -28), metal.mix(white, 0.2), nullptr, 0.05);
    for (int i = 0; i < 3; ++i) s.fill(turned(box(-0.36 + i * 0.09, 0.7, -0.32 + i * 0.09, 0.82), o, -28), metal.mix(black, 0.4));
    s.ball({0, 0}, 0.09, c_.accent);
    p.motion["cocked_turn"] = 42;
  }

  void lid() {
    if (d_.loader == "lidded_hopper") {
      // The lid rides on the hopper it closes.
      PartArt& p = add("lid", d_.lid_object, {-1.35, 2.0}, 50);
      // As a child of the magazine the lid's position counts from the hopper's pivot, and it
      // leaves together with the hopper.
      p.parent = "magazine";
      Sketch& s = p.sketch;
      s.part(rounded(box(0.0, -0.02, 2.75, 0.3), 0.1), c_.loader.mix(white, 0.1), camo_, 0.06);
      s.part(rounded(box(2.5, -0.12, 2.9, 0.42), 0.08), c_.accent, nullptr, 0.05);
      s.ball({0.05, 0.12}, 0.12, metal.mix(white, 0.3));
      p.motion["open_turn"] = 110;
      // The loose rounds for this case were already added by lidded_hopper(), so the method ends
      // before the code that adds them for a lid in the body.
      return;
    }
    // The same size as the dark opening drawn in details(), so the closed lid hides it fully.
    const double w = 1.9, h = f_.height - 0.36;
    PartArt& p = add("lid", d_.lid_object, {f_.front - 0.85, f_.high - 0.18}, 50);
    Sketch& s = p.sketch;
    s.part(rounded(box(-w, -h, 0, 0), 0.08), c_.body.mix(white, 0.12), camo_, 0.06);
    for (int i = 0; i < 4; ++i) s.fill(box(-w + 0.3 + i * 0.4, -h + 0.15, -w + 0.36 + i * 0.4, -0.15), c_.body.mix(black, 0.3));
    s.ball({-0.12, -0.12}, 0.07, metal.mix(white, 0.3));
    // The hinge is at the front upper corner and the plate reaches back from it, so it opens with
    // a negative turn; the hopper's lid is hinged at the rear and opens with a positive one.
    p.motion["open_turn"] = -100;
    // At 45 the rounds lie over the body at 40 and under the lid at 50, so they come into view
    // when it opens. There is no parent here, so the places are in the gun's coordinates.
    RoundSet loose{"loose_round_", "", 45, {}};
    for (int i = 0; i < d_.lid_rounds; ++i) loose.positions.push_back({f_.front - 1.05 - 0.34 * i, f_.low + f_.height / 2});
    art_.rounds.push_back(std::move(loose));
  }

  // [SECTION] small controls: the magazine release, the refill button

  // A button in the body beside the magazine well, pressed in while a finger takes the magazine out.
  void mag_release() {
    // The magazine's width as box_magazine has it; the button is centred 0.22 ahead of the
    // magazine's front face, so the two values must change together.
    const double w = d_.body == "pistol" ? 0.7 : 0.95;
    PartArt& p = add("mag_release", part::magazine_release, {f_.feed.x + w / 2 + 0.22, f_.low + 0.24}, 45);
    p.sketch.part(rounded(box(-0.13, -0.15, 0.13, 0.15), 0.06), c_.accent, nullptr, 0.04);
    p.motion["press"] = {-0.08, 0};
  }

  // The round on the magazine's lips: shown once a loaded magazine has been dropped out of the gun.
  void top_round() {
    // 0.4 is the upper edge of the box magazine's shell. Raising the centre by 0.7 of a radius
    // leaves 0.3 of it below the edge, so the round looks held by the lips.
    art_.rounds.push_back({"top_round_", "magazine", 21, {{0, 0.4 + round_radius * 0.7}}});
  }

  // A paint pod beside the lid that pours a fresh load in while the lid is open.
  void refill_button() {
    const bool hopper = d_.loader == "lidded_hopper";
    // Beside a lidded hopper the pod's rear edge is at 2.05 - 0.42 = 1.63 from the feed, clear of
    // the hopper's side at 1.35. The pod has no parent, so the feed point is added to get the
    // gun's coordinates.
    const Vec at = hopper ? f_.feed + Vec{2.05, 1.35} : Vec{f_.front + 0.75, f_.high + 0.55};
    PartArt& p = add("refill_pod", part::refill_button, at, 52);
    Sketch& s = p.sketch;
    s.part(rounded(box(-0.42, -0.3, 0.42, 0.3), 0.14), c_.loader.mix(white, 0.15), nullptr, 0.06);
    s.part(rounded(box(-0.2, 0.22, 0.2, 0.42), 0.06), c_.trim);
    for (int i = 0; i < 3; ++i) s.ball({-0.22 + i * 0.22, -0.02}, 0.1, c_.accent);
  }

  // [SECTION] effects: the muzzle's puff, the smoke, the shell

  void effects() {
    // A long barrel throws a bigger flash and puff than a pistol's short one.
    const double k = std::clamp(0.7 + 0.08 * d_.barrel_length, 0.8, 1.3) * (d_.body == "pistol" ? 0.85 : 1.0);
    // A barrel of length 6 gives 1.18, and from 7.5 up the clamp holds it at 1.3. The pistol's
    // factor comes after the clamp, so a pistol can go below 0.8: length 3 gives 0.94 * 0.85,
    // about 0.80.
    art_.muzzle_scale = k;
    PartArt& flash = add("muzzle_flash", part::muzzle_flash, art_.muzzle, 0);
    flash.layer = "Effects";
    Outline star;
    for (int i = 0; i < 14; ++i) {
      // Fourteen points over the half circle that faces forward, alternately far and near, make
      // the spikes. x is stretched and y flattened so that the flash points away from the barrel.
      double a = -pi / 2 + pi * i / 13;
      double r = i % 2 ? 0.4 : 0.95;
      star.push_back({k * (0.1 + std::cos(a) * r * 1.4), k * std::sin(a) * r * 0.65});
    }
    // Closes the star close to the muzzle, so the flash fans out from there.
    star.push_back({0.05, 0});
    flash.sketch.fill(star, Color{255, 236, 190, 170});
    flash.sketch.fill(ellipse({0.5 * k, 0}, 0.6 * k, 0.28 * k, 20), Color{255, 255, 255, 210});
    PartArt& smoke = add(part::empty_smoke, "", art_.muzzle, 1);
    smoke.layer = "Effects";
    for (auto [x, y, r] : {std::tuple{0.2, 0.0, 0.3}, {0.55, 0.15, 0.38}, {0.9, -0.05, 0.32}, {0.6, -0.2, 0.26}})
      smoke.sketch.disc({x, y}, r, Color{215, 220, 225, 80});
    PartArt& shell = add("shell", "", art_.ejection, 2);
    shell.layer = "Effects";
    shell.sketch.part(rounded(box(-0.16, -0.08, 0.16, 0.08), 0.05), Color{214, 176, 80}, nullptr, 0.03);
    shell.sketch.fill(box(-0.16, -0.08, -0.1, 0.08), Color{150, 110, 50});
  }

  const GunDescription& d_;
  const Palette& c_;
  const Frame f_;
  const Camo* camo_ = nullptr;
  GunArt art_;
};

}  // namespace

// Appends a part and returns it for the caller to draw into. Only name, object, position and order
// are set; parent, layer and motion keep their defaults until the caller changes them.
PartArt& add_part(GunArt& art, std::string name, std::string object, Vec at, int order) {
  PartArt p;
  p.name = std::move(name);
  p.object = std::move(object);
  p.position = at;
  p.order = order;
  art.parts.push_back(std::move(p));
  return art.parts.back();
}

// The temporary Drawer lives until the end of this statement, and draw() has moved the art out of
// it by then.
GunArt draw_gun(const GunDescription& d) { return Drawer(d).draw(); }

namespace {

// Shared by draw_round and draw_splat, so a ball and a splat with the same index have the same
// colour. Changing the order recolours both.
constexpr Color paints[paint_colors] = {
    {255, 214, 0},  {255, 120, 0}, {230, 30, 40},   {255, 90, 170}, {200, 40, 220},
    {120, 60, 230}, {30, 90, 235}, {20, 200, 240},  {0, 170, 140},  {40, 190, 60},
    {170, 240, 20}, {245, 245, 240}, {60, 60, 70},  {150, 90, 40},  {220, 180, 90},
};

}  // namespace

// The index counts from 1: 1 takes the first colour, and paint_colors + 1 starts again with it. It
// must not be below 1, since the subtraction would then give a negative place in the table.
Sketch draw_round(int index) {
  Sketch s;
  s.ball({0, 0}, round_radius, paints[(index - 1) % paint_colors]);
  return s;
}

Sketch draw_splat(int index) {
  const Color paint = paints[(index - 1) % paint_colors];
  Sketch s;
  // A burst blob, the drops thrown round it and a wet highlight; the same shape in every colour.
  Outline blob;
  // Points 20 degrees apart, of which one in three is pushed out to about 0.42, so the blob gets
  // six lobes. The sine shifts the radius by up to 0.03, and 0.9 flattens the whole a little.
  for (int i = 0; i < 18; ++i) {
    const double a = 2 * pi * i / 18;
    const double r = (i % 3 == 0 ? 0.42 : 0.3) + 0.03 * std::sin(5.0 * a);
    blob.push_back({std::cos(a) * r, std::sin(a) * r * 0.9});
  }
  s.fill(blob, paint.mix(black, 0.15));
  // The pure colour goes over the darker blob and is smaller than it, so the lobes stay visible as
  // a darker rim.
  s.disc({0, 0}, 0.24, paint);
  for (auto [x, y, r] : {std::tuple{0.55, 0.1, 0.06}, {-0.5, 0.22, 0.05}, {0.12, -0.52, 0.045}, {-0.28, -0.42, 0.04},
                         {0.36, 0.44, 0.035}, {-0.62, -0.08, 0.03}})
    s.disc({x, y}, r, paint);
  s.disc({-0.07, 0.08}, 0.07, Color{255, 255, 255, 110});
  return s;
}

}  // namespace gun_art
