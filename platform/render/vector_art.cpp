/*
 * Turns a JSON drawing into a coloured triangle mesh, refusing the whole drawing at the first
 * thing it can't accept. load() reads the file and hands the document to parse(), which walks the
 * shapes in list order and adds each one's fill and stroke to a single mesh. Values pass through
 * Reader, whose checks throw a VectorArtError naming the file and, inside the list, the shape.
 * Curves become point lists first, so filling and stroking deal with polylines alone.
 */
#include "platform/render/vector_art.h"

#include "platform/scene/assets.h"
#include "platform/system/json_text.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

namespace tw {
namespace {

using nlohmann::json;

// Holds references to the file name and palette, so it must not outlive the parse() call that made
// it. parse() updates `where` as it goes, which gives every later error its place.
struct Reader {
  const std::string& file;
  const Palette& palette;
  std::string where;  // "shape 3 (circle)"

  // Never returns, and the callers rely on that: they use the checked value right after the test
  // with no other way out.
  [[noreturn]] void fail(const std::string& what) const {
    throw VectorArtError(file + ": " + (where.empty() ? "" : where + ": ") + what);
  }

  // The result refers into the document and is valid only as long as that is. A value that isn't
  // an object has no keys, so it too is reported as a missing key.
  const json& key(const json& obj, const char* name) const {
    auto it = obj.find(name);
    if (it == obj.end()) fail(std::string("missing key '") + name + "'");
    return *it;
  }

  float number(const json& j, const char* what) const {
    if (!j.is_number()) fail(std::string("'") + what + "' must be a number, got " + jsonExcerpt(j));
    float v = j.get<float>();
    // A number that JSON allows can still be too large for a float, such as 1e39.
    if (!std::isfinite(v)) fail(std::string("'") + what + "' is not finite");
    return v;
  }

  float positive(const json& j, const char* what) const {
    float v = number(j, what);
    // Tested after narrowing to float, so a tiny value like 1e-60 has become 0 and is refused.
    if (v <= 0.0f) fail(std::string("'") + what + "' must be above 0, got " + jsonExcerpt(j));
    return v;
  }

  std::vector<float> numbers(const json& j, std::size_t count, const char* what) const {
    if (!j.is_array() || j.size() != count) {
      fail(std::string("'") + what + "' must be a list of " + std::to_string(count) +
           " numbers, got " + jsonExcerpt(j));
    }
    std::vector<float> out;
    for (const auto& e : j) out.push_back(number(e, what));
    return out;
  }

  Vec2 point(const json& j, const char* what) const {
    auto v = numbers(j, 2, what);
    return {v[0], v[1]};
  }

  std::vector<Vec2> points(const json& j, std::size_t minimum, const char* what) const {
    if (!j.is_array() || j.size() < minimum) {
      fail(std::string("'") + what + "' must list at least " + std::to_string(minimum) + " points");
    }
    std::vector<Vec2> out;
    for (const auto& p : j) out.push_back(point(p, what));
    return out;
  }

  Color color(const json& j, const char* what) const {
    if (!j.is_string()) fail(std::string("'") + what + "' must be a colour text, got " + jsonExcerpt(j));
    std::string error;
    auto c = palette.resolve(j.get<std::string>(), &error);
    if (!c) fail(std::string("'") + what + "': " + error);
    return *c;
  }

  // A fill: a colour text or a linear gradient. Returns the colour at a point.
  tessellate::ColorAt fill(const json& j) const {
    if (j.is_string()) {
      Color c = color(j, "fill");
      return [c](Vec2) { return c; };
    }
    if (!j.is_object() || !j.contains("linear")) {
      fail("'fill' must be a colour text or {\"linear\": {...}}, got " + jsonExcerpt(j));
    }
    const json& lin = j.at("linear");
    Vec2 from = point(key(lin, "from"), "from");
    Vec2 to = point(key(lin, "to"), "to");
    const json& stopsJ = key(lin, "stops");
    if (!stopsJ.is_array() || stopsJ.size() < 2)
      fail("'stops' must list at least 2 [t, colour] pairs");
    std::vector<std::pair<float, Color>> stops;
    for (const auto& s : stopsJ) {
      if (!s.is_array() || s.size() != 2) fail("a gradient stop is [t, colour], got " + jsonExcerpt(s));
      float t = number(s[0], "stop");
      if (t < 0.0f || t > 1.0f) fail("a stop's t must lie in 0..1, got " + jsonExcerpt(s[0]));
      // Equal neighbours are allowed and make a hard edge: with red at 0.5 followed by blue at
      // 0.5, exactly 0.5 is red and anything above starts from blue.
      if (!stops.empty() && t < stops.back().first) fail("gradient stops must be in increasing t");
      stops.emplace_back(t, color(s[1], "stop"));
    }
    Vec2 axis = to - from;
    float len2 = axis.sqrMagnitude();
    // The squared length is the divisor below, so a zero axis has to stop here.
    if (len2 <= 0.0f) fail("a gradient's 'from' and 'to' must differ");
    // Captures by value, because the returned function outlives these locals.
    return [from, axis, len2, stops](Vec2 p) {
      // Projects the point onto the axis; distance to the side has no effect. From (0,0) to (4,0),
      // the point (1,3) gives 4 / 16 = 0.25. Points beyond either end take that end's t.
      float t = std::clamp(Vec2::dot(p - from, axis) / len2, 0.0f, 1.0f);
      if (t <= stops.front().first) return stops.front().second;
      for (std::size_t i = 1; i < stops.size(); ++i) {
        // Earlier stops are already ruled out, so t lies above the previous one. Between stops at
        // 0.2 and 0.6, t 0.3 gives u 0.25.
        if (t <= stops[i].first) {
          float span = stops[i].first - stops[i - 1].first;
          float u = span > 0.0f ? (t - stops[i - 1].first) / span : 1.0f;
          return Color::lerp(stops[i - 1].second, stops[i].second, u);
        }
      }
      return stops.back().second;
    };
  }

  // Catches misspelt optional keys, which would otherwise be ignored silently. 'fill' and 'stroke'
  // pass for every type, so arc and line have to refuse them separately.
  void checkKeys(const json& shape, std::initializer_list<const char*> allowed) const {
    std::set<std::string> ok{"type", "fill", "stroke"};
    for (const char* a : allowed) ok.insert(a);
    for (const auto& [k, v] : shape.items()) {
      if (!ok.count(k)) fail("unknown key '" + k + "'");
    }
  }
};

}  // namespace

VectorArt VectorArt::parse(const json& doc, const Palette& palette, const std::string& file) {
  Reader r{file, palette, {}};
  if (!doc.is_object()) r.fail("an art file is a JSON object");
  for (const auto& [k, v] : doc.items()) {
    if (k != "name" && k != "bounds" && k != "tint" && k != "shapes")
      r.fail("unknown key '" + k + "'");
  }
  VectorArt art;
  // The file's stem is the default name ("art/tree.json" gives "tree"); a 'name' key replaces it.
  art.name = std::filesystem::path(file).stem().string();
  if (doc.contains("name")) {
    if (!doc["name"].is_string()) r.fail("'name' must be a string");
    art.name = doc["name"].get<std::string>();
  }
  if (doc.contains("tint")) {
    if (!doc["tint"].is_boolean()) r.fail("'tint' must be true or false");
    art.tint = doc["tint"].get<bool>();
  }
  auto b = r.numbers(r.key(doc, "bounds"), 4, "bounds");
  if (!(b[2] > b[0] && b[3] > b[1]))
    r.fail("'bounds' must be [minX, minY, maxX, maxY] with max > min");
  art.bounds = {b[0], b[1], b[2], b[3]};
  // Scales with the drawing, in its own units: bounds 8 wide and 4 high give 0.02.
  const float tolerance = std::max(art.bounds.width(), art.bounds.height()) / 400.0f;

  const json& shapes = r.key(doc, "shapes");
  if (!shapes.is_array()) r.fail("'shapes' must be a list");
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const json& s = shapes[i];
    // Replaces the previous shape's label. The type is appended once it is known, so an error
    // about the type itself shows just the index.
    r.where = "shape " + std::to_string(i);
    if (!s.is_object()) r.fail("a shape is an object");
    const json& typeJ = r.key(s, "type");
    if (!typeJ.is_string()) r.fail("'type' must be a string");
    const std::string type = typeJ.get<std::string>();
    r.where += " (" + type + ")";

    std::vector<Vec2> outline;  // closed outline of a filled shape
    if (type == "polygon") {
      r.checkKeys(s, {"points"});
      outline = r.points(r.key(s, "points"), 3, "points");
    } else if (type == "rect" || type == "roundrect") {
      if (type == "rect")
        r.checkKeys(s, {"rect"});
      else
        r.checkKeys(s, {"rect", "radius"});
      auto rc = r.numbers(r.key(s, "rect"), 4, "rect");
      // Unlike 'bounds', the last two numbers are sizes, not a far corner.
      if (rc[2] <= 0.0f || rc[3] <= 0.0f) r.fail("'rect' needs a width and height above 0");
      float radius = type == "roundrect" ? r.number(r.key(s, "radius"), "radius") : 0.0f;
      if (radius < 0.0f) r.fail("'radius' must not be negative");
      outline = tessellate::roundRectPoints(rc[0], rc[1], rc[2], rc[3], radius, tolerance);
    } else if (type == "circle") {
      r.checkKeys(s, {"center", "radius"});
      Vec2 c = r.point(r.key(s, "center"), "center");
      float radius = r.positive(r.key(s, "radius"), "radius");
      outline = tessellate::arcPoints(c, {radius, radius}, 0.0f, 360.0f, tolerance);
    } else if (type == "ellipse") {
      r.checkKeys(s, {"center", "radii"});
      Vec2 c = r.point(r.key(s, "center"), "center");
      Vec2 radii = r.point(r.key(s, "radii"), "radii");
      if (radii.x <= 0.0f || radii.y <= 0.0f) r.fail("'radii' must both be above 0");
      outline = tessellate::arcPoints(c, radii, 0.0f, 360.0f, tolerance);
    } else if (type == "arc" || type == "line") {
      // Must come before the shared path below, which requires a 'fill'. These two are strokes
      // with a colour and width of their own.
      if (s.contains("fill") || s.contains("stroke"))
        r.fail("a " + type + " takes 'color', not 'fill' or 'stroke'");
      std::vector<Vec2> pts;
      bool closed = false;
      if (type == "arc") {
        r.checkKeys(s, {"center", "radius", "from", "to", "width", "color"});
        Vec2 c = r.point(r.key(s, "center"), "center");
        float radius = r.positive(r.key(s, "radius"), "radius");
        float from = r.number(r.key(s, "from"), "from"), to = r.number(r.key(s, "to"), "to");
        // An arc that crosses 0 degrees keeps counting upwards: 270 to 450, not 270 to 90.
        if (to <= from) r.fail("an arc runs counter-clockwise: 'to' must be above 'from'");
        if (to - from > 360.0f) r.fail("an arc spans at most 360 degrees");
        pts = tessellate::arcPoints(c, {radius, radius}, from, to, tolerance);
        // A full turn is stroked as a loop without ends; the margin absorbs float rounding. 90 to
        // 450 closes, 0 to 359 stays open.
        closed = std::fabs(to - from - 360.0f) < 1e-3f;
      } else {
        r.checkKeys(s, {"points", "width", "color", "closed"});
        pts = r.points(r.key(s, "points"), 2, "points");
        if (s.contains("closed")) {
          if (!s["closed"].is_boolean()) r.fail("'closed' must be true or false");
          closed = s["closed"].get<bool>();
        }
      }
      float width = r.positive(r.key(s, "width"), "width");
      Color c = r.color(r.key(s, "color"), "color");
      tessellate::strokePolyline(art.mesh, pts, width, closed, [c](Vec2) { return c; });
      // Skips the fill and stroke steps, which need a closed outline.
      continue;
    } else {
      r.fail("unknown shape type (polygon, rect, roundrect, circle, ellipse, arc, line)");
    }

    // Required even for a shape that has a stroke.
    auto colorAt = r.fill(r.key(s, "fill"));
    if (!tessellate::fillPolygon(art.mesh, outline, colorAt)) {
      r.fail("the outline is degenerate or crosses itself");
    }
    if (s.contains("stroke")) {
      const json& st = s["stroke"];
      if (!st.is_object()) r.fail("'stroke' must be {\"color\": ..., \"width\": ...}");
      // checkKeys() would let 'type' and 'fill' through here, so the stroke's keys are tested by
      // hand.
      for (const auto& [k, v] : st.items()) {
        if (k != "color" && k != "width") r.fail("unknown key 'stroke." + k + "'");
      }
      Color c = r.color(r.key(st, "color"), "stroke.color");
      float width = r.positive(r.key(st, "width"), "stroke.width");
      // Added after the fill, so its triangles follow the fill's in the mesh. The outline is
      // always closed here.
      tessellate::strokePolyline(art.mesh, outline, width, true, [c](Vec2) { return c; });
    }
  }
  return art;
}

VectorArt VectorArt::load(const std::string& file, const Palette& palette) {
  json doc;
  try {
    doc = AssetLibrary::readJson(file);
  } catch (const std::exception& e) {
    // Gives read errors the same type as content errors, so a caller can catch one type for both.
    // parse() stays outside the try, and its errors leave as thrown.
    throw VectorArtError(e.what());
  }
  return parse(doc, palette, file);
}

}  // namespace tw
