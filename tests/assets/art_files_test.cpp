// Every vector sprite in assets/art is a well-formed file of the format in docs/vector-art.md:
// known shape types with their keys, colours that resolve in palette.json, and shapes that
// stay inside the sprite's bounds (strokes included), so the renderer and the UI never meet a
// sprite they would refuse or crop. The sprites the game's scenes name must all be there.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Checks run from the tests down through helpers that report a fault as text, an empty string
// meaning none, so the text itself becomes the failure message. A test reads the palette and a
// sprite, then hands each shape to shapeProblem, which passes its colours on to fillProblem and
// colourProblem and grows a Box by the shape's extent. The caller then compares that Box with the
// sprite's bounds. The tests share no state beyond the files on disk and can run in any order.
const fs::path kArt = fs::path(TW_ASSET_DIR) / "art";

json readJson(const fs::path& path) {
  std::ifstream in(path);
  return json::parse(in);  // throws on a malformed file, which fails the test with its message
}

// Lists one folder level, without descending. The palette is left out because it maps names to
// colours and has no shapes. Directory order is unspecified, so the sort keeps failures in the
// same order on each run.
std::vector<fs::path> spriteFiles() {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(kArt))
    if (e.path().extension() == ".json" && e.path().filename() != "palette.json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Six digits or eight, in either case: "#12ab34" passes, the short form "#fff" does not.
bool isHex(const std::string& s) {
  static const std::regex hex("^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$");
  return std::regex_match(s, hex);
}

// "#rrggbb", "#rrggbbaa", "name" or "name/aa".
std::string colourProblem(const json& c, const json& palette) {
  if (!c.is_string()) return "a colour is not a string";
  std::string s = c.get<std::string>();
  // Searching backwards from position 0 can only match at position 0, so this asks whether the
  // string starts with '#'.
  if (s.rfind('#', 0) == 0) return isHex(s) ? "" : "bad hex colour " + s;
  static const std::regex alpha("^[0-9a-fA-F]{2}$");
  auto slash = s.rfind('/');
  std::string name = s;
  // "leaf/80" splits into the name "leaf" and the alpha "80"; "leaf/8" is refused, since the
  // suffix must be exactly two hex digits.
  if (slash != std::string::npos) {
    if (!std::regex_match(s.substr(slash + 1), alpha)) return "bad alpha suffix in " + s;
    name = s.substr(0, slash);
  }
  return palette.contains(name) ? "" : "colour " + name + " is not in the palette";
}

// A fill is either a plain colour or an object holding a linear gradient. Anything that is not an
// object goes to colourProblem, so a number given as a fill is reported as a colour that is not a
// string.
std::string fillProblem(const json& f, const json& palette) {
  if (!f.is_object()) return colourProblem(f, palette);
  if (!f.contains("linear")) return "a fill object has no linear gradient";
  const json& lin = f["linear"];
  if (!lin.contains("from") || !lin.contains("to") || !lin.contains("stops")) return "gradient without from/to/stops";
  if (!lin["stops"].is_array() || lin["stops"].size() < 2) return "gradient with fewer than two stops";
  for (const json& stop : lin["stops"]) {
    // The size is tested before stop[0] is touched, and the number test comes before get<double>,
    // which would throw on another type.
    if (!stop.is_array() || stop.size() != 2 || !stop[0].is_number()) return "a stop is not [t, colour]";
    double t = stop[0].get<double>();
    if (t < 0 || t > 1) return "a stop lies outside 0..1";
    if (auto p = colourProblem(stop[1], palette); !p.empty()) return p;
  }
  return "";
}

// Starts inside out, at +infinity to -infinity, so the first add sets all four sides. The margin h
// widens each side: add(10, 5, 2) on a fresh box gives x 8..12 and y 3..7.
struct Box {
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  void add(double x, double y, double h) {
    x0 = std::min(x0, x - h);
    y0 = std::min(y0, y - h);
    x1 = std::max(x1, x + h);
    y1 = std::max(y1, y + h);
  }
};

// Also used for an ellipse's radii, which have the same two-number form.
bool isPoint(const json& p) { return p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number(); }

// Checks one shape; adds its extent (with half its stroke or line width) to `box`.
std::string shapeProblem(const json& s, const json& palette, Box& box) {
  static const std::map<std::string, std::set<std::string>> required = {
      {"polygon", {"points", "fill"}},   {"rect", {"rect", "fill"}},
      {"roundrect", {"rect", "radius", "fill"}}, {"circle", {"center", "radius", "fill"}},
      {"ellipse", {"center", "radii", "fill"}},
      {"arc", {"center", "radius", "from", "to", "width", "color"}},
      {"line", {"points", "width", "color"}}};
  // Each type in `required` needs an entry here too, even an empty one as for arc, because
  // optional.at(type) throws on a missing key.
  static const std::map<std::string, std::set<std::string>> optional = {
      {"polygon", {"stroke"}}, {"rect", {"stroke"}}, {"roundrect", {"stroke"}}, {"circle", {"stroke"}},
      {"ellipse", {"stroke"}}, {"arc", {}},          {"line", {"closed"}}};
  if (!s.is_object() || !s.contains("type") || !s["type"].is_string()) return "a shape without a type";
  const std::string type = s["type"];
  auto req = required.find(type);
  if (req == required.end()) return "unknown shape type " + type;
  // This must come before the code below, which indexes these keys directly: on a const json,
  // operator[] with an absent key is undefined.
  for (const auto& k : req->second)
    if (!s.contains(k)) return type + " without " + k;
  // Catches a misspelt key, such as "strokes", that would otherwise go unnoticed.
  for (const auto& [k, v] : s.items())
    if (k != "type" && !req->second.count(k) && !optional.at(type).count(k)) return type + " with unknown key " + k;

  // A line drawn along an edge reaches half its width to either side, so a width of 4 adds 2 to
  // the extent. The key check above allows "stroke" only on the filled shapes and "width" only on
  // arc and line, so the two assignments to `half` never compete.
  double half = 0;
  if (s.contains("stroke")) {
    const json& st = s["stroke"];
    if (!st.contains("color") || !st.contains("width") || !st["width"].is_number()) return "a stroke needs color and width";
    if (auto p = colourProblem(st["color"], palette); !p.empty()) return p;
    half = st["width"].get<double>() / 2;
  }
  if (s.contains("fill"))
    if (auto p = fillProblem(s["fill"], palette); !p.empty()) return p;
  if (s.contains("color"))
    if (auto p = colourProblem(s["color"], palette); !p.empty()) return p;
  if (s.contains("width")) {
    if (!s["width"].is_number() || s["width"].get<double>() <= 0) return type + " with a width that is not positive";
    half = s["width"].get<double>() / 2;
  }

  if (type == "polygon" || type == "line") {
    const json& pts = s["points"];
    // A polygon needs three points to enclose an area, a line two.
    if (!pts.is_array() || pts.size() < (type == "polygon" ? 3u : 2u)) return type + " with too few points";
    for (const json& p : pts) {
      if (!isPoint(p)) return type + " with a point that is not [x, y]";
      box.add(p[0], p[1], half);
    }
  } else if (type == "rect" || type == "roundrect") {
    const json& r = s["rect"];
    if (!r.is_array() || r.size() != 4 || r[2].get<double>() <= 0 || r[3].get<double>() <= 0)
      return type + " rect is not [x, y, w, h] with w, h > 0";
    double x = r[0], y = r[1], w = r[2], h = r[3];
    // For a 40 by 20 rectangle the largest radius is 10, where the corner arcs on the short sides
    // meet.
    if (type == "roundrect" && (s["radius"].get<double>() < 0 || s["radius"].get<double>() > std::min(w, h) / 2))
      return "roundrect radius outside 0..half the shorter side";
    // Two opposite corners are enough, since w and h are known to be positive here.
    box.add(x, y, half);
    box.add(x + w, y + h, half);
  } else if (type == "circle" || type == "arc") {
    if (!isPoint(s["center"]) || !s["radius"].is_number() || s["radius"].get<double>() <= 0) return type + " needs a center and radius > 0";
    double cx = s["center"][0], cy = s["center"][1], r = s["radius"];
    box.add(cx - r, cy - r, half);  // an arc's extent is at most its circle's
    box.add(cx + r, cy + r, half);
  } else if (type == "ellipse") {
    if (!isPoint(s["center"]) || !isPoint(s["radii"])) return "ellipse needs center and radii";
    double cx = s["center"][0], cy = s["center"][1], rx = s["radii"][0], ry = s["radii"][1];
    box.add(cx - rx, cy - ry, half);
    box.add(cx + rx, cy + ry, half);
  }
  return "";
}

TEST(ArtFiles, PaletteIsNamedHexColours) {
  json palette = readJson(kArt / "palette.json");
  ASSERT_TRUE(palette.is_object());
  EXPECT_GT(palette.size(), 20u);
  for (const auto& [name, value] : palette.items()) {
    // colourProblem cuts a colour at its last '/', so a palette name containing one could not be
    // looked up by that name alone.
    EXPECT_EQ(name.find('/'), std::string::npos) << name << ": '/' starts an alpha suffix";
    ASSERT_TRUE(value.is_string()) << name;
    EXPECT_TRUE(isHex(value.get<std::string>())) << name << " = " << value;
  }
}

TEST(ArtFiles, EverySpriteIsWellFormedAndUsesThePalette) {
  json palette = readJson(kArt / "palette.json");
  auto files = spriteFiles();
  // With no files the loop below would pass without checking anything.
  ASSERT_FALSE(files.empty());
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    json doc = readJson(path);
    ASSERT_TRUE(doc.is_object());
    for (const auto& [k, v] : doc.items())
      EXPECT_TRUE(k == "bounds" || k == "shapes" || k == "name" || k == "tint") << "unknown key " << k;
    ASSERT_TRUE(doc.contains("bounds") && doc["bounds"].is_array() && doc["bounds"].size() == 4);
    const json& b = doc["bounds"];
    // Bounds are two corners, [x0, y0, x1, y1], unlike a shape's rect, which is [x, y, w, h].
    ASSERT_LT(b[0].get<double>(), b[2].get<double>());
    ASSERT_LT(b[1].get<double>(), b[3].get<double>());
    ASSERT_TRUE(doc.contains("shapes") && doc["shapes"].is_array() && !doc["shapes"].empty());
    if (doc.contains("name")) {
      EXPECT_EQ(doc["name"], path.stem().string());
    }

    // The slack is a thousandth of the longer side: 0.2 for a sprite of 200 by 100.
    const double tol = 1e-3 * std::max(b[2].get<double>() - b[0].get<double>(), b[3].get<double>() - b[1].get<double>());
    int i = 0;
    for (const json& s : doc["shapes"]) {
      Box box;
      std::string problem = shapeProblem(s, palette, box);
      EXPECT_EQ(problem, "") << "shape " << i;
      // After a problem the box may be empty or only partly grown, so comparing it would add
      // misleading failures.
      if (problem.empty() && s["type"] != "arc") {  // arcs are checked by their whole circle above
        EXPECT_GE(box.x0, b[0].get<double>() - tol) << "shape " << i << " leaves the bounds";
        EXPECT_GE(box.y0, b[1].get<double>() - tol) << "shape " << i << " leaves the bounds";
        EXPECT_LE(box.x1, b[2].get<double>() + tol) << "shape " << i << " leaves the bounds";
        EXPECT_LE(box.y1, b[3].get<double>() + tol) << "shape " << i << " leaves the bounds";
      }
      ++i;
    }
  }
}

// The sprites the scenes and screens are built from; removing or renaming one breaks them.
TEST(ArtFiles, TheGamesSpritesAreAllThere) {
  const std::vector<std::string> names = {
      "sky", "ground_grass", "gibbet_frame", "rope", "bow", "arrow",
      "girl_normal", "girl_scared", "girl_angry", "puppy_normal", "puppy_scared", "puppy_angry",
      "bottle_face_normal", "bottle_face_scared", "bottle_face_angry", "bird_fly_up", "bird_fly_down",
      "girl_happy", "puppy_happy", "bottle_face_happy", "star_shine",
      "slingshot", "slingshot_back", "slingshot_front", "slingshot_band", "slingshot_pouch", "ball",
      "bottle_green", "bottle_brown", "bottle_blue", "block_wood", "block_stone",
      "button_green", "button_round_green", "panel", "star_filled", "star_empty", "lock",
      "icon_sound_on", "icon_sound_off", "icon_music_on", "icon_music_off", "icon_pause", "icon_replay",
      "icon_home", "icon_next", "icon_play", "icon_share", "icon_rate",
      "bg_forest", "bg_desert", "bg_snow", "water", "cloud_big", "windmill_blades", "wheel", "platform",
      "level_tile", "level_tile_locked", "loading_bar_frame", "loading_bar_fill", "title_plate",
      "gift_box", "arrow_stuck", "health_bar_frame", "health_bar_fill", "heart", "coin"};
  // Only existence is checked here; the contents are covered by the test that walks the whole
  // folder.
  for (const auto& n : names) EXPECT_TRUE(fs::exists(kArt / (n + ".json"))) << n;
}

// Bars are cut by their fill amount along the bounds, so the fill must span its bounds exactly.
TEST(ArtFiles, BarFillsSpanTheirBounds) {
  for (const char* name : {"loading_bar_fill", "health_bar_fill"}) {
    SCOPED_TRACE(name);
    json doc = readJson(kArt / (std::string(name) + ".json"));
    json palette = readJson(kArt / "palette.json");
    // One box gathers all the shapes, so one may reach the left edge and another the right.
    Box all;
    for (const json& s : doc["shapes"]) ASSERT_EQ(shapeProblem(s, palette, all), "");
    // Much tighter than the slack for ordinary sprites, and it fails in both directions: a shape
    // that stops short is as wrong as one that sticks out. Strokes count, so a 2-wide stroke on a
    // shape that already fills the bounds would overshoot by 1 at each end.
    EXPECT_NEAR(all.x0, doc["bounds"][0].get<double>(), 1e-6);
    EXPECT_NEAR(all.x1, doc["bounds"][2].get<double>(), 1e-6);
  }
}

}  // namespace
