/*
 * Draws the world in two steps: Collect turns the components to be drawn into a flat list sorted
 * back to front, and DrawItem paints each entry by its kind through one View from world to pixels.
 * The item list and the band buffer are refilled on use and keep their storage. Trails are the one
 * thing carried between frames, so a frame runs either Draw or FollowTrails, and both end with a
 * Sweep of the trail history. Particles carry nothing: they are worked out anew from the clock.
 */
#include "platform/draw/world_drawer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/draw/art_cache.h"
#include "platform/draw/render_settings.h"
#include "platform/draw/text_painter.h"
#include "platform/draw/trail_history.h"
#include "platform/draw/ui_drawer.h"
#include "platform/render/camera.h"
#include "platform/render/lens_flare.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/trail_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace fennec {
namespace {

// What the world is seen through without a camera: the default camera at the origin.
constexpr float kDefaultOrthographicSize = 5;
constexpr Color kNoCameraBackground{0.1f, 0.1f, 0.1f, 1};
// Particles drawn at most per system (the newest).
constexpr long long kMaxParticles = 500;
// A glare's width in world units at brightness 1.
constexpr float kGlareSize = 2;

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A well-mixed 64-bit number from a seed and an index: each particle's own direction
// and speed, the same on every frame without keeping anything.
uint64_t Mix(uint64_t seed, uint64_t index) {
  // Unsigned overflow wraps, which the mixing relies on. Changing a constant sends every particle
  // another way.
  uint64_t z = seed * 0x9E3779B97F4A7C15ull + index + 0x632BE59BD9B4E019ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  // Brings high bits down, as DrawParticles reads only the lowest 32.
  return z ^ (z >> 31);
}

// The corners of a centred `size` rectangle in the object's space, on the screen.
std::array<Vector2, 4> Corners(const Transform& t, Vector2 size, const WorldDrawer::View& view) {
  // Half sizes go through the transform corner by corner, so turning and scaling carry over. The
  // order, from bottom left by bottom right and top right to top left, matches the quads built
  // elsewhere here.
  const float hx = size.x / 2, hy = size.y / 2;
  return {view.ToScreen(t.TransformPoint({-hx, -hy, 0})), view.ToScreen(t.TransformPoint({hx, -hy, 0})),
          view.ToScreen(t.TransformPoint({hx, hy, 0})), view.ToScreen(t.TransformPoint({-hx, hy, 0}))};
}

}  // namespace

// Through a view 20 by 10 at (-10, -5) on 800 by 400 pixels, (5, 2.5) lands on (600, 100): x is
// 15/20 of the width, y is 7.5/10 of the height, then flipped. Depth plays no part. An empty view
// gives 0 before the flip instead of dividing by zero.
Vector2 WorldDrawer::View::ToScreen(const Vector3& p) const {
  const float x = world.width > 0 ? (p.x - world.x) / world.width * width : 0;
  const float y = world.height > 0 ? (p.y - world.y) / world.height * height : 0;
  return {x, height - y};
}

// Picks a kind by exact type and fills in the sort keys. An object can add several items, one for
// each component that qualifies.
void WorldDrawer::Collect(const Engine& engine) {
  items_.clear();
  uint32_t sequence = 0;
  engine.ForEachObject([&](GameObject& o) {
    // Leaves out this object only; the walk goes on.
    if (!o.activeInHierarchy()) return;
    for (size_t i = 0; i < o.componentCount(); ++i) {
      const Component& c = o.component(i);
      if (!c.enabled()) continue;
      const TypeInfo& type = c.type();
      Item item{&c};
      std::string_view layer;
      if (&type == &TypeOf<ParticleSystem>()) {
        const auto& p = static_cast<const ParticleSystem&>(c);
        item.kind = Kind::Particles;
        layer = p.sortingLayerName;
        item.order = p.sortingOrder;
      } else if (&type == &TypeOf<Canvas>()) {
        // Only a root canvas in world space is a thing of the world; one inside another
        // canvas is drawn with it.
        const auto& canvas = static_cast<const Canvas&>(c);
        if (!canvas.worldSpace() || RectTransform::RootCanvasOf(o) != &canvas) continue;
        item.kind = Kind::Canvas;
        layer = canvas.sortingLayerName;
        item.order = canvas.sortingOrder;
      } else if (&type == &TypeOf<LensFlare>()) {
        // Glares lie over the whole world, as light in the lens would.
        item.kind = Kind::Glare;
        // No layer index can be higher, so nothing sorts above a glare.
        item.layer = INT_MAX;
      } else if (type.IsA(TypeOf<Renderer>())) {
        const auto& r = static_cast<const Renderer&>(c);
        // A Renderer of any other type falls through to Shape and is drawn as a plain quad.
        item.kind = &type == &TypeOf<SpriteRenderer>()  ? Kind::Sprite
                    : &type == &TypeOf<TextMesh>()      ? Kind::Text
                    : &type == &TypeOf<LineRenderer>()  ? Kind::Line
                    : &type == &TypeOf<TrailRenderer>() ? Kind::Trail
                                                        : Kind::Shape;
        layer = r.sortingLayerName;
        item.order = r.sortingOrder;
      } else {
        continue;
      }
      // Glares keep the layer set above; a lookup would overwrite it.
      if (item.kind != Kind::Glare) item.layer = settings_.SortingLayerIndex(layer);
      item.depth = o.transform().position().z;
      item.sequence = sequence++;
      items_.push_back(item);
    }
  });
  // Layer decides first, then order, then depth: of two items equal in the first two, the one at z
  // 5 is drawn before the one at z 1 and is covered by it. The sequence makes the order complete,
  // since std::sort promises nothing about equals.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.sequence < b.sequence;
  });
}

void WorldDrawer::Draw(const Engine& engine, Painter& painter) {
  const Camera* camera = Camera::main(engine);
  const Screen& screen = engine.screen();
  View view{{}, static_cast<float>(screen.width), static_cast<float>(screen.height)};
  if (camera != nullptr) {
    view.world = camera->viewRect();
    painter.Clear(camera->backgroundColor);
  } else {
    // At an aspect of 2 this is a view 20 by 10 around the origin.
    const float h = 2 * kDefaultOrthographicSize, w = h * screen.aspect();
    view.world = {-w / 2, -h / 2, w, h};
    painter.Clear(kNoCameraBackground);
  }
  Collect(engine);
  const double now = engine.time().time;
  for (const Item& item : items_) DrawItem(engine, item, view, painter, now);
  // Must follow the last item: drawing a trail is what marks it as seen, and an unmarked one loses
  // its points here.
  trails_.Sweep();
}

// Takes trails by the same tests as Collect: active object, enabled component, exact type. If the
// two differed, a trail could lose its points when drawing is switched on or off.
void WorldDrawer::FollowTrails(const Engine& engine) {
  const double now = engine.time().time;
  engine.ForEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (size_t i = 0; i < o.componentCount(); ++i) {
      const Component& c = o.component(i);
      if (c.enabled() && &c.type() == &TypeOf<TrailRenderer>())
        trails_.Update(static_cast<const TrailRenderer&>(c), now);
    }
  });
  trails_.Sweep();
}

void WorldDrawer::DrawItem(const Engine& engine, const Item& item, const View& view, Painter& painter,
                           double now) {
  // The casts below rest on Collect having set the kind from the component's type.
  const Component& c = *item.component;
  const Transform& t = c.transform();
  const float ppu = view.pixelsPerUnit();
  switch (item.kind) {
    case Kind::Sprite:
    case Kind::Shape: {
      const auto& r = static_cast<const Renderer&>(c);
      Color color = r.material.color;
      std::string_view picture = r.material.mainTexture;
      if (item.kind == Kind::Sprite) {
        const auto& s = static_cast<const SpriteRenderer&>(c);
        if (s.sprite.empty()) return;
        // Both tints multiply, so white in either leaves the other as it is.
        color = Multiply(s.color, color);
        // A texture set on the material stands in for the sprite's own picture: that
        // is how a hit flashes a sprite.
        if (picture.empty()) picture = s.sprite;
      }
      // Without its picture it shows as a plain shape of its size, in its colour.
      SDL_Texture* texture = art_.Sprite(picture);
      painter.Quad(Corners(t, r.size, view), color, texture);
      return;
    }
    case Kind::Text: {
      const auto& m = static_cast<const TextMesh&>(c);
      // A line of it is `size.y` units high.
      const float pixels = m.size.y * std::abs(t.lossyScale().y) * ppu;
      const Vector2 at = view.ToScreen(t.position());
      // A box without size will do: unwrapped text uses only the box's centre.
      text_.Draw(painter, m.text, "", pixels, {at.x, at.y, 0, 0}, Multiply(m.color, m.material.color), false);
      return;
    }
    case Kind::Line: {
      const auto& l = static_cast<const LineRenderer&>(c);
      band_.clear();
      float length = 0;
      // The whole length is needed before the first point can be placed along it. Points at 0, 3
      // and 4 units get shares 0, 0.75 and 1, so a width from 2 to 1 is 1.25 at the middle point.
      // Lengths are taken from the positions as stored, before the transform. If all points
      // coincide, the share is 0 and the start values hold.
      for (size_t i = 1; i < l.positions.size(); ++i)
        length += Vector3::Distance(l.positions[i - 1], l.positions[i]);
      float along = 0;
      for (size_t i = 0; i < l.positions.size(); ++i) {
        if (i > 0) along += Vector3::Distance(l.positions[i - 1], l.positions[i]);
        const float f = length > 0 ? along / length : 0;
        const Vector3 p = l.useWorldSpace ? l.positions[i] : t.TransformPoint(l.positions[i]);
        band_.push_back({view.ToScreen(p), (l.startWidth + (l.endWidth - l.startWidth) * f) * ppu,
                         Multiply(Color::Lerp(l.startColor, l.endColor, f), l.material.color)});
      }
      painter.Band(band_);
      return;
    }
    case Kind::Trail: {
      const auto& tr = static_cast<const TrailRenderer&>(c);
      // Also lays this frame's point, so it has to run once for a drawn trail.
      const auto points = trails_.Update(tr, now);
      band_.clear();
      auto add = [&](const Vector3& at, double laid) {
        // The share is the point's age: laid 0.5 seconds ago with a time of 2, it is 0.25 of the
        // way to the end width and colour. The start values therefore belong to the object's end
        // of the band.
        const float f = tr.time > 0 ? std::clamp(static_cast<float>((now - laid) / tr.time), 0.0f, 1.0f) : 1;
        band_.push_back({view.ToScreen(at), (tr.startWidth + (tr.endWidth - tr.startWidth) * f) * ppu,
                         Multiply(Color::Lerp(tr.startColor, tr.endColor, f), tr.material.color)});
      };
      // Oldest first, ending at the object.
      for (const TrailHistory::Point& p : points) add(p.at, p.time);
      // Points are laid only after some distance, so the band would stop short of a moving object
      // without this one. It is left out when the last point is already there, which would double
      // it.
      if (points.empty() || points.back().at != t.position()) add(t.position(), now);
      painter.Band(band_);
      return;
    }
    case Kind::Particles:
      DrawParticles(item, view, painter, now);
      return;
    case Kind::Canvas: {
      // The canvas's units are its object's own: the transform places, turns and scales
      // them, the camera's view puts them on the screen.
      const Vector2 origin = view.ToScreen(t.TransformPoint({0, 0, 0}));
      // Subtracting the origin turns two mapped points into steps per unit, so a turned object
      // gives slanted axes.
      const UiDrawer::Frame frame{origin, view.ToScreen(t.TransformPoint({1, 0, 0})) - origin,
                                  view.ToScreen(t.TransformPoint({0, 1, 0})) - origin};
      ui_.DrawCanvas(engine, c.gameObject(), frame, painter);
      return;
    }
    case Kind::Glare: {
      const auto& f = static_cast<const LensFlare&>(c);
      const Vector2 at = view.ToScreen(t.position());
      // At brightness 1 and 40 pixels per unit the half width is 40, so the glare spans 80 pixels.
      // Negative brightness counts as 0.
      const float r = kGlareSize * std::max(f.brightness, 0.0f) * ppu / 2;
      painter.Quad({Vector2{at.x - r, at.y + r}, Vector2{at.x + r, at.y + r}, Vector2{at.x + r, at.y - r},
                    Vector2{at.x - r, at.y - r}},
                   f.color, art_.Glow(), {0, 0, 1, 1}, Painter::Blend::Add);
      return;
    }
  }
}

// Computes which particle numbers are alive now, then each one's place from its number and age
// alone. Skipped frames therefore change nothing.
void WorldDrawer::DrawParticles(const Item& item, const View& view, Painter& painter, double now) {
  const auto& p = static_cast<const ParticleSystem&>(*item.component);
  const ParticleSystem::Emission e = p.emission();
  // Written as negated comparisons so that NaN stops here too; rate and lifetime are divisors
  // below.
  if (!e.alive || !(p.rateOverTime > 0) || !(p.startLifetime > 0)) return;
  const double rate = p.rateOverTime;
  // Particle i left at start + i / rate; those alive left after the later of the last
  // Clear and one lifetime ago, and before the end of emission.
  const double from = std::max({e.start, e.clearedAt, now - static_cast<double>(p.startLifetime)});
  const double to = std::min(now, e.end);
  // Nothing is left, for example when emission ended more than a lifetime ago.
  if (to < from) return;
  // Rounding inwards keeps whole numbers inside the window. With start 0, rate 10, lifetime 2 and
  // clock 5.03, the window from 3.03 to 5.03 holds particles 31 to 50.
  long long first = static_cast<long long>(std::ceil((from - e.start) * rate));
  const long long last = static_cast<long long>(std::floor((to - e.start) * rate));
  // Numbers 1 to 800 are cut to 301 to 800.
  first = std::max(first, last - kMaxParticles + 1);
  const Vector3 origin = p.transform().position();
  const float ppu = view.pixelsPerUnit();
  const float r = p.startSize * ppu / 2;
  SDL_Texture* dot = art_.Glow();
  for (long long i = first; i <= last; ++i) {
    const double age = now - (e.start + static_cast<double>(i) / rate);
    // Rounding at the window's edges can let in a particle just outside its life.
    if (age < 0 || age >= p.startLifetime) continue;
    const uint64_t bits = Mix(p.instanceId(), static_cast<uint64_t>(i));
    // The low 16 bits choose the angle: 0x4000 is a quarter of the circle. The next 16 choose a
    // speed from half of startSpeed to just under all of it.
    const float angle = static_cast<float>(bits & 0xFFFF) / 65536.0f * 6.2831853f;
    const float speed = p.startSpeed * (0.5f + 0.5f * static_cast<float>((bits >> 16) & 0xFFFF) / 65536.0f);
    const float travelled = speed * static_cast<float>(age);
    // Measured from where the system is now, so particles already out move along with it.
    const Vector2 at = view.ToScreen(
        {origin.x + std::cos(angle) * travelled, origin.y + std::sin(angle) * travelled, origin.z});
    Color color = p.startColor;
    // Fades evenly with age: 0.5 seconds into a life of 2 leaves 0.75 of the alpha.
    color.a *= 1 - static_cast<float>(age) / p.startLifetime;
    painter.Quad({Vector2{at.x - r, at.y + r}, Vector2{at.x + r, at.y + r}, Vector2{at.x + r, at.y - r},
                  Vector2{at.x - r, at.y - r}},
                 color, dot);
  }
}

}  // namespace fennec
