#include "game/app/SceneBuilder.h"

#include "game/app/ApplicationManager.h"
#include "game/app/AudioManager.h"
#include "game/app/ViewManager.h"
#include "game/puzzle/BuildingSide.h"
#include "game/puzzle/Cell.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/Roof.h"
#include "game/puzzle/Sponge.h"
#include "game/puzzle/TouchCatcher.h"

#include "engine/audio/AudioClip.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TextMesh.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

namespace Manager {

namespace {

// --- layout constants ---
constexpr glm::vec4 kUnpaintedColor{0.82f, 0.80f, 0.76f, 1.0f};
constexpr glm::vec4 kRoofColor{0.45f, 0.30f, 0.26f, 1.0f};
constexpr glm::vec4 kGemColor{0.2f, 0.85f, 0.95f, 1.0f};
constexpr glm::vec4 kPanelColor{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec4 kCurtainColor{0.12f, 0.12f, 0.16f, 1.0f};
constexpr float kCurtainParkedY = -4000.0f;
constexpr float kCameraHeight = 0.0f;

engine::MeshRenderer& Mesh(engine::GameObject& object, engine::PrimitiveType type, std::shared_ptr<engine::Material> material) {
    object.AddComponent<engine::MeshFilter>().mesh = engine::Primitives::Get(type);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.sharedMaterial = std::move(material);
    return renderer;
}

engine::GameObject& Child(engine::GameObject& parent, std::string name, glm::vec3 position = glm::vec3(0.0f),
                          glm::vec3 scale = glm::vec3(1.0f)) {
    engine::GameObject& child = parent.CreateChild(std::move(name));
    child.transform().SetLocalPosition(position);
    child.transform().SetLocalScale(scale);
    return child;
}

// The cell: a face that shows the paint, a holder for the obstacle model, and the gem.
std::shared_ptr<const engine::GameObject> MakeCellTemplate(const std::shared_ptr<engine::Material>& unpainted,
                                                           const std::shared_ptr<engine::Material>& gemMaterial) {
    std::shared_ptr<engine::GameObject> cellObject = engine::GameObject::CreateTemplate("Cell");
    engine::GameObject& face = Child(*cellObject, "Wall", {0.0f, 0.0f, 0.0f}, {0.96f, 0.96f, 1.0f});
    auto& faceRenderer = Mesh(face, engine::PrimitiveType::Quad, unpainted);
    engine::GameObject& holder = Child(*cellObject, "BlockParent");
    holder.SetActive(false);
    engine::GameObject& gem = Child(*cellObject, "Gem", {0.0f, 0.0f, -0.3f}, glm::vec3(0.4f));
    Mesh(gem, engine::PrimitiveType::Sphere, gemMaterial);
    gem.SetActive(false);
    auto& cell = cellObject->AddComponent<Cell>();
    cell.wall = engine::Ref<engine::MeshRenderer>(faceRenderer);
    cell.blockParent = engine::Ref<engine::GameObject>(holder);
    cell.gem = engine::Ref<engine::GameObject>(gem);
    return cellObject;
}

std::shared_ptr<const engine::GameObject> MakePiece(const char* name, engine::PrimitiveType type, glm::vec3 scale,
                                                    const std::shared_ptr<engine::Material>& material) {
    std::shared_ptr<engine::GameObject> piece = engine::GameObject::CreateTemplate(name);
    engine::GameObject& model = Child(*piece, "Model", {0.0f, scale.y * 0.5f, 0.0f}, scale);
    Mesh(model, type, material);
    return piece;
}

std::shared_ptr<const engine::GameObject> MakeCounterTemplate() {
    std::shared_ptr<engine::GameObject> counter = engine::GameObject::CreateTemplate("MovementsCounter");
    engine::GameObject& label = Child(*counter, "Text");
    auto& text = label.AddComponent<engine::TextMesh>();
    text.characterSize = 0.1f;
    text.fontSize = 60;
    text.color = {1.0f, 1.0f, 1.0f, 1.0f};
    return counter;
}

std::shared_ptr<const engine::GameObject> MakeGemEffectTemplate() {
    std::shared_ptr<engine::GameObject> effect = engine::GameObject::CreateTemplate("GemCollected");
    auto& particles = effect->AddComponent<engine::ParticleSystem>();
    particles.playOnAwake = false;
    particles.loop = false;
    particles.duration = 0.5f;
    particles.startLifetime = 1.0f;
    particles.rateOverTime = 0.0f;
    particles.bursts = {{0.0f, 20}};
    particles.startColor = kGemColor;
    return effect;
}

engine::RectTransform& Widget(engine::GameObject& parent, std::string name, glm::vec2 size, glm::vec2 position = {0, 0}) {
    engine::GameObject& o = parent.CreateChild(std::move(name));
    auto& rect = engine::RectTransform::Of(o);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

engine::RectTransform& FullScreen(engine::GameObject& parent, std::string name) {
    engine::RectTransform& rect = Widget(parent, std::move(name), {0, 0});
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    return rect;
}

engine::Image& Panel(engine::GameObject& parent, std::string name, glm::vec4 colour) {
    auto& image = FullScreen(parent, std::move(name)).gameObject().AddComponent<engine::Image>();
    image.color = colour;
    return image;
}

engine::Text& Label(engine::GameObject& parent, std::string name, std::string text, glm::vec2 size, glm::vec2 position) {
    auto& label = Widget(parent, std::move(name), size, position).gameObject().AddComponent<engine::Text>();
    label.text = std::move(text);
    label.raycastTarget = false;
    return label;
}

template <class T>
engine::Button& ButtonTo(engine::GameObject& parent, std::string name, std::string caption, glm::vec2 size,
                         glm::vec2 position, T& target, void (T::*method)()) {
    engine::RectTransform& rect = Widget(parent, std::move(name), size, position);
    rect.gameObject().AddComponent<engine::Image>();
    auto& button = rect.gameObject().AddComponent<engine::Button>();
    button.onClick.AddListener(target, method);
    Label(rect.gameObject(), "Text", std::move(caption), size, {0, 0});
    return button;
}

}  // namespace

void SceneBuilder::BuildAudio(engine::Scene& scene) {
    engine::GameObject& object = scene.CreateObject("AudioManager");
    auto& audio = object.AddComponent<AudioManager>();
    struct Slot {
        const char* name;
        AudioManager::Clip AudioManager::*clip;
    };
    static constexpr Slot kClips[] = {
        {"sideComplete", &AudioManager::sideComplete}, {"button", &AudioManager::button},
        {"wofArrow", &AudioManager::wofArrow},         {"wofAppear", &AudioManager::wofAppear},
        {"wofSelected", &AudioManager::wofSelected},   {"win", &AudioManager::win},
        {"transition", &AudioManager::transition},     {"gemCollected", &AudioManager::gemCollected},
        {"spongeMove", &AudioManager::spongeMove},     {"levelStart", &AudioManager::levelStart},
    };
    for (const Slot& slot : kClips) {
        const std::string path = std::string(kSoundFolder) + slot.name;
        if (engine::Resources::Exists<engine::AudioClip>(path))
            audio.*slot.clip = engine::Resources::Load<engine::AudioClip>(path);
        else
            engine::Log::Warning("SceneBuilder: no sound at '{}'; that effect stays silent", path);
    }
}

void SceneBuilder::BuildApplication(engine::Scene& scene) {
    scene.CreateObject("ApplicationManager").AddComponent<ApplicationManager>();
}

void SceneBuilder::BuildInterface(engine::Scene& scene) {
    engine::GameObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    canvasObject.AddComponent<engine::CanvasScaler>();

    // The input surface lies under every other widget, so panels and buttons take their own
    // presses and only the open view reaches the swipe catcher.
    engine::Image& surface = Panel(canvasObject, "TouchSurface", {0.0f, 0.0f, 0.0f, 0.0f});
    surface.gameObject().AddComponent<TouchCatcher>();

    engine::GameObject& viewObject = scene.CreateObject("ViewManager");
    auto& view = viewObject.AddComponent<ViewManager>();

    engine::GameObject& main = FullScreen(canvasObject, "Main").gameObject();
    engine::RectTransform& play = Widget(main, "PlayButton", {420, 160}, {0, -600});
    play.gameObject().AddComponent<engine::Image>();
    play.gameObject().AddComponent<engine::Button>();
    view.playBtn = engine::Ref<engine::GameObject>(play.gameObject());
    engine::Text& comingSoon = Label(main, "ComingSoon", "Coming soon", {600, 160}, {0, -600});
    comingSoon.gameObject().SetActive(false);
    view.comingSoon = engine::Ref<engine::GameObject>(comingSoon.gameObject());
    view.levelText = engine::Ref<engine::Text>(Label(canvasObject, "LevelText", "Level 1", {600, 100}, {0, 850}));
    engine::Text& tutorial = Label(canvasObject, "Tutorial", "Swipe to paint", {800, 120}, {0, -750});
    tutorial.gameObject().SetActive(false);
    view.tutorial = engine::Ref<engine::GameObject>(tutorial.gameObject());

    engine::RectTransform& badge = Widget(canvasObject, "BuildingType", {360, 120}, {0, 700});
    auto& badgeImage = badge.gameObject().AddComponent<engine::Image>();
    badgeImage.raycastTarget = false;
    view.buildingTypeImage = engine::Ref<engine::Image>(badgeImage);
    view.buildingTypeText = engine::Ref<engine::Text>(Label(badge.gameObject(), "Text", "", {360, 120}, {0, 0}));
    badge.gameObject().SetActive(false);
    view.rareBuildingSprite = engine::Resources::Load<engine::Sprite>(kRareBadgePicture);
    view.epicBuildingSprite = engine::Resources::Load<engine::Sprite>(kEpicBadgePicture);

    GameManager* manager = GameManager::instance;
    engine::GameObject& skipHolder = FullScreen(canvasObject, "SkipSideHolder").gameObject();
    if (manager) {
        engine::Button& skip = ButtonTo(skipHolder, "SkipSide", "Skip wall", {300, 140}, {380, -820}, *manager,
                                        &GameManager::PaintCurrentWallByShowingAd);
        skip.gameObject().SetActive(false);
        view.skipSideButton = engine::Ref<engine::Button>(skip);
    }

    engine::Image& extra = Panel(canvasObject, "ExtraMovements", kPanelColor);
    engine::RectTransform& fillRect = Widget(extra.gameObject(), "Fill", {300, 300}, {0, 200});
    auto& fill = fillRect.gameObject().AddComponent<engine::Image>();
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Radial360;
    fill.SetFillAmount(0.0f);
    view.extraMovementsPanel = engine::Ref<engine::GameObject>(extra.gameObject());
    view.extraMovementsFillImage = engine::Ref<engine::Image>(fill);

    engine::Image& lose = Panel(canvasObject, "YouLose", kPanelColor);
    view.youLosePanel = engine::Ref<engine::GameObject>(lose.gameObject());
    Label(lose.gameObject(), "Title", "You lose", {800, 160}, {0, 400});
    if (manager) {
        ButtonTo(extra.gameObject(), "Video", "+5 moves", {420, 160}, {0, -200}, *manager, &GameManager::ShowExtraMovementsAd);
        ButtonTo(lose.gameObject(), "Retry", "Retry", {420, 160}, {0, -100}, *manager, &GameManager::ReloadCurrentLevel);
        ButtonTo(lose.gameObject(), "Leave", "Leave", {420, 160}, {0, -300}, *manager,
                 &GameManager::ExitToChallenginLevelsMenu);
    } else {
        engine::Log::Error("SceneBuilder: the interface is built before the play controller; its buttons stay unbound");
    }
    extra.gameObject().SetActive(false);
    lose.gameObject().SetActive(false);

    engine::Image& waiting = Panel(canvasObject, "RewardedVideoLoading", kPanelColor);
    Label(waiting.gameObject(), "Title", "Loading video...", {800, 160}, {0, 200});
    engine::RectTransform& cancelRect = Widget(waiting.gameObject(), "Cancel", {300, 140}, {0, -300});
    cancelRect.gameObject().AddComponent<engine::Image>();
    auto& cancel = cancelRect.gameObject().AddComponent<engine::Button>();
    cancel.interactable = false;
    view.rewardedVideoRequestCancellationButton = engine::Ref<engine::Button>(cancel);
    engine::Text& noAd = Label(waiting.gameObject(), "NoAd", "No video available", {800, 120}, {0, 0});
    noAd.gameObject().SetActive(false);
    view.thereIsNoAdText = engine::Ref<engine::GameObject>(noAd.gameObject());
    view.rewardedVideoLoadingPanel = engine::Ref<engine::GameObject>(waiting.gameObject());
    waiting.gameObject().SetActive(false);

    engine::Image& curtain = Panel(canvasObject, "Transition", kCurtainColor);
    curtain.transform().SetLocalPosition({0.0f, kCurtainParkedY, 0.0f});
    curtain.gameObject().SetActive(false);
    view.transition = engine::Ref<engine::GameObject>(curtain.gameObject());
}

void SceneBuilder::BuildPuzzle(engine::Scene& scene) {
    auto painted = std::make_shared<engine::Material>("CellPainted");
    auto unpainted = std::make_shared<engine::Material>("CellUnpainted", kUnpaintedColor);
    auto spongePaint = std::make_shared<engine::Material>("SpongePaint");
    auto roofMaterial = std::make_shared<engine::Material>("Roof", kRoofColor);
    auto gemMaterial = std::make_shared<engine::Material>("Gem", kGemColor);

    engine::GameObject& managerObject = scene.CreateObject("GameManager");
    auto& manager = managerObject.AddComponent<GameManager>();
    manager.coloredMaterial = painted;
    manager.unPaintedMaterial = unpainted;
    manager.basicSpongeMaterial = spongePaint;

    engine::GameObject& rig = scene.CreateObject("CameraRig");
    rig.transform().SetLocalPosition({0.0f, kCameraHeight, -33.0f});
    // A narrow lens: the building fills the portrait view from the rig's preview distance.
    rig.CreateChild("Camera").AddComponent<engine::Camera>().fieldOfView = 35.0f;
    manager.cameraTransform = engine::Ref<engine::GameObject>(rig);

    engine::GameObject& building = scene.CreateObject("Building");
    manager.building = engine::Ref<engine::GameObject>(building);
    std::shared_ptr<const engine::GameObject> cellTemplate = MakeCellTemplate(unpainted, gemMaterial);
    for (int k = 0; k < 4; ++k) {
        engine::GameObject& sideObject = building.CreateChild("Side" + std::to_string(k));
        auto& side = sideObject.AddComponent<BuildingSide>();
        side.cellContainer = engine::Ref<engine::GameObject>(sideObject.CreateChild("Cells"));
        side.cellPrefab = cellTemplate;
        manager.sides[static_cast<std::size_t>(k)] = engine::Ref<BuildingSide>(side);
    }
    engine::GameObject& roofObject = building.CreateChild("Roof");
    auto& roof = roofObject.AddComponent<Building::Roof>();
    roof.corner = MakePiece("RoofCorner", engine::PrimitiveType::Box, {1.0f, 0.5f, 1.0f}, roofMaterial);
    roof.edge = MakePiece("RoofEdge", engine::PrimitiveType::Wedge, {1.0f, 0.5f, 1.0f}, roofMaterial);
    roof.middle = MakePiece("RoofMiddle", engine::PrimitiveType::Box, {1.0f, 0.5f, 1.0f}, roofMaterial);
    manager.roof = engine::Ref<Building::Roof>(roof);

    engine::GameObject& spongeRoot = scene.CreateObject("Sponge");
    auto& sponge = spongeRoot.AddComponent<Sponge>();
    engine::GameObject& piece = spongeRoot.CreateChild("Piece");
    sponge.sponge = engine::Ref<engine::GameObject>(piece);
    sponge.spongeParent = engine::Ref<engine::GameObject>(piece.CreateChild("Skin"));
    engine::GameObject& paint = Child(piece, "Paint", {0.0f, 0.0f, 0.15f}, {0.9f, 0.9f, 1.0f});
    Mesh(paint, engine::PrimitiveType::Quad, spongePaint);
    engine::GameObject& trail = piece.CreateChild("Trail");
    auto& trailRenderer = trail.AddComponent<engine::TrailRenderer>();
    trailRenderer.time = 0.3f;
    trailRenderer.startWidth = 0.6f;
    engine::GameObject& steps = piece.CreateChild("Particle");
    auto& stepParticles = steps.AddComponent<engine::ParticleSystem>();
    stepParticles.playOnAwake = false;
    stepParticles.loop = false;
    stepParticles.rateOverTime = 0.0f;
    stepParticles.startLifetime = 0.4f;
    sponge.particle = engine::Ref<engine::ParticleSystem>(stepParticles);
    engine::GameObject& drip = piece.CreateChild("Drip");
    auto& dripParticles = drip.AddComponent<engine::ParticleSystem>();
    dripParticles.rateOverTime = 3.0f;
    dripParticles.startLifetime = 1.5f;
    manager.dripple = engine::Ref<engine::ParticleSystem>(dripParticles);
    manager.sponge = engine::Ref<Sponge>(sponge);
    piece.SetActive(false);

    manager.movementsCounterPrefab = MakeCounterTemplate();
    manager.gainGemParticlePrefab = MakeGemEffectTemplate();
}

void SceneBuilder::BuildScene(engine::Scene& scene) {
    BuildAudio(scene);
    BuildPuzzle(scene);
    BuildInterface(scene);
}

void SceneBuilder::Build(engine::Scene& scene) {
    BuildScene(scene);
    BuildApplication(scene);
}

}  // namespace Manager
