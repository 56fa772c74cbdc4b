#pragma once
// What one frame draws, gathered from the scene for a backend to draw and a test to read:
//
//   1. the camera (view, projection, clear colour);
//   2. meshes, one batch per mesh and material with the world matrix of every object that shows
//      it (a wall of cells painted alike is one batch), in the order each pair first appears;
//   3. particles (live ones, with their colour faded over their life), trails (their points with
//      the width and colour at each) and 3D text, in scene order;
//   4. every root canvas, bottom first, with its widgets in draw order (depth first: a parent
//      before its children, siblings in order). Widgets are images, texts and the particles of
//      the interface's particle systems (one square each, wearing the system's picture, after the
//      widgets of its object); their corners are screen pixels (origin bottom left), their colour
//      includes the canvas groups' alpha, a control that cannot be used is tinted grey and half
//      transparent, a control held by a finger is drawn dipped with all it holds (its press
//      scale, about its centre), and a rect mask above a widget clips it. Widgets that cannot show
//      (fully transparent, or wholly outside their clip or the screen) are left out.
//
// Only enabled components on active objects take part. A mesh instance wholly hidden behind an
// occluder (see Occluder.h) is left out of its batch, and a batch left empty is dropped.

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/TextAnchor.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Scene;

struct MeshBatch {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material;  ///< null: plain white
    std::vector<glm::mat4> instances;          ///< world matrices
};

struct ParticleDraw {
    glm::vec3 position{0.0f};
    glm::vec4 color{1.0f};
    float size = 0.0f;  ///< world units across
};

struct TrailDraw {
    struct Point {
        glm::vec3 position{0.0f};
        float width = 0.0f;
        glm::vec4 color{1.0f};
    };
    std::vector<Point> points;  ///< oldest first
};

struct WorldTextDraw {
    glm::mat4 world{1.0f};
    std::string text;
    glm::vec4 color{1.0f};
    float size = 1.0f;  ///< world units per line of text
    TextAnchor anchor = TextAnchor::MiddleCenter;
};

struct UiDraw {
    enum class Kind { Image, Text, Particle };
    Kind kind = Kind::Image;
    const GameObject* object = nullptr;  ///< valid for the frame the list was gathered in
    /// Lower left, upper left, upper right, lower right, in screen pixels.
    std::array<glm::vec2, 4> corners{};
    glm::vec4 color{1.0f};
    /// Images and particles: the picture (null: a plain rectangle in `color`); images: its fill.
    std::shared_ptr<const Sprite> sprite;
    bool filled = false;
    Image::FillMethod fillMethod = Image::FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    bool preserveAspect = false;
    /// Texts: the label, its size in canvas units, its alignment; `scale` is canvas units to pixels.
    std::string text;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float scale = 1.0f;
    /// A control on this object cannot be used now.
    bool disabled = false;
    /// Screen rectangle that clips the widget (none: the screen).
    std::optional<UiRect> clip;

    /// Width and height of the widget's rectangle in canvas units.
    glm::vec2 size{0.0f};
};

struct CanvasDraw {
    const Canvas* canvas = nullptr;
    int sortingOrder = 0;
    float scaleFactor = 1.0f;
    std::vector<UiDraw> widgets;
};

class RenderList {
public:
    /// The tint of a control that cannot be used.
    static constexpr glm::vec4 kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    /// Particles are drawn this many world units across.
    static constexpr float kParticleSize = 0.18f;

    bool hasCamera = false;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec2 screen{0.0f};

    std::vector<MeshBatch> meshes;
    std::vector<ParticleDraw> particles;
    std::vector<TrailDraw> trails;
    std::vector<WorldTextDraw> worldTexts;
    std::vector<CanvasDraw> canvases;

    /// Gathers what `scene` shows on a screen of `screen` pixels, replacing what the list held
    /// (its storage is reused from frame to frame).
    void Collect(const Scene& scene, glm::vec2 screen);
    /// Gathers the canvases alone (what a finger sees of the interface), leaving the rest as it was.
    void CollectCanvases(const Scene& scene, glm::vec2 screen);
    /// Every mesh instance in every batch.
    std::size_t MeshInstanceCount() const;
    /// The batch of a mesh and material, or null.
    const MeshBatch* FindBatch(const Mesh* mesh, const Material* material) const;
    /// The widget drawn for `object` in any canvas, or null.
    const UiDraw* FindWidget(const GameObject* object) const;
};

}  // namespace engine
