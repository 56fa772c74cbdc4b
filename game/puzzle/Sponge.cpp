/*
 * Moves the player's piece across the wall with timed tween sequences and tells the play
 * controller which cells it reaches. Init sets up the skin, the piece and the coordinate frame.
 * The four moves share one body, which queues a tween and a callback per cell, then a last
 * callback that swaps the slide for a bump. One handle holds the slide or the bump, so a new move
 * ends whatever ran before it, while the skin's stretch runs on a sequence of its own.
 */
#include "game/puzzle/Sponge.h"

#include "game/base/AudioManager.h"
#include "game/base/Utility.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/puzzle/GameManager.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <string>

namespace Manager {

void Sponge::Init(int sideWidth, int sideDepth, glm::ivec2 spongeStartPosition) {
    // A slide or bump of the previous wall or level must not move the piece, or paint, from here.
    _seq.Kill(false);
    if (engine::GameObject* holder = spongeParent.Get()) {
        Utility::DestroyAllChildren(holder->transform());
        const std::string& id = Config::Stats::Instance().selectedSpongeId;
        const std::string path = std::string(kSkinFolder) + id + "/" + id;
        if (auto skin = engine::Resources::Load<engine::GameObject>(path))
            gameObject().GetScene()->Instantiate(*skin, &holder->transform());
    }
    if (engine::ParticleSystem* p = particle.Get()) p->Clear();
    engine::GameObject* piece = sponge.Get();
    if (piece) piece->SetActive(true);
    currentPosition = spongeStartPosition;
    _movingTime = Config::GlobalConfig::GamePlay().spongeMovingDuration;
    // Centre of column 0 when the wall is centred on x = 0: a width of 5 gives -2.0, so its
    // columns sit at -2, -1, 0, 1 and 2.
    _buildingLeft = -static_cast<float>(sideWidth) * 0.5f + 0.5f;
    if (piece)
        piece->transform().SetLocalPosition({_buildingLeft + static_cast<float>(currentPosition.x),
                                             static_cast<float>(currentPosition.y),
                                             -static_cast<float>(sideDepth) * 0.5f - 0.2f});
}

void Sponge::HideSponge() {
    if (engine::GameObject* piece = sponge.Get()) piece->SetActive(false);
}

void Sponge::MoveUp(int num) { Move(num, 1, +1, "up"); }
void Sponge::MoveDown(int num) { Move(num, 1, -1, "down"); }
void Sponge::MoveRight(int num) { Move(num, 0, +1, "right"); }
void Sponge::MoveLeft(int num) { Move(num, 0, -1, "left"); }

void Sponge::Move(int num, int axis, int sign, std::string_view dir) {
    GameManager* manager = GameManager::instance;
    if (!manager || !manager->IsPlaying()) return;
    engine::GameObject* piece = sponge.Get();
    if (!piece) return;
    // Completing the previous sequence cuts a running bump short; a bump's completion may not
    // start another one, so the handle is cleared first.
    engine::Sequence previous = _seq;
    _seq = engine::Sequence();
    previous.Kill(true);

    engine::Transform& t = piece->transform();
    const glm::ivec2 start = currentPosition;
    const SlideOwner owner{manager->PlaySerial(), manager->CurrentSideIndex()};
    _seq = engine::Tween::NewSequence();
    _seq.SetLink(*this);
    _seq.AppendCallback([] {
        if (AudioManager* audio = AudioManager::Instance) audio->PlayNewSfx(AudioManager::SpongeMove(), 1.0f, 1.0f);
    });
    // Targets are counted from the start cell, not from where the piece is drawn. From (1, 2),
    // three to the right visit (2, 2), (3, 2) and (4, 2), each callback queued behind the tween
    // that reaches its cell.
    for (int i = 0; i < num; ++i) {
        glm::ivec2 cell = start;
        cell[axis] += sign * (i + 1);
        if (axis == 1)
            _seq.Append(engine::Tween::MoveLocalY(t, static_cast<float>(cell.y), _movingTime));
        else
            _seq.Append(engine::Tween::MoveLocalX(t, _buildingLeft + static_cast<float>(cell.x), _movingTime));
        _seq.AppendCallback([this, cell, owner] { Step(cell.x, cell.y, owner); });
    }
    // Set before the tweens have played, so a move requested during the slide starts from its end
    // cell. Nothing here checks for an edge or an obstacle: the caller must pass a count of free
    // cells.
    currentPosition[axis] = start[axis] + sign * num;
    Stretch(axis, static_cast<float>(num) * _movingTime);
    // The callback runs later than this call, so it owns a string rather than a view of the
    // caller's characters.
    const std::string direction(dir);
    _seq.AppendCallback([this, direction] { AnimationEnded(direction); });
    _seq.SetEase(engine::Ease::Linear).Play();
}

void Sponge::Stretch(int axis, float slideTime) {
    engine::GameObject* skin = spongeParent.Get();
    if (!skin) return;
    // The skin, not the piece: the slide and its bump move and punch the piece as before.
    engine::Transform& t = skin->transform();
    // Stopped without completing, which can leave the skin half stretched; hence the reset to full
    // scale before the new stretch.
    engine::Tween::Kill(t, false);
    t.SetLocalScale(glm::vec3(1.0f));
    glm::vec3 stretched(1.0f);
    stretched[axis] = 1.22f;
    stretched[1 - axis] = 0.84f;
    // Stretching and rounding together never outlast the slide. At 0.03 s per cell, one cell gives
    // 0.015 s each way and no hold; five cells give 0.06 s each way and a 0.03 s hold.
    const float in = std::min(0.06f, slideTime * 0.5f);
    engine::Sequence seq = engine::Tween::NewSequence();
    seq.SetLink(*this);
    seq.Append(engine::Tween::Scale(t, stretched, in));
    seq.AppendInterval(std::max(0.0f, slideTime - in * 2.0f));
    seq.Append(engine::Tween::Scale(t, glm::vec3(1.0f), in));
    seq.Play();
}

void Sponge::Step(int cx, int cy, SlideOwner owner) {
    GameManager* manager = GameManager::instance;
    if (!manager) return;
    // The building may have turned on while the slide ran: its cell (cx, cy) is on the old
    // wall, and the new one's cell of that name is not the sponge's to paint or collect.
    if (manager->PlaySerial() != owner.serial || manager->CurrentSideIndex() != owner.side) return;
    EachFrameAnimation(cx, cy);
    BuildingSide* side = manager->CurrentSide();
    if (side && side->IsGem(cx, cy)) {
        engine::Log::Info("!!!!!!!!!!!!!!!   There is a Gem     !!!!!!!!!!!!!");
        manager->GainTheGem(cx, cy);
    }
}

void Sponge::EachFrameAnimation(int x, int y) {
    if (GameManager* manager = GameManager::instance) manager->PaintCell({x, y});
    if (engine::ParticleSystem* p = particle.Get()) p->Emit(4);
}

// Move queues this as the last callback of a slide. The controller hears of the end before the
// bump is built, and the handle then passes to the bump; an unknown direction leaves an empty
// sequence in it.
void Sponge::AnimationEnded(std::string_view dir) {
    if (GameManager* manager = GameManager::instance) manager->SpongeMoveEnded();
    engine::GameObject* piece = sponge.Get();
    _seq = engine::Tween::NewSequence();
    _seq.SetLink(*this);
    glm::vec3 position{0.0f};
    glm::vec3 scale{0.0f};
    if (dir == "up") {
        position = {0.0f, 0.4f, 0.0f};
        scale = {0.4f, -0.4f, 0.0f};
    } else if (dir == "down") {
        position = {0.0f, -0.4f, 0.0f};
        scale = {0.4f, -0.4f, 0.0f};
    } else if (dir == "right") {
        position = {0.4f, 0.0f, 0.0f};
        scale = {-0.4f, 0.4f, 0.0f};
    } else if (dir == "left") {
        position = {-0.4f, 0.0f, 0.0f};
        scale = {-0.4f, 0.4f, 0.0f};
    } else {
        piece = nullptr;
    }
    if (piece) {
        engine::Transform& t = piece->transform();
        _seq.Append(engine::Tween::PunchPosition(t, position, 0.1f, 10, 1.0f));
        // Inserted at 0 so that the squash, which flattens the axis of travel and widens the
        // other, plays together with the push instead of after it.
        _seq.Insert(0.0f, engine::Tween::PunchScale(t, scale, 0.1f, 10, 1.0f));
    }
    _seq.Play();
}

void Sponge::OnCloned(const engine::CloneMap& map) {
    sponge = map.Remap(sponge);
    particle = map.Remap(particle);
    spongeParent = map.Remap(spongeParent);
}

}  // namespace Manager
