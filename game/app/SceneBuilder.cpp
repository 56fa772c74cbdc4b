#include "game/app/SceneBuilder.h"

#include "game/app/ApplicationManager.h"
#include "game/base/AudioManager.h"
#include "game/app/SaveNotice.h"
#include "game/app/ViewManager.h"
#include "game/app/WinPanel.h"
#include "game/base/BackKeyPanel.h"
#include "game/meta/ChallengingLevelsMenu.h"
#include "game/meta/Map.h"
#include "game/meta/OfflineGift.h"
#include "game/meta/RateUs.h"
#include "game/meta/RewardHandler.h"
#include "game/meta/SpongeMenu.h"
#include "game/meta/SpongeReveal.h"
#include "game/meta/WOFHandler.h"
#include "game/puzzle/BuildingSide.h"
#include "game/puzzle/CameraFraming.h"
#include "game/puzzle/Celebration.h"
#include "game/puzzle/Cell.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/HintController.h"
#include "game/puzzle/Plinth.h"
#include "game/puzzle/Roof.h"
#include "game/puzzle/Sponge.h"
#include "game/puzzle/TouchCatcher.h"
#include "game/services/LocalNotification.h"
#include "game/services/UiVextVideo.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TextMesh.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Occluder.h"
#include "engine/render/Primitives.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WidgetFinder.h"

#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>

namespace Manager {

namespace {

// --- layout constants ---
constexpr glm::vec4 kUnpaintedColor{0.93f, 0.90f, 0.85f, 1.0f};
constexpr glm::vec4 kRoofColor{0.45f, 0.30f, 0.26f, 1.0f};
constexpr glm::vec4 kGemColor{0.2f, 0.85f, 0.95f, 1.0f};
constexpr float kCameraHeight = 0.0f;
// The sky's top, where the clear colour can show above the skyline.
constexpr glm::vec4 kSkyColor{0.37f, 0.65f, 0.90f, 1.0f};
// The lawn reaches this far before the building and twice as far beyond it (its picture fades
// to the horizon's haze there); the sky, with its skyline, stands on it at `kSkyDistance` behind
// the building, near enough that it shows above the roof when the camera looks down at a wall.
constexpr float kGroundReach = 60.0f;
constexpr float kSkyDistance = 40.0f;
constexpr glm::vec2 kSkySize{72.0f, 24.0f};
// Pictures of the scene are shown as drawn: the light a surface facing up (the lawn) or facing the
// camera (the sky) gets is divided out of its colour.
constexpr float kFacingUpLight = 0.875f;
constexpr float kFacingCameraLight = 0.918f;

// Gives an object what it needs to be drawn. The material is shared, not copied, so objects built
// with the same pointer change together when that material changes.
engine::MeshRenderer& Mesh(engine::GameObject& object, engine::PrimitiveType type, std::shared_ptr<engine::Material> material) {
    object.AddComponent<engine::MeshFilter>().mesh = engine::Primitives::Get(type);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.sharedMaterial = std::move(material);
    return renderer;
}

// The position and scale are local to the parent, which may be a template as well as an object in
// the scene.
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
    // The whole cell: the tile picture draws its own joint.
    engine::GameObject& face = Child(*cellObject, "Wall", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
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

// Makes one roof part as a template with its mesh on a child, so the offset and scale stay off the
// root that gets placed. For a height of 0.5 the child's centre is at 0.25 - 0.5 = -0.25 and its
// underside at -0.5; other heights keep the same underside.
std::shared_ptr<const engine::GameObject> MakePiece(const char* name, engine::PrimitiveType type, glm::vec3 scale,
                                                    const std::shared_ptr<engine::Material>& material) {
    std::shared_ptr<engine::GameObject> piece = engine::GameObject::CreateTemplate(name);
    // The roof stands at the height of the row above the top one, and cells are centred on their
    // rows: the pieces hang half a cell below their origin so that the underside meets the top
    // row's upper edge.
    engine::GameObject& model = Child(*piece, "Model", {0.0f, scale.y * 0.5f - 0.5f, 0.0f}, scale);
    Mesh(model, type, material);
    return piece;
}

std::shared_ptr<const engine::Texture> Picture(std::string_view path) {
    auto sprite = engine::Resources::Load<engine::Sprite>(path);
    if (!sprite || !sprite->texture) engine::Log::Error("SceneBuilder: no picture at '{}'; that surface shows its colour", path);
    return sprite ? sprite->texture : nullptr;
}

std::shared_ptr<engine::Material> PictureMaterial(const char* name, std::string_view path, float light) {
    auto material = std::make_shared<engine::Material>(name, glm::vec4(glm::vec3(1.0f / light), 1.0f));
    material->SetMainTexture(Picture(path));
    return material;
}

// What the building stands in: a lawn to the horizon, the sky with a skyline standing on the
// lawn's far edge, and a paved plinth with the building's soft shadow, fitted to each footprint.
void BuildScenery(engine::Scene& scene, engine::GameObject& building) {
    engine::GameObject& scenery = scene.CreateObject("Scenery");
    // Half a cell under row 0, where the walls end. Its middle lies beyond the building, so that
    // it is drawn after everything on it (the renderer draws nearest first) and a sponge that
    // slides never changes places with it in that order.
    engine::GameObject& ground = Child(scenery, "Ground", {0.0f, -0.5f, kGroundReach / 3.0f},
                                       {kGroundReach * 2.0f, kGroundReach * 2.0f, 1.0f});
    ground.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    Mesh(ground, engine::PrimitiveType::Quad, PictureMaterial("Ground", SceneBuilder::kGroundPicture, kFacingUpLight));
    engine::GameObject& sky = Child(scenery, "Sky", {0.0f, -0.5f + kSkySize.y * 0.5f, kSkyDistance}, {kSkySize.x, kSkySize.y, 1.0f});
    Mesh(sky, engine::PrimitiveType::Quad, PictureMaterial("Sky", SceneBuilder::kSkyPicture, kFacingCameraLight));
    // A little above the lawn: never in its plane.
    engine::GameObject& plinth = Child(building, "Plinth", {0.0f, -0.48f, 0.0f});
    plinth.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    Mesh(plinth, engine::PrimitiveType::Quad, PictureMaterial("Plinth", SceneBuilder::kPlinthPicture, kFacingUpLight));
    plinth.AddComponent<Building::Plinth>();

    // A wall done and a building won.
    auto& celebration = scenery.AddComponent<Building::Celebration>();
    auto& shine = Child(scenery, "Shine").AddComponent<engine::ParticleSystem>();
    shine.playOnAwake = false;
    shine.loop = false;
    shine.rateOverTime = 0.0f;
    shine.direction = {1.0f, 0.0f, 0.0f};
    shine.spread = 0.0f;
    shine.startSize = 0.5f;
    shine.startColor = {1.0f, 1.0f, 0.95f, 0.9f};
    celebration.shine = engine::Ref<engine::ParticleSystem>(shine);
    auto& confetti = Child(scenery, "Confetti").AddComponent<engine::ParticleSystem>();
    confetti.playOnAwake = false;
    confetti.loop = false;
    confetti.rateOverTime = 0.0f;
    confetti.startLifetime = 2.4f;
    confetti.startSpeed = 9.0f;
    confetti.spread = 0.6f;
    confetti.gravity = {0.0f, -9.0f, 0.0f};
    confetti.startSize = 0.32f;
    confetti.palette = {{0.91f, 0.41f, 0.35f, 1.0f}, {1.0f, 0.84f, 0.42f, 1.0f}, {0.31f, 0.56f, 0.84f, 1.0f},
                        {0.50f, 0.85f, 0.66f, 1.0f}, {0.66f, 0.58f, 0.93f, 1.0f}, {0.97f, 0.61f, 0.75f, 1.0f}};
    celebration.confetti = engine::Ref<engine::ParticleSystem>(confetti);
}

// The label carries no text here; only its size and colour are fixed by the template.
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
    // Copies stay still until they are told to play. With no steady rate, the single burst
    // releases all 20 particles at time 0, and since each lives 1 second they outlast the 0.5
    // second duration.
    particles.playOnAwake = false;
    particles.loop = false;
    particles.duration = 0.5f;
    particles.startLifetime = 1.0f;
    particles.rateOverTime = 0.0f;
    particles.bursts = {{0.0f, 20}};
    particles.startColor = kGemColor;
    return effect;
}

}  // namespace

void SceneBuilder::BuildAudio(engine::Scene& scene) {
    engine::GameObject& object = scene.CreateObject("AudioManager");
    auto& audio = object.AddComponent<AudioManager>();
    // Pairs a file name with the AudioManager field it fills, so a new sound needs one table row
    // besides its field.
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
    // Every control of the interface clicks, whichever document it comes from and whenever it
    // was made: the world's event system hears each press.
    engine::EventSystem& events = engine::EventSystem::Install(scene.GetWorld());
    // The listener holds a reference that can turn null, not the manager itself, so a press after
    // the manager is destroyed does nothing. It reads the button clip at the moment of the press,
    // which is why it can be added before the clips are loaded below.
    events.onControlPressed.AddListener([self = engine::Ref<AudioManager>(audio)](engine::Selectable&) {
        if (AudioManager* a = self.Get()) a->PlayNewSfx(a->button, 1.0f, 1.0f);
    });
    for (const Slot& slot : kClips) {
        const std::string path = std::string(kSoundFolder) + slot.name;
        // Checked before loading so that a missing sound gives one warning here and leaves its
        // field as it was, without stopping the build.
        if (engine::Resources::Exists<engine::AudioClip>(path))
            audio.*slot.clip = engine::Resources::Load<engine::AudioClip>(path);
        else
            engine::Log::Warning("SceneBuilder: no sound at '{}'; that effect stays silent", path);
    }
}

void SceneBuilder::BuildApplication(engine::Scene& scene, const ApplicationManager::Settings& settings) {
    engine::GameObject& object = scene.CreateObject("ApplicationManager");
    object.SetActive(false);
    object.AddComponent<ApplicationManager>().settings = settings;
    object.SetActive(true);
}

namespace {

// A copy of the document at `path` under `parent` (the scene's root when null), named as the
// document's root; an empty object of that name when the document does not load (the loader has
// said why), so that binding goes on and names each missing widget.
engine::GameObject& Document(engine::Scene& scene, std::string_view path, engine::Transform* parent) {
    if (auto prefab = engine::Resources::Load<engine::GameObject>(path)) return scene.Instantiate(*prefab, parent);
    // The fallback name is the part after the last slash: "UI/SaveNotice" gives "SaveNotice", and
    // a path without a slash is used whole.
    const std::size_t slash = path.rfind('/');
    return scene.CreateObject(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)), parent);
}

// Calls `method` on the screen manager when the button at `path` is pressed.
void OnClick(const engine::WidgetFinder& find, std::string_view path, ViewManager& view, void (ViewManager::*method)()) {
    find.OnClick(path, view, method);
}

void BindMain(const engine::WidgetFinder& find, ViewManager& view) {
    view.Bind(find);
    // The controller may be created after the interface: reached when pressed.
    find.OnClick("Play", [] {
        if (ApplicationManager* app = ApplicationManager::instance) app->StartLevelRequest();
    });
    OnClick(find, "Shop", view, &ViewManager::ShowSpongeMenu);
    OnClick(find, "Settings", view, &ViewManager::ShowSetting);
    find.OnClick("Map", [] { Map::Show(); });
    OnClick(find, "Challenging", view, &ViewManager::ShowChallengingLevelsMenu);
}

void BindHud(const engine::WidgetFinder& find, ViewManager& view, GameManager* manager) {
    view.Bind(find);
    // The camera keeps the wall in play within the HUD's free area.
    if (engine::GameObject* rig = manager ? manager->cameraTransform.Get() : nullptr)
        if (auto* framing = rig->GetComponentInChildren<CameraFraming>()) framing->playArea = find.Ref<engine::RectTransform>("PlayArea");
    if (manager) find.OnClick("SkipSide", *manager, &GameManager::PaintCurrentWallByShowingAd);
    auto& hint = find.Root().AddComponent<HintController>();
    hint.button = find.Ref<engine::Button>("Hint");
    hint.message = find.Ref<engine::Text>("HintMessage");
    find.OnClick("Hint", hint, &HintController::ShowHintAd);
}

void BindWin(const engine::WidgetFinder& find, ViewManager& view, RewardHandler& flow, GameManager* manager) {
    // The won building is shown on the stage, clear of the card, and its gems fly from there.
    flow.completeLevelGem = find.Ref<engine::RectTransform>("Stage");
    if (engine::GameObject* rig = manager ? manager->cameraTransform.Get() : nullptr)
        if (auto* framing = rig->GetComponentInChildren<CameraFraming>()) framing->winArea = flow.completeLevelGem;
    view.Bind(find);
    auto& panel = find.Root().AddComponent<WinPanel>();
    panel.adClaimLabel = view.multiplierText;
    // Declining claims the plain reward: going on never needs a video.
    for (const char* path : {"Reward/Claim", "Reward/LoadingClaim", "Reward/NoThanks"})
        find.OnClick(path, [] {
            if (RewardHandler* rewards = RewardHandler::Instance) rewards->ClaimWinReward(false);
        });
    find.OnClick("Reward/ClaimAd", [] {
        if (RewardHandler* rewards = RewardHandler::Instance) rewards->ShowMultiplyWinAd();
    });
    if (engine::GameObject* holder = find.Object("WheelHolder")) view.wof = engine::Ref<WOFHandler>(WOFHandler::Create(holder->transform()));
}

void BindOffer(const engine::WidgetFinder& find, ViewManager& view, GameManager* manager) {
    view.Bind(find);
    if (manager) find.OnClick("Video", *manager, &GameManager::ShowExtraMovementsAd);
}

void BindLose(const engine::WidgetFinder& find, ViewManager& view, GameManager* manager) {
    view.Bind(find);
    if (!manager) return;
    find.OnClick("Retry", *manager, &GameManager::ReloadCurrentLevel);
    find.OnClick("Leave", *manager, &GameManager::ExitToChallenginLevelsMenu);
}

void BindSettings(const engine::WidgetFinder& find, ViewManager& view) {
    view.Bind(find);
    if (engine::Toggle* sound = find.Get<engine::Toggle>("Window/Sound"))
        sound->onValueChanged.AddListener([](bool) {
            if (AudioManager* audio = AudioManager::Instance) audio->Mute();
        });
    OnClick(find, "Window/Quit", view, &ViewManager::ShowEscapeWarning);
    // A browser tab is closed by the browser: there the settings offer no Quit.
    if (!engine::Application::CanQuit())
        if (engine::GameObject* quit = find.Object("Window/Quit")) quit->SetActive(false);
    OnClick(find, "Window/Close", view, &ViewManager::HideSetting);
    // The settings stay open under a quit warning cancelled from them: the back key closes them.
    BackKeyPanel::Register(find.Root(), [](engine::GameObject&) {
        if (ViewManager* shown = ViewManager::Instance) shown->HideSetting();
    });
}

void BindEscapeWarning(const engine::WidgetFinder& find, ViewManager& view) {
    view.Bind(find);
    find.OnClick("Window/Confirm", [] {
        if (ApplicationManager* app = ApplicationManager::instance) app->Exit();
    });
    OnClick(find, "Window/Cancel", view, &ViewManager::HideEscapeWarning);
}

void BindWaiting(const engine::WidgetFinder& find, ViewManager& view) {
    view.Bind(find);
    find.OnClick("Window/Cancel", [] {
        if (RewardHandler* rewards = RewardHandler::Instance) rewards->CancelRewardedVideoRequest();
    });
}

}  // namespace

void SceneBuilder::BuildInterface(engine::Scene& scene) {
    engine::GameObject& canvas = Document(scene, kCanvasDocument, nullptr);
    {
        const engine::WidgetFinder find(canvas, std::string(kCanvasDocument));
        // The input surface lies under every other widget, so panels and buttons take their own
        // presses and only the open view reaches the swipe catcher.
        if (engine::GameObject* surface = find.Object("TouchSurface")) surface->AddComponent<TouchCatcher>();
    }
    engine::Transform& root = canvas.transform();
    auto& view = scene.CreateObject("ViewManager").AddComponent<ViewManager>();
    auto& rewards = scene.CreateObject("RewardHandler").AddComponent<RewardHandler>();
    GameManager* manager = GameManager::instance;
    if (!manager) engine::Log::Error("SceneBuilder: the interface is built before the play controller; its controls stay unbound");
    auto document = [&](std::string_view path) {
        return engine::WidgetFinder(Document(scene, path, &root), std::string(path));
    };

    // Sibling order is drawing order: later documents lie over earlier ones.
    const engine::WidgetFinder main = document(kMainViewDocument);
    BindMain(main, view);
    SaveNotice::Create(main.Root().transform());
    BindHud(document(kHudDocument), view, manager);
    BindWin(document(kWinPanelDocument), view, rewards, manager);
    BindOffer(document(kExtraMovementsDocument), view, manager);
    BindLose(document(kYouLoseDocument), view, manager);
    // The map and the challenging menu build themselves when they start: their holders stay
    // active, their panels start hidden.
    view.challenginLevelsMenu = ChallengingLevelsMenu::Create(root).panel;
    Map::Create(root);
    SpongeMenu& shop = SpongeMenu::Create(root);
    view.spongeMenu = engine::Ref<SpongeMenu>(shop);
    OfflineGift& gift = OfflineGift::Create(root);
    BindSettings(document(kSettingsDocument), view);
    BindEscapeWarning(document(kEscapeWarningDocument), view);
    RateUs::Create(root);
    // A sponge just bought or won is shown over the shop and the wheel.
    shop.reveal = engine::Ref<SpongeReveal>(SpongeReveal::Create(root));
    view.Bind(document(kBurstsDocument));
    BindWaiting(document(kRewardedVideoLoadingDocument), view);
    view.Bind(document(kSplashDocument));
    view.Bind(document(kTransitionDocument));

    view.rareBuildingSprite = engine::Resources::Load<engine::Sprite>(kRareBadgePicture);
    view.epicBuildingSprite = engine::Resources::Load<engine::Sprite>(kEpicBadgePicture);

    // Where the reward flow's gem bursts start: the display being claimed.
    rewards.offlineGiftGem = engine::WidgetFinder(gift.gameObject(), std::string(OfflineGift::kDocument)).Ref<engine::RectTransform>("Amount");
    rewards.spongeMenuAdButton =
        engine::WidgetFinder(shop.gameObject(), std::string(SpongeMenu::kDocument)).Ref<engine::RectTransform>("WatchAdPopup/Watch");

    // The cross-promotion panel lies on the main screen.
    if (engine::RectTransform* mainRoot = view.mainViewObject.Get()) UiVextVideo::Create(mainRoot->gameObject().transform());
}

void SceneBuilder::BuildPuzzle(engine::Scene& scene) {
    auto painted = std::make_shared<engine::Material>("CellPainted");
    auto unpainted = std::make_shared<engine::Material>("CellUnpainted", kUnpaintedColor);
    // Both looks are the same tile, tinted.
    const auto tile = Picture(kTilePicture);
    painted->SetMainTexture(tile);
    unpainted->SetMainTexture(tile);
    auto spongePaint = std::make_shared<engine::Material>("SpongePaint");
    auto roofMaterial = std::make_shared<engine::Material>("Roof", kRoofColor);
    auto gemMaterial = std::make_shared<engine::Material>("Gem", kGemColor);

    engine::GameObject& managerObject = scene.CreateObject("GameManager");
    auto& manager = managerObject.AddComponent<GameManager>();
    manager.coloredMaterial = painted;
    auto& wet = managerObject.AddComponent<WetPaint>();
    wet.Init(painted);
    manager.wetPaint = engine::Ref<WetPaint>(wet);
    manager.unPaintedMaterial = unpainted;
    manager.basicSpongeMaterial = spongePaint;

    engine::GameObject& rig = scene.CreateObject("CameraRig");
    rig.transform().SetLocalPosition({0.0f, kCameraHeight, -33.0f});
    // A narrow lens: the building fills the portrait view from the rig's preview distance.
    engine::GameObject& lens = rig.CreateChild("Camera");
    auto& camera = lens.AddComponent<engine::Camera>();
    camera.fieldOfView = 35.0f;
    camera.backgroundColor = kSkyColor;
    lens.AddComponent<CameraFraming>();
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
    roofObject.AddComponent<engine::Occluder>().enabled = false;  // fitted with each roof
    auto& roof = roofObject.AddComponent<Building::Roof>();
    roof.corner = MakePiece("RoofCorner", engine::PrimitiveType::Box, {1.0f, 0.5f, 1.0f}, roofMaterial);
    roof.edge = MakePiece("RoofEdge", engine::PrimitiveType::Wedge, {1.0f, 0.5f, 1.0f}, roofMaterial);
    roof.middle = MakePiece("RoofMiddle", engine::PrimitiveType::Box, {1.0f, 0.5f, 1.0f}, roofMaterial);
    manager.roof = engine::Ref<Building::Roof>(roof);
    BuildScenery(scene, building);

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
    // A splash of paint towards the camera that falls away.
    stepParticles.startSpeed = 2.4f;
    stepParticles.direction = {0.0f, 0.0f, -1.0f};
    stepParticles.spread = 0.85f;
    stepParticles.gravity = {0.0f, -8.0f, 0.0f};
    stepParticles.startSize = 0.16f;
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

// The order matters: BuildInterface reads GameManager::instance, which exists only after
// BuildPuzzle.
void SceneBuilder::BuildScene(engine::Scene& scene) {
    BuildAudio(scene);
    BuildPuzzle(scene);
    BuildInterface(scene);
    // Reminders: the object's name prefixes their preference keys.
    scene.CreateObject("LocalNotification").AddComponent<LocalNotification>();
}

// Does in one call what the Game does in two start-up steps, in the same order.
void SceneBuilder::Build(engine::Scene& scene) {
    BuildScene(scene);
    BuildApplication(scene);
}

}  // namespace Manager
