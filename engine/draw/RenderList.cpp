/*
 * Turns a scene into flat lists to draw: mesh batches, particles, trails, world texts and canvas
 * widgets. Collect clears the lists, reads the main camera, walks the roots without a Canvas
 * through Scene3D, drops hidden mesh instances with Cull and then walks the canvases through Ui.
 * One Gatherer carries a single clock reading and the occluders it has met through the whole pass.
 * CollectCanvases redoes the canvas part alone and leaves the other lists as they were.
 */
#include "engine/draw/RenderList.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TextMesh.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Occluder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The smallest upright rectangle around the four corners, so a rotated widget is tested and
// clipped by a box larger than itself.
UiRect Bounds(const std::array<glm::vec2, 4>& corners) {
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const glm::vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Rectangles that lie apart give zero width or height rather than a negative one.
UiRect Intersect(const UiRect& a, const UiRect& b) {
    const glm::vec2 lo = glm::max(a.Min(), b.Min());
    const glm::vec2 hi = glm::min(a.Max(), b.Max());
    return {lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool Overlaps(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A uniform scale about a point and a shift, as a held control dips what it holds:
// p -> scale p + offset.
struct Dip {
    float scale = 1.0f;
    glm::vec2 offset{0.0f};
    // Scaling comes before the shift. A dip to 0.9 about x = 100 has offset 10, so 100 stays at
    // 100 and 0 moves to 10.
    glm::vec2 operator()(glm::vec2 p) const { return p * scale + offset; }
    // This dip after a dip by `k` about `centre` (in the points before either).
    Dip Then(float k, glm::vec2 centre) const { return {scale * k, offset + scale * centre * (1.0f - k)}; }
};

// How far through its life a particle is at `now` (0 to 1), and its age in seconds.
struct Age {
    float fraction, seconds;
};
// A particle with no lifetime counts as fully aged, which also avoids a division by zero. One born
// after `now` gets age 0.
Age AgeOf(const ParticleSystem::Particle& p, Ticks now) {
    const Ticks life = p.diesAt - p.bornAt;
    const float fraction = life > 0 ? std::clamp(static_cast<float>(now - p.bornAt) / static_cast<float>(life), 0.0f, 1.0f) : 1.0f;
    return {fraction, static_cast<float>(TicksToSeconds(std::max<Ticks>(now - p.bornAt, 0)))};
}

// Where a particle is: on its free path, whose motion is scaled by `scale` (a canvas's units onto
// pixels), or drawn from it onto its home.
glm::vec3 PlaceOf(const ParticleSystem::Particle& p, Age age, float scale) {
    // The scale applies to the distance travelled, not to the starting point: a start at 100 and
    // 10 units of travel at scale 2 give 120.
    const glm::vec3 free = p.position + (p.At(age.seconds) - p.position) * scale;
    return p.homing ? glm::mix(free, p.home, ParticleSystem::Particle::HomingWeight(age.fraction)) : free;
}

// A particle's colour and size at its age: a free one fades out and shrinks to half, a homing one
// keeps its colour and shrinks less, so it is seen arriving.
glm::vec4 ColourOf(const ParticleSystem::Particle& p, Age age) {
    glm::vec4 colour = p.color;
    if (!p.homing) colour.a *= 1.0f - age.fraction;
    return colour;
}
float SizeOf(const ParticleSystem::Particle& p, Age age) {
    // A size of zero or less means the default size. Halfway through life, size 10 gives 7.5 for a
    // free particle and 8.5 for a homing one.
    const float size = p.size > 0.0f ? p.size : RenderList::kParticleSize;
    return size * (1.0f - (p.homing ? 0.3f : 0.5f) * age.fraction);
}

// Serves one pass over a scene. It writes into the list it was given, and the fixed `now` ages
// everything in the pass at the same instant.
class Gatherer {
public:
    Gatherer(RenderList& list, Ticks now) : _list(list), _now(now) {}

    // Walks depth first; an inactive or dying object cuts off its whole subtree.
    void Scene3D(const GameObject& object) {
        if (!object.ActiveInHierarchy() || object.IsDestroying()) return;
        const MeshFilter* filter = nullptr;
        const MeshRenderer* renderer = nullptr;
        for (const auto& c : object.Components()) {
            const Component* component = c.get();
            if (!component->enabled) continue;
            // Renderer and filter may come in either order, so they are just noted here and paired
            // after the loop. With several enabled ones, the last wins.
            if (const auto* r = dynamic_cast<const MeshRenderer*>(component)) renderer = r;
            else if (const auto* f = dynamic_cast<const MeshFilter*>(component)) filter = f;
            else if (const auto* p = dynamic_cast<const ParticleSystem*>(component)) Particles(*p);
            else if (const auto* t = dynamic_cast<const TrailRenderer*>(component)) Trail(*t);
            else if (const auto* m = dynamic_cast<const TextMesh*>(component)) WorldText(*m);
            else if (const auto* o = dynamic_cast<const Occluder*>(component)) _occluders.push_back(o);
        }
        if (renderer && filter && filter->mesh) Batch(filter->mesh, renderer->sharedMaterial).instances.push_back(object.transform().LocalToWorldMatrix());
        const Transform& t = object.transform();
        for (int i = 0; i < t.ChildCount(); ++i) Scene3D(t.GetChild(i).gameObject());
    }

    // Takes out of the batches every instance wholly hidden behind an occluder.
    void Cull() {
        // Without a main camera, cameraPosition may be left from an earlier Collect, so nothing
        // can be judged hidden.
        if (!_list.hasCamera || _occluders.empty()) return;
        struct Box {
            glm::mat4 toLocal;
            glm::vec3 eye, lo, hi;
        };
        std::vector<Box> boxes;
        for (const Occluder* o : _occluders) {
            // The test runs in the occluder's own space, where its box is aligned with the axes
            // however the object is turned or scaled.
            const glm::mat4 toLocal = glm::inverse(o->transform().LocalToWorldMatrix());
            const glm::vec3 eye = glm::vec3(toLocal * glm::vec4(_list.cameraPosition, 1.0f));
            const glm::vec3 half = glm::abs(o->size) * 0.5f;
            const glm::vec3 lo = o->center - half, hi = o->center + half;
            const bool inside = glm::all(glm::greaterThanEqual(eye, lo)) && glm::all(glm::lessThanEqual(eye, hi));
            // From inside a box the entry test has no meaning, so such a box hides nothing. An eye
            // that is not finite, as a matrix without an inverse can give, is dropped too.
            if (!inside && std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z)) boxes.push_back({toLocal, eye, lo, hi});
        }
        if (boxes.empty()) return;
        for (MeshBatch& batch : _list.meshes) {
            const auto corners = BoxCorners(batch.mesh->BoundsMin(), batch.mesh->BoundsMax());
            std::erase_if(batch.instances, [&](const glm::mat4& world) {
                // The box around the mesh is hidden when each of its corners is: the region a
                // convex box hides from a point is convex, so it then holds the whole box.
                glm::vec4 points[8];
                for (std::size_t i = 0; i < corners.size(); ++i) points[i] = world * glm::vec4(corners[i], 1.0f);
                // One box must hide all eight corners by itself; two boxes hiding four each do not
                // count.
                return std::any_of(boxes.begin(), boxes.end(), [&](const Box& box) {
                    return std::all_of(std::begin(points), std::end(points), [&](const glm::vec4& p) {
                        const float length = glm::length(glm::vec3(p) - _list.cameraPosition);
                        // The margin becomes a fraction of the line of sight: at 10 units, 0.001 /
                        // 10 = 0.0001. Matrices like these keep ratios along a line, so the
                        // fraction also holds in the box's space.
                        return length > 0.0f && Hidden(box.eye, glm::vec3(box.toLocal * p), box.lo, box.hi, kMargin / length);
                    });
                });
            });
        }
        // Batches that lost all their instances go, so the list holds no empty ones after culling.
        std::erase_if(_list.meshes, [](const MeshBatch& b) { return b.instances.empty(); });
    }

    // The clip and dip are passed by value: children inherit what this object adds, while its
    // siblings do not see it.
    void Ui(const GameObject& object, std::optional<UiRect> clip, CanvasDraw& canvas, Dip dip = {}) {
        if (!object.ActiveInHierarchy() || object.IsDestroying()) return;
        const auto* rect = object.GetComponent<RectTransform>();
        const auto* mask = object.GetComponent<RectMask2D>();
        std::array<glm::vec2, 4> corners{};
        if (rect) {
            const auto world = rect->WorldCorners();
            for (std::size_t i = 0; i < 4; ++i) corners[i] = glm::vec2(world[i]);
            if (const auto* control = object.GetComponent<Selectable>(); control && control->enabled) {
                // The centre comes from the corners before any dip, as Then expects; using dipped
                // corners would apply the parent's dip twice.
                if (const float k = control->PressScale(_now); k != 1.0f) dip = dip.Then(k, Bounds(corners).Center());
            }
            // Done before the mask is read, so a mask on or under a held control shrinks along
            // with it.
            for (glm::vec2& c : corners) c = dip(c);
        }
        // The mask clips this object's own graphics as well as its children, and nested masks
        // narrow one another.
        if (rect && mask && mask->enabled) clip = clip ? Intersect(*clip, Bounds(corners)) : Bounds(corners);
        if (rect) {
            for (const auto& c : object.Components()) {
                const auto* graphic = dynamic_cast<const Graphic*>(c.get());
                if (graphic && graphic->enabled) Widget(*graphic, *rect, corners, clip, canvas);
            }
        }
        // Particles follow the object's own graphics and precede its children, which therefore
        // draw over them. They need no RectTransform.
        for (const auto& c : object.Components())
            if (const auto* particles = dynamic_cast<const ParticleSystem*>(c.get()); particles && particles->enabled)
                UiParticles(*particles, clip, canvas, dip);
        const Transform& t = object.transform();
        for (int i = 0; i < t.ChildCount(); ++i) Ui(t.GetChild(i).gameObject(), clip, canvas, dip);
    }

private:
    // A point on the occluder's surface is not hidden behind it: only one this far (world units)
    // past where the line of sight enters.
    static constexpr float kMargin = 1e-3f;

    // Whether the line of sight from `eye` (outside the box lo..hi) to `point` enters the box
    // before it reaches the point, by at least `margin` of its length.
    static bool Hidden(glm::vec3 eye, glm::vec3 point, glm::vec3 lo, glm::vec3 hi, float margin) {
        // Clips the line against the box one axis at a time, with 0 at the eye and 1 at the point.
        // With the eye at 0, the point at 10 and a box from 4 to 6, that axis gives 0.4 to 0.6 and
        // the point is hidden. With the point at 3, entry comes at 1.33, past the end, so it is
        // not.
        const glm::vec3 d = point - eye;
        float enter = 0.0f, leave = 1.0f;
        for (int a = 0; a < 3; ++a) {
            // A line parallel to these two faces cannot be divided by d; it misses the box unless
            // the eye lies between them.
            if (std::abs(d[a]) < 1e-12f) {
                if (eye[a] < lo[a] || eye[a] > hi[a]) return false;
                continue;
            }
            float t0 = (lo[a] - eye[a]) / d[a], t1 = (hi[a] - eye[a]) / d[a];
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            if (enter > leave) return false;
        }
        // A point on the near face has `enter` at about 1 and stays visible, so a surface flush
        // with the occluder is not culled.
        return enter < 1.0f - margin;
    }

    // Finds or adds the batch for this pair, compared by pointer, so equal copies of a material
    // get separate batches. The reference holds until the next batch is added and must be used at
    // once.
    MeshBatch& Batch(const std::shared_ptr<const Mesh>& mesh, const std::shared_ptr<Material>& material) {
        auto& batches = _list.meshes;
        // The last match is tried first, which spares the search for runs of objects sharing a
        // mesh and material.
        if (_last < batches.size() && batches[_last].mesh == mesh && batches[_last].material == material) return batches[_last];
        for (std::size_t i = 0; i < batches.size(); ++i) {
            if (batches[i].mesh == mesh && batches[i].material == material) {
                _last = i;
                return batches[i];
            }
        }
        batches.push_back({mesh, material, {}});
        _last = batches.size() - 1;
        return batches.back();
    }

    void Particles(const ParticleSystem& system) {
        for (const ParticleSystem::Particle& p : system.Particles()) {
            const Age age = AgeOf(p, _now);
            const glm::vec4 colour = ColourOf(p, age);
            // Fully faded particles are left out.
            if (colour.a <= 0.0f) continue;
            _list.particles.push_back({PlaceOf(p, age, 1.0f), colour, SizeOf(p, age)});
        }
    }

    // The particles of a system on an interface, each a square in screen pixels: its motion and
    // size are in canvas units.
    void UiParticles(const ParticleSystem& system, const std::optional<UiRect>& clip, CanvasDraw& canvas, Dip dip) {
        const float scale = canvas.scaleFactor * dip.scale;
        const UiRect screen{0.0f, 0.0f, _list.screen.x, _list.screen.y};
        // Without a mask the screen itself is the limit, so particles outside it are dropped.
        const UiRect within = clip ? Intersect(*clip, screen) : screen;
        for (const ParticleSystem::Particle& p : system.Particles()) {
            const Age age = AgeOf(p, _now);
            const glm::vec4 colour = ColourOf(p, age);
            if (colour.a <= 0.0f) continue;
            // PlaceOf gets the canvas factor alone because dip() then scales the resulting pixel
            // position; passing `scale` would dip the motion twice.
            const glm::vec2 at = dip(glm::vec2(PlaceOf(p, age, canvas.scaleFactor)));
            const float half = SizeOf(p, age) * scale * 0.5f;
            UiDraw draw;
            draw.kind = UiDraw::Kind::Particle;
            draw.object = &system.gameObject();
            draw.corners = {at + glm::vec2(-half, -half), at + glm::vec2(-half, half), at + glm::vec2(half, half),
                            at + glm::vec2(half, -half)};
            if (!Overlaps(Bounds(draw.corners), within)) continue;
            draw.color = colour;
            draw.clip = clip;
            draw.sprite = system.sprite;
            draw.preserveAspect = true;
            // Back from pixels to canvas units, with a floor against a zero factor. Size 8 at
            // factor 2 and dip 0.5 is 8 pixels wide, which gives 4 here.
            draw.size = glm::vec2(2.0f * half / std::max(canvas.scaleFactor, 1e-6f));
            draw.scale = canvas.scaleFactor;
            canvas.widgets.push_back(std::move(draw));
        }
    }

    void Trail(const TrailRenderer& trail) {
        // A trail needs two points to span anything.
        if (trail.Points().size() < 2) return;
        TrailDraw draw;
        // The floor keeps a trail time of zero from dividing by zero; its older points then simply
        // read as fully aged.
        const float life = std::max(trail.time, 1e-6f);
        for (const TrailRenderer::Point& p : trail.Points()) {
            // The newest point wears the start width and colour, the one about to fade the end ones.
            const float age = std::clamp(static_cast<float>(TicksToSeconds(_now - p.addedAt)) / life, 0.0f, 1.0f);
            draw.points.push_back({p.position, trail.startWidth + (trail.endWidth - trail.startWidth) * age,
                                   trail.startColor + (trail.endColor - trail.startColor) * age});
        }
        _list.trails.push_back(std::move(draw));
    }

    void WorldText(const TextMesh& mesh) {
        if (mesh.text.empty() || mesh.color.a <= 0.0f) return;
        // Font size 10 is the neutral value: characterSize 0.5 at fontSize 20 gives 1.0. A font
        // size of zero or less counts as 10.
        const float size = mesh.characterSize * static_cast<float>(mesh.fontSize > 0 ? mesh.fontSize : 10) / 10.0f;
        _list.worldTexts.push_back({mesh.transform().LocalToWorldMatrix(), mesh.text, mesh.color, size, mesh.anchor});
    }

    void Widget(const Graphic& graphic, const RectTransform& rect, const std::array<glm::vec2, 4>& corners,
                const std::optional<UiRect>& clip, CanvasDraw& canvas) {
        UiDraw draw;
        draw.object = &graphic.gameObject();
        draw.corners = corners;
        draw.color = graphic.DrawnColor();
        draw.clip = clip;
        // Looks at a control on the graphic's own object; one on a parent does not tint it here.
        if (const auto* control = graphic.gameObject().GetComponent<Selectable>(); control && !control->IsInteractable()) {
            draw.disabled = true;
            draw.color *= RenderList::kDisabledTint;
        }
        // Tested after the tint, since the tint multiplies alpha too.
        if (draw.color.a <= 0.0f) return;
        const UiRect bounds = Bounds(corners);
        const UiRect screen{0.0f, 0.0f, _list.screen.x, _list.screen.y};
        if (!Overlaps(bounds, clip ? Intersect(*clip, screen) : screen)) return;
        draw.size = rect.Rect().Size();
        // The edge between corners 1 and 2 is the drawn width, with canvas scale, transform and
        // dip included. 300 pixels across for a 100-unit rectangle gives scale 3; a rectangle
        // without width falls back to the canvas factor.
        const float across = glm::length(corners[2] - corners[1]);
        draw.scale = draw.size.x > 0.0f ? across / draw.size.x : canvas.scaleFactor;
        if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
            draw.kind = UiDraw::Kind::Image;
            draw.sprite = image->sprite;
            // A filled image at full amount is drawn as a plain one, and at zero it is dropped
            // below.
            draw.filled = image->type == Image::Type::Filled && image->FillAmount() < 1.0f;
            draw.fillMethod = image->fillMethod;
            draw.fillOrigin = image->fillOrigin;
            draw.fillClockwise = image->fillClockwise;
            draw.fillAmount = image->FillAmount();
            draw.preserveAspect = image->preserveAspect;
            if (draw.filled && draw.fillAmount <= 0.0f) return;
        } else if (const auto* label = dynamic_cast<const Text*>(&graphic)) {
            if (label->text.empty()) return;
            draw.kind = UiDraw::Kind::Text;
            draw.text = label->text;
            draw.fontSize = label->fontSize;
            draw.alignment = label->alignment;
        } else {
            // Any other kind of graphic adds no widget.
            return;
        }
        canvas.widgets.push_back(std::move(draw));
    }

    RenderList& _list;
    Ticks _now;
    std::size_t _last = 0;
    // Plain pointers into the scene, so objects must not be destroyed between Scene3D and Cull.
    std::vector<const Occluder*> _occluders;
};

// Every root canvas, bottom first, with its widgets in draw order.
void GatherCanvases(const Scene& scene, Gatherer& gather, std::vector<CanvasDraw>& canvases) {
    for (Canvas* canvas : Canvas::RootCanvases(scene)) {
        CanvasDraw draw;
        draw.canvas = canvas;
        draw.sortingOrder = canvas->sortingOrder;
        draw.scaleFactor = canvas->ScaleFactor();
        // Each canvas starts without a clip or dip. Ui walks all its active children, so a canvas
        // nested below lands in this same entry.
        gather.Ui(canvas->gameObject(), std::nullopt, draw);
        canvases.push_back(std::move(draw));
    }
}

}  // namespace

void RenderList::Collect(const Scene& scene, glm::vec2 screenSize) {
    // Set before gathering, because widgets and interface particles are tested against it.
    screen = screenSize;
    meshes.clear();
    particles.clear();
    trails.clear();
    worldTexts.clear();
    canvases.clear();

    // Without a main camera just this flag is reset; the matrices, position and clear colour keep
    // their earlier values.
    hasCamera = false;
    if (const Camera* camera = Camera::Main(scene)) {
        hasCamera = true;
        view = camera->ViewMatrix();
        // A screen without height falls back to an aspect of 1 instead of dividing by zero.
        projection = camera->ProjectionMatrix(screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f);
        cameraPosition = camera->transform().Position();
        clearColor = camera->backgroundColor;
    }

    Gatherer gather(*this, scene.GetWorld().Clock().now);
    for (int i = 0; i < scene.RootCount(); ++i) {
        const GameObject& root = scene.GetRoot(i);
        // Canvases are gathered on their own below.
        if (root.GetComponent<Canvas>()) continue;
        gather.Scene3D(root);
    }
    // Waits for every root, since an occluder under the last one may hide a mesh under the first.
    gather.Cull();
    GatherCanvases(scene, gather, canvases);
}

void RenderList::CollectCanvases(const Scene& scene, glm::vec2 screenSize) {
    screen = screenSize;
    canvases.clear();
    Gatherer gather(*this, scene.GetWorld().Clock().now);
    GatherCanvases(scene, gather, canvases);
}

// After Collect this counts the instances that survived culling.
std::size_t RenderList::MeshInstanceCount() const {
    std::size_t n = 0;
    for (const MeshBatch& b : meshes) n += b.instances.size();
    return n;
}

// Matches by pointer, null material included. The result points into `meshes` and goes stale when
// that list changes.
const MeshBatch* RenderList::FindBatch(const Mesh* mesh, const Material* material) const {
    for (const MeshBatch& b : meshes)
        if (b.mesh.get() == mesh && b.material.get() == material) return &b;
    return nullptr;
}

// Returns the object's first entry in draw order, which may be a particle, since those carry their
// system's object. Null means nothing of it was gathered, for instance because it was inactive,
// transparent or clipped away.
const UiDraw* RenderList::FindWidget(const GameObject* object) const {
    for (const CanvasDraw& c : canvases)
        for (const UiDraw& w : c.widgets)
            if (w.object == object) return &w;
    return nullptr;
}

}  // namespace engine
