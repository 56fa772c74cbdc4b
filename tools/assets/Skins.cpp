/*
 * Makes the sponge skins as lists of coloured primitives and gives them out in two forms: a JSON
 * prefab with one child per part, and a front-view picture painted on a canvas. Choosing comes
 * first: each catalogue entry receives a look and a colour cycle within its kind, buyable or
 * reward, and that kind's builder fills in the parts and the look's name. Both outputs read the
 * same parts, so moving or recolouring one in a builder changes the model and the picture alike. Y
 * points up and the camera looks along +z, so a smaller z is nearer to the viewer.
 */
#include "Skins.h"

#include "Palette.h"

#include <nlohmann/json.hpp>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

namespace pal = palette;

// Body of most skins: a slab facing the camera, its front face at z = -kDepth / 2.
constexpr float kDepth = 0.36f;
constexpr float kFront = -kDepth / 2;
// Looks of each kind.
constexpr int kLooks = 9;

// Leaves facing untouched; Disc sets it on the part it gets back.
SkinPart Part(std::string name, Primitive mesh, glm::vec3 position, glm::vec3 scale, Colour colour, float roll = 0) {
    SkinPart p;
    p.name = std::move(name);
    p.mesh = mesh;
    p.position = position;
    p.scale = scale;
    p.colour = colour;
    p.roll = roll;
    return p;
}

SkinPart Disc(std::string name, glm::vec3 position, float diameter, float thickness, Colour colour) {
    // Axis turned to the camera: x and z of the scale make the disc, y its thickness.
    SkinPart p = Part(std::move(name), Primitive::Cylinder, position, {diameter, thickness, diameter}, colour);
    // The flag has to be honoured in two places: SkinPrefabJson turns the part 90 degrees about x,
    // and Silhouette reads the scale's z instead of its y.
    p.facing = true;
    return p;
}

// A decoration lying on a front face at depth z.
SkinPart Dot(std::string name, glm::vec2 at, float size, float z, Colour colour) {
    return Part(std::move(name), Primitive::Sphere, {at.x, at.y, z}, {size, size, 0.06f}, colour);
}

SkinPart Diamond(std::string name, glm::vec2 at, float size, float z, Colour colour) {
    // The 45 degree roll makes the tips reach further than size suggests: a square of 0.34 spans
    // about 0.48 from corner to corner.
    return Part(std::move(name), Primitive::Box, {at.x, at.y, z}, {size, size, 0.06f}, colour, 45);
}

// y is the height of the eyes, and the smile sits 0.15 below. z has to match the front of whatever
// the face lies on, so looks with a rounded body pass their own depth instead of kFront.
void Face(std::vector<SkinPart>& parts, float z, float y = 0.05f) {
    parts.push_back(Dot("eyeLeft", {-0.14f, y}, 0.1f, z, pal::kInk));
    parts.push_back(Dot("eyeRight", {0.14f, y}, 0.1f, z, pal::kInk));
    parts.push_back(Part("smile", Primitive::RoundedBox, {0, y - 0.15f, z}, {0.16f, 0.04f, 0.04f}, pal::kInk));
}

Colour Variant(Colour base, int cycle) {
    // Cycle 0 keeps the look's own colour. Cycle 1 picks entry 1 of the building colours, and the
    // remainder keeps later cycles within the list.
    if (cycle == 0) return base;
    // Later cycles borrow the building colours so repeated looks still differ at a glance.
    return Mix(base, pal::kBuildings[static_cast<std::size_t>(cycle) % pal::kBuildings.size()], 0.7f);
}

// Fills name as well as the parts. MakeSkins compares these names with catalogue ids, so renaming
// a look changes which sponge wears it. The default case is look 8, which completes the nine that
// kLooks promises.
std::vector<SkinPart> Buyable(int look, int cycle, std::string& name) {
    std::vector<SkinPart> p;
    switch (look) {
        case 0: {
            name = "classic";
            const Colour body = Variant(pal::kButter, cycle);
            p.push_back(Part("body", Primitive::RoundedBox, {0, 0, 0}, {0.8f, 0.66f, kDepth}, body));
            const glm::vec2 holes[] = {{-0.24f, 0.16f}, {0.1f, 0.2f}, {0.26f, -0.08f}, {-0.12f, -0.14f}, {0.02f, -0.02f}};
            const float sizes[] = {0.12f, 0.08f, 0.11f, 0.09f, 0.06f};
            // The hole colour is derived from the body, so it follows along when a later cycle
            // recolours the sponge. The count must match both arrays above.
            for (int i = 0; i < 5; ++i) p.push_back(Dot("hole", holes[i], sizes[i], kFront, Shade(body, -0.25f)));
            break;
        }
        case 1: {
            name = "lemon";
            // The sponge spans y from -0.35 to 0.15 and the scrub from 0.15 to 0.35, so the two
            // layers meet without a gap. If one height changes, the other part has to move with
            // it.
            p.push_back(Part("sponge", Primitive::RoundedBox, {0, -0.1f, 0}, {0.8f, 0.5f, kDepth}, Variant(Hex(0xFFE45C), cycle)));
            p.push_back(Part("scrub", Primitive::RoundedBox, {0, 0.25f, 0}, {0.8f, 0.2f, kDepth}, pal::kLeaf));
            break;
        }
        case 2: {
            name = "mint";
            p.push_back(Part("body", Primitive::RoundedBox, {0, 0, 0}, {0.8f, 0.7f, kDepth}, Variant(pal::kMint, cycle)));
            // Stripes at -0.2, 0 and 0.2. They keep their white in each cycle; only the body is
            // recoloured.
            for (int i = -1; i <= 1; ++i)
                p.push_back(Part("stripe", Primitive::Box, {0, 0.2f * i, kFront}, {0.8f, 0.07f, 0.03f}, pal::kWhite));
            break;
        }
        case 3: {
            name = "cherry";
            const Colour body = Variant(pal::kCoral, cycle);
            p.push_back(Disc("body", {0, 0, 0}, 0.85f, kDepth, body));
            for (int i = 0; i < 6; ++i) {
                // Sine for x and cosine for y measure the angle clockwise from straight up, so the
                // six dots sit at 30, 90 and on to 330 degrees.
                const float a = glm::radians(60.0f * static_cast<float>(i) + 30.0f);
                p.push_back(Dot("dot", {0.26f * std::sin(a), 0.26f * std::cos(a)}, 0.1f, kFront, Shade(body, 0.55f)));
            }
            break;
        }
        case 4: {
            name = "ocean";
            const Colour body = Variant(pal::kSky, cycle);
            p.push_back(Part("body", Primitive::Box, {0, 0, 0}, {0.78f, 0.72f, kDepth}, body));
            // The sum of the two indices is odd on one diagonal and even on the other, which gives
            // the chequered colours.
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x)
                    p.push_back(Part("check", Primitive::Box, {x ? 0.2f : -0.2f, y ? 0.18f : -0.18f, kFront},
                                     {0.19f, 0.18f, 0.03f}, (x + y) % 2 ? pal::kBlue : pal::kWhite));
            break;
        }
        case 5: {
            name = "grape";
            const Colour body = Variant(pal::kLavender, cycle);
            // The pebble is 0.42 deep, so its front reaches -0.21 at the middle, and the band's
            // front face has to lie beyond that, at -0.225.
            p.push_back(Part("body", Primitive::Sphere, {0, 0, 0}, {0.9f, 0.66f, 0.42f}, body));
            // Far enough forward to stand out of the pebble's curved front.
            p.push_back(Part("band", Primitive::Box, {0, -0.02f, -0.2f}, {0.8f, 0.1f, 0.05f}, pal::kPlum));
            break;
        }
        case 6: {
            name = "peach";
            p.push_back(Disc("body", {0, 0, 0}, 0.84f, kDepth, Variant(pal::kPeach, cycle)));
            for (int i = 0; i < 5; ++i) {
                const float a = glm::radians(72.0f * static_cast<float>(i));
                p.push_back(Dot("petal", {0.2f * std::sin(a), 0.2f * std::cos(a)}, 0.17f, kFront, pal::kWhite));
            }
            // Lies 0.02 nearer than the petals, so it stands in front of them in the model and is
            // painted after them in the picture.
            p.push_back(Dot("heart", {0, 0}, 0.16f, kFront - 0.02f, pal::kButter));
            break;
        }
        case 7: {
            name = "frost";
            p.push_back(Part("body", Primitive::RoundedBox, {0, 0, 0}, {0.56f, 0.86f, kDepth}, Variant(Hex(0x9FD8EE), cycle)));
            // Three slashes 0.24 apart, each rolled by the same 28 degrees, so they stay parallel.
            for (int i = -1; i <= 1; ++i)
                p.push_back(Part("slash", Primitive::Box, {0, 0.24f * i, kFront}, {0.5f, 0.06f, 0.03f}, pal::kWhite, 28));
            break;
        }
        default: {
            name = "cocoa";
            p.push_back(Part("body", Primitive::Sphere, {0, 0, 0}, {0.84f, 0.84f, 0.46f}, Variant(Hex(0xA9744F), cycle)));
            const glm::vec2 spots[] = {{-0.18f, 0.16f}, {0.2f, 0.1f}, {-0.06f, -0.18f}, {0.16f, -0.2f}};
            // The body is 0.46 deep and curves away from its front at -0.23, so the spots sit
            // slightly behind that depth to touch the surface off centre.
            for (const glm::vec2& s : spots) p.push_back(Dot("spot", s, 0.13f, -0.21f, pal::kCream));
            break;
        }
    }
    return p;
}

// Works like Buyable, with its own set of nine names. Gold trimmings keep their colour in each
// cycle, so a repeated look differs only in the parts that go through Variant.
std::vector<SkinPart> Reward(int look, int cycle, std::string& name) {
    std::vector<SkinPart> p;
    const Colour gold = pal::kGold;
    switch (look) {
        case 0: {
            name = "crown";
            p.push_back(Part("body", Primitive::RoundedBox, {0, -0.08f, 0}, {0.8f, 0.6f, kDepth}, Variant(pal::kButter, cycle)));
            p.push_back(Part("crownBand", Primitive::Box, {0, 0.28f, -0.02f}, {0.56f, 0.1f, 0.24f}, gold));
            // The middle tip is raised by 0.04, which puts the three at heights 0.38, 0.42 and
            // 0.38.
            for (int i = -1; i <= 1; ++i)
                p.push_back(Diamond("crownTip", {0.2f * i, 0.38f + (i == 0 ? 0.04f : 0.0f)}, 0.14f, -0.05f, gold));
            // The band's front face is at -0.14, so the ruby is centred just in front of it at
            // -0.15.
            p.push_back(Dot("ruby", {0, 0.28f}, 0.08f, -0.15f, pal::kCoral));
            Face(p, kFront, -0.08f);
            break;
        }
        case 1: {
            name = "rainbow";
            p.push_back(Part("body", Primitive::RoundedBox, {0, 0, 0}, {0.82f, 0.74f, kDepth}, pal::kWhite));
            const Colour bands[] = {pal::kCoral, pal::kPeach, pal::kButter, pal::kMint, pal::kSky};
            // Bands 0.1 high at steps of 0.12 leave gaps of 0.02 where the white body shows
            // through. Here the cycle recolours the bands, since the body stays white.
            for (int i = 0; i < 5; ++i)
                p.push_back(Part("band", Primitive::Box, {0, 0.24f - 0.12f * i, kFront}, {0.82f, 0.1f, 0.03f},
                                 Variant(bands[i], cycle)));
            p.push_back(Dot("cloudLeft", {-0.38f, -0.3f}, 0.22f, kFront - 0.03f, pal::kWhite));
            p.push_back(Dot("cloudRight", {0.38f, 0.3f}, 0.22f, kFront - 0.03f, pal::kWhite));
            break;
        }
        case 2: {
            name = "galaxy";
            // Placed well behind the body and wider than it, 1.0 against 0.78, so a rim of 0.11
            // shows all round.
            p.push_back(Disc("aura", {0, 0, 0.3f}, 1.0f, 0.04f, pal::kButter));
            p.push_back(Part("body", Primitive::Sphere, {0, 0, 0}, {0.78f, 0.78f, 0.44f}, Variant(pal::kPlum, cycle)));
            const glm::vec2 stars[] = {{-0.16f, 0.16f}, {0.18f, 0.08f}, {-0.02f, -0.2f}, {0.12f, 0.26f}, {-0.22f, -0.06f}};
            for (const glm::vec2& s : stars) p.push_back(Diamond("star", s, 0.08f, -0.22f, pal::kButter));
            break;
        }
        case 3: {
            name = "diamond";
            p.push_back(Part("body", Primitive::RoundedBox, {0, 0, 0}, {0.78f, 0.78f, kDepth}, Variant(pal::kTeal, cycle)));
            p.push_back(Diamond("jewel", {0, 0}, 0.34f, kFront - 0.02f, pal::kSky));
            // The jewel's front face lies at -0.23, and the shine is centred exactly there, so
            // half of its thickness stands out.
            p.push_back(Diamond("jewelShine", {-0.04f, 0.05f}, 0.12f, kFront - 0.05f, pal::kWhite));
            // Steps of two visit only -1 and 1, which puts one stud in each corner.
            for (int y = -1; y <= 1; y += 2)
                for (int x = -1; x <= 1; x += 2)
                    p.push_back(Diamond("stud", {0.28f * x, 0.28f * y}, 0.09f, kFront, gold));
            break;
        }
        case 4: {
            name = "leaf";
            // The wings lie at z = 0.08 so that the body covers their inner ends, and their
            // opposite rolls make them mirror each other.
            p.push_back(Part("wingLeft", Primitive::Sphere, {-0.44f, 0.12f, 0.08f}, {0.42f, 0.24f, 0.08f}, pal::kLeaf, -25));
            p.push_back(Part("wingRight", Primitive::Sphere, {0.44f, 0.12f, 0.08f}, {0.42f, 0.24f, 0.08f}, pal::kLeaf, 25));
            p.push_back(Part("body", Primitive::RoundedBox, {0, 0, 0}, {0.6f, 0.62f, kDepth}, Variant(pal::kCream, cycle)));
            // This cylinder is not turned to the camera: it lies flat above the head and appears
            // as a bar 0.4 wide and 0.05 high in the picture.
            p.push_back(Part("halo", Primitive::Cylinder, {0, 0.42f, 0}, {0.4f, 0.05f, 0.4f}, gold));
            Face(p, kFront);
            break;
        }
        case 5: {
            name = "moon";
            p.push_back(Disc("aura", {0, 0, 0.3f}, 1.02f, 0.04f, pal::kLavender));
            p.push_back(Part("body", Primitive::Sphere, {0, 0, 0}, {0.76f, 0.76f, 0.44f}, Variant(Hex(0xFFF0B8), cycle)));
            p.push_back(Dot("crater", {-0.14f, 0.14f}, 0.16f, -0.2f, Hex(0xE8D48F)));
            p.push_back(Dot("crater", {0.16f, -0.12f}, 0.12f, -0.21f, Hex(0xE8D48F)));
            p.push_back(Dot("crater", {0.12f, 0.2f}, 0.07f, -0.2f, Hex(0xE8D48F)));
            // At 0.42 to the side the twinkles clear the body, whose radius is 0.38.
            p.push_back(Diamond("twinkle", {0.42f, 0.36f}, 0.12f, -0.1f, gold));
            p.push_back(Diamond("twinkle", {-0.42f, -0.34f}, 0.09f, -0.1f, gold));
            break;
        }
        case 6: {
            name = "flame";
            p.push_back(Part("outer", Primitive::Sphere, {0, -0.06f, 0}, {0.74f, 0.78f, 0.42f}, Variant(pal::kCoral, cycle)));
            // A box rolled by 45 degrees forms the point of the flame: half its diagonal is about
            // 0.25, so the tip ends near y = 0.55. It shares the colour of the outer part so that
            // the two read as one shape.
            p.push_back(Part("tip", Primitive::Box, {0, 0.3f, 0.02f}, {0.36f, 0.36f, 0.3f}, Variant(pal::kCoral, cycle), 45));
            p.push_back(Part("inner", Primitive::Sphere, {0, -0.14f, -0.1f}, {0.44f, 0.46f, 0.3f}, pal::kButter));
            p.push_back(Part("innerTip", Primitive::Box, {0, 0.06f, -0.1f}, {0.2f, 0.2f, 0.2f}, pal::kButter, 45));
            p.push_back(Dot("spark", {-0.4f, 0.3f}, 0.08f, -0.1f, gold));
            p.push_back(Dot("spark", {0.42f, 0.1f}, 0.06f, -0.1f, gold));
            // The inner flame's front reaches -0.1 - 0.15 = -0.25, so the face is put at -0.26 to
            // stay in front of it.
            Face(p, -0.26f, -0.12f);
            break;
        }
        case 7: {
            name = "heart";
            p.push_back(Part("body", Primitive::Sphere, {0, -0.06f, 0}, {0.8f, 0.74f, 0.44f}, Variant(pal::kPink, cycle)));
            p.push_back(Part("halo", Primitive::Cylinder, {0, 0.44f, 0}, {0.5f, 0.06f, 0.5f}, gold));
            p.push_back(Dot("cheekLeft", {-0.24f, -0.12f}, 0.1f, -0.2f, pal::kCoral));
            p.push_back(Dot("cheekRight", {0.24f, -0.12f}, 0.1f, -0.2f, pal::kCoral));
            Face(p, -0.22f, 0.0f);
            break;
        }
        default: {
            name = "star";
            for (int i = 0; i < 8; ++i) {
                const float a = 45.0f * static_cast<float>(i);
                const float r = glm::radians(a);
                // Positive roll turns counter-clockwise while a runs clockwise, hence the minus
                // sign that points each ray's long side outward. At i = 2 the centre is (0.44, 0)
                // and the roll of -90 lays the ray level. The rays start 0.33 from the middle,
                // inside the disc's radius of 0.35, so no gap shows.
                p.push_back(Part("ray", Primitive::Box, {0.44f * std::sin(r), 0.44f * std::cos(r), 0.04f},
                                 {0.1f, 0.22f, 0.1f}, gold, -a));
            }
            p.push_back(Disc("body", {0, 0, 0}, 0.7f, kDepth, Variant(pal::kCoral, cycle)));
            Face(p, kFront);
            break;
        }
    }
    return p;
}

// These strings are the mesh names written to the prefab. The switch has no default, so a compiler
// that checks enum switches can point out a primitive without a name; the last return only serves
// values outside the enum.
std::string_view MeshName(Primitive m) {
    switch (m) {
        case Primitive::Box: return "Box";
        case Primitive::RoundedBox: return "RoundedBox";
        case Primitive::Wedge: return "Wedge";
        case Primitive::Cylinder: return "Cylinder";
        case Primitive::Sphere: return "Sphere";
    }
    return "Box";
}

// Rounds in double so that the JSON shows short numbers: 0.1f widened to double is 0.10000000149,
// which comes out as 0.1.
double Round4(float v) { return std::round(static_cast<double>(v) * 10000.0) / 10000.0; }

nlohmann::ordered_json Vec(glm::vec3 v) { return nlohmann::ordered_json::array({Round4(v.x), Round4(v.y), Round4(v.z)}); }

// Front view: world units to pixels, y up.
struct View {
    glm::vec2 centre;
    float scale;
    // Depth is dropped and y is flipped, since pixels count downward: with centre (50, 50) and
    // scale 100, the point (0.1, 0.2) lands at (60, 30).
    glm::vec2 operator()(glm::vec3 p) const { return centre + glm::vec2(p.x, -p.y) * scale; }
};

Shape Silhouette(const SkinPart& part, const View& view) {
    const glm::vec2 c = view(part.position);
    // Half the size in pixels. A facing disc of 0.85 has the scale (0.85, 0.36, 0.85), so reading
    // z gives a circle where y would give its thickness.
    const glm::vec2 half = glm::vec2(part.scale.x, part.facing ? part.scale.z : part.scale.y) * 0.5f * view.scale;
    switch (part.mesh) {
        case Primitive::Sphere:
            // Only a rolled sphere, such as a wing of the leaf look, needs this, because
            // sdf::Ellipse cannot be turned. The roll is negated here and in the cases below since
            // RoundRect turns clockwise on a picture with y down, while a part's roll is
            // counter-clockwise.
            if (part.roll != 0) {
                // A turned ellipse: the rounded rectangle with full rounding matches it closely.
                return sdf::RoundRect(c, half, std::min(half.x, half.y), -part.roll);
            }
            return sdf::Ellipse(c, half);
        case Primitive::Cylinder:
            if (part.facing) return sdf::Ellipse(c, half);
            // Seen from the side an upright cylinder is a plain bar; the radius of one pixel only
            // softens its corners.
            return sdf::RoundRect(c, half, 1.0f, -part.roll);
        case Primitive::RoundedBox: return sdf::RoundRect(c, half, 0.1f * view.scale, -part.roll);
        case Primitive::Wedge:
        case Primitive::Box: return sdf::RoundRect(c, half, 1.0f, -part.roll);
    }
    return sdf::Circle(c, 1);
}

}  // namespace

// Returns one skin for each entry, in catalogue order, whatever order the looks were given out in.
std::vector<Skin> MakeSkins(const std::vector<SpongeEntry>& sponges) {
    // An id that names one of its kind's looks gets that look ("crown" wears the crown); the other
    // ids take the looks left over, in catalogue order, then cycle through all nine in new colours.
    auto lookName = [](bool reward, int look) {
        // Builds the whole look just to learn its name and drops the parts, so the builders remain
        // the only place where names are kept.
        std::string name;
        if (reward) Reward(look, 0, name);
        else Buyable(look, 0, name);
        return name;
    };
    // Holds look and colour cycle in one number, cycle * kLooks + look, with -1 for an entry that
    // has none yet.
    std::vector<int> look(sponges.size(), -1);
    // Each kind is dealt with separately, with its own record of taken looks, because the same
    // look number means a different design in Buyable and Reward.
    for (bool reward : {false, true}) {
        std::vector<bool> taken(kLooks, false);
        for (std::size_t i = 0; i < sponges.size(); ++i) {
            if (sponges[i].isReward != reward) continue;
            // A second sponge of the same kind with the same id finds the look taken and is left
            // for the next loop.
            for (int l = 0; l < kLooks; ++l)
                if (!taken[static_cast<std::size_t>(l)] && lookName(reward, l) == sponges[i].id) {
                    taken[static_cast<std::size_t>(l)] = true;
                    look[i] = l;
                    break;
                }
        }
        // Must start after the loop above has seen every entry; otherwise an unnamed sponge early
        // in the catalogue could take a look that a later id asks for by name.
        int next = 0, cycle = 0;
        for (std::size_t i = 0; i < sponges.size(); ++i) {
            if (sponges[i].isReward != reward || look[i] >= 0) continue;
            while (cycle == 0 && next < kLooks && taken[static_cast<std::size_t>(next)]) ++next;
            // With only look 0 claimed by name, the first eight unnamed sponges get looks 1 to 8.
            // For the ninth, next is 9, so it goes back to 0 in cycle 1 and the stored value is 9.
            // From cycle 1 on, taken looks are used again because their colours differ.
            if (next >= kLooks) {
                next = 0;
                ++cycle;
            }
            look[i] = next++ + cycle * kLooks;
        }
    }
    std::vector<Skin> skins;
    for (std::size_t i = 0; i < sponges.size(); ++i) {
        Skin skin;
        skin.id = sponges[i].id;
        skin.isReward = sponges[i].isReward;
        // Undoes the packing: 9 gives look 0 in cycle 1.
        const int l = look[i] % kLooks, cycle = look[i] / kLooks;
        skin.parts = skin.isReward ? Reward(l, cycle, skin.look) : Buyable(l, cycle, skin.look);
        skins.push_back(std::move(skin));
    }
    return skins;
}

// The id names both the folder and the file in it, so "crown" gives "Sponges/crown/crown".
std::string SkinPath(const std::string& id) { return "Sponges/" + id + "/" + id; }

// The ordered JSON type writes keys in the order they are added here, so the same skin yields the
// same text each time.
std::string SkinPrefabJson(const Skin& skin) {
    nlohmann::ordered_json root;
    root["name"] = skin.id;
    root["components"] = nlohmann::ordered_json::array();
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const SkinPart& part : skin.parts) {
        nlohmann::ordered_json child;
        child["name"] = part.name;
        child["transform"]["position"] = Vec(part.position);
        // Turning by 90 degrees about x brings a cylinder's axis from upright to pointing at the
        // camera.
        child["transform"]["euler"] = Vec({part.facing ? 90.0f : 0.0f, 0.0f, part.roll});
        child["transform"]["scale"] = Vec(part.scale);
        nlohmann::ordered_json renderer;
        renderer["type"] = "MeshRenderer";
        renderer["mesh"] = MeshName(part.mesh);
        // Alpha is written as 1 whatever the part's colour holds, so parts are opaque in the
        // prefab.
        renderer["color"] = nlohmann::ordered_json::array({Round4(part.colour.r), Round4(part.colour.g), Round4(part.colour.b), 1.0});
        child["components"] = nlohmann::ordered_json::array({renderer});
        children.push_back(std::move(child));
    }
    root["children"] = std::move(children);
    return root.dump(1) + "\n";
}

void DrawSkin(Canvas& canvas, const Skin& skin) {
    // The smaller side sets every measure below, so a canvas that is not square still holds the
    // skin undistorted.
    const float size = static_cast<float>(std::min(canvas.Width(), canvas.Height()));
    // On a canvas of 256 pixels one unit is about 184 pixels, and the skin sits about 5 pixels
    // below the middle.
    const View view{canvas.Centre() + glm::vec2(0, size * 0.02f), size * 0.72f};
    if (skin.isReward) {
        // Reward skins shine: a soft gold burst behind them.
        canvas.Fill(sdf::Star(canvas.Centre(), size * 0.5f, size * 0.3f, 12, size * 0.02f), palette::kButter.WithAlpha(0.55f), 2);
        canvas.Fill(sdf::Circle(canvas.Centre(), size * 0.36f), palette::kButter.WithAlpha(0.5f), size * 0.06f);
    }
    // Sorts pointers rather than parts, so the skin is neither copied nor reordered. The sort has
    // to be stable: parts at the same depth, such as decorations on kFront, keep the order in
    // which their builder added them.
    std::vector<const SkinPart*> order;
    for (const SkinPart& p : skin.parts) order.push_back(&p);
    // Far parts first; the camera looks along +z.
    std::stable_sort(order.begin(), order.end(),
                     [](const SkinPart* a, const SkinPart* b) { return a->position.z > b->position.z; });
    const float outline = size * 0.016f;
    // Looked up by name because the body need not come first: the leaf look starts with a wing and
    // the galaxy with its aura. Looks without a part of that name, such as lemon and flame, cast
    // the shadow of their first part, so a skin needs at least one.
    auto body = std::find_if(skin.parts.begin(), skin.parts.end(), [](const SkinPart& p) { return p.name == "body"; });
    if (body == skin.parts.end()) body = skin.parts.begin();
    canvas.Shadow(Silhouette(*body, view), {0, size * 0.03f}, size * 0.04f, palette::kShadow);
    // All outlines are painted before the first fill. Done part by part, the ink of a nearer part
    // would cover the fill of one behind it; this way ink shows only around the skin as a whole.
    for (const SkinPart* p : order) canvas.Fill(sdf::Grow(Silhouette(*p, view), outline), palette::kInk);
    for (const SkinPart* p : order) {
        const Shape s = Silhouette(*p, view);
        // The gradient runs over the part's own box, so a small decoration goes through the full
        // change of tone just as the body does.
        canvas.Fill(s, VerticalGradient(Shade(p->colour, 0.22f), Shade(p->colour, -0.12f), s.min.y, s.max.y));
        // The width limit leaves out eyes, dots and clouds, the widest of which is 0.22, and lets
        // in round bodies, the inner flame and the wings.
        if (p->mesh == Primitive::Sphere && p->scale.x > 0.3f) {
            // A highlight tells a round part from a flat one.
            const glm::vec2 c = view(p->position) + glm::vec2(-p->scale.x, -p->scale.y) * view.scale * 0.18f;
            // The highlight is centred up and to the left of the part's middle by 0.18 of its
            // size, and its radii are a tenth of that size: a body 0.8 wide gets a highlight 0.16
            // wide.
            canvas.Fill(sdf::Ellipse(c, glm::vec2(p->scale.x, p->scale.y) * view.scale * 0.1f), palette::kWhite.WithAlpha(0.5f), 3);
        }
    }
}

}  // namespace assets
