#include "platform/physics/polygon_collider_2d.h"

#include <algorithm>
#include <numeric>

#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

float TwiceSignedArea(const std::vector<Vector2>& p) {
  float sum = 0;
  for (size_t i = 0; i < p.size(); ++i) sum += Cross(p[i], p[(i + 1) % p.size()]);
  return sum;
}

bool IsConvex(const std::vector<Vector2>& p) {
  int sign = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    const float turn = Cross(b - a, c - b);
    if (turn == 0) continue;
    const int s = turn > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

// Inclusive of the edges, so that a point on an ear's edge keeps the ear from being cut.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Ear clipping of a simple outline into triangles, appended to `out` three points at a
// time, counter-clockwise.
void Triangulate(const std::vector<Vector2>& p, std::vector<Vector2>& out) {
  std::vector<size_t> ring(p.size());
  std::iota(ring.begin(), ring.end(), size_t{0});
  if (TwiceSignedArea(p) < 0) std::reverse(ring.begin(), ring.end());
  while (ring.size() > 3) {
    bool cut = false;
    for (size_t i = 0; i < ring.size() && !cut; ++i) {
      const size_t m = ring.size();
      const size_t ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
      const Vector2 a = p[ia], b = p[ib], c = p[ic];
      const float turn = Cross(b - a, c - b);
      if (turn < 0) continue;  // a reflex corner
      if (turn > 0) {
        bool blocked = false;
        for (size_t j : ring) {
          if (j == ia || j == ib || j == ic || p[j] == a || p[j] == b || p[j] == c) continue;
          if (InTriangle(p[j], a, b, c)) {
            blocked = true;
            break;
          }
        }
        if (blocked) continue;
        out.insert(out.end(), {a, b, c});
      }
      // A straight corner is dropped without a triangle.
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
    }
    if (!cut) return;  // the outline crosses itself: no ear left
  }
  if (ring.size() == 3) out.insert(out.end(), {p[ring[0]], p[ring[1]], p[ring[2]]});
}

}  // namespace

void PolygonCollider2D::CreateShapes(const ShapeFrame& frame) {
  const std::span<const Vector2> outline = Limited(points, kMaxPoints);
  if (outline.size() < 3) return;
  local_.assign(outline.begin(), outline.end());
  for (Vector2& v : local_) v += offset;
  // The frame is affine, so pieces cut in the collider's own space stay valid on the
  // body; a mirroring frame winds them the other way, which is turned back here.
  pieces_.clear();
  if (local_.size() <= 8 && IsConvex(local_)) {
    for (const Vector2& v : local_) pieces_.push_back(frame.Apply(v));
    if (frame.Mirrors()) std::reverse(pieces_.begin(), pieces_.end());
    AddConvex(pieces_);
    return;
  }
  Triangulate(local_, pieces_);
  for (Vector2& v : pieces_) v = frame.Apply(v);
  for (size_t i = 0; i + 2 < pieces_.size(); i += 3) {
    if (frame.Mirrors()) std::swap(pieces_[i + 1], pieces_[i + 2]);
    AddConvex(std::span<const Vector2>(&pieces_[i], 3));
  }
}

namespace {
const bool kRegistered = RegisterComponent<PolygonCollider2D>("PolygonCollider2D", [](auto& t) {
  t.template Base<Collider2D>();
  t.Field("points", &PolygonCollider2D::points);
});
}  // namespace

}  // namespace fennec
