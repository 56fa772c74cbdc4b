/*
 * Keeps the object tree and converts between local and world values. Each object is owned by one
 * list, either its parent's children or its scene's roots, and Siblings() picks that list for
 * every move and reorder. Reparenting hands ownership through Detach() and then Attach(). Only
 * local position, rotation and scale are stored; world getters recurse up the parents on each
 * call, so a parent's change shows at once, and world setters turn their argument into local
 * values.
 */
#include "engine/scene/Transform.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// Out of line: the children are owned through an incomplete type in the header.
Transform::Transform(GameObject& owner) : _owner(&owner) {}
Transform::~Transform() = default;
namespace {

// fmod keeps the sign of its input, so -90 stays -90 and the added turn makes it 270, while 450
// becomes 90.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // fmod can land a hair below 360 for tiny negative inputs
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

Transform::Children& Transform::Siblings() const {
    if (_parent) return _parent->_children;
    return _owner->_scene->_roots;  // callers check that a parentless object is in a scene
}

// Siblings() must run before _parent is cleared, because _parent decides which list is searched.
// Moving the pointer out leaves an empty slot that erase removes. The result is now the object's
// only owner, so dropping it would destroy the object.
std::unique_ptr<GameObject> Transform::Detach() {
    Children& list = Siblings();
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == _owner; });
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    _parent = nullptr;
    return self;
}

// _parent is set first because Siblings() then returns the new list. With a null parent that is
// the scene's root list, so the owner must have a scene.
void Transform::Attach(Transform* parent, std::unique_ptr<GameObject> object) {
    _parent = parent;
    Siblings().push_back(std::move(object));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // IsChildOf also returns true for the object itself, so self-parenting is refused too. Either
    // case would close a loop, and the walks up the parents would never end.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Transform: cannot put '{}' under its own descendant '{}'", _owner->name,
                   parent->_owner->name);
        return;
    }
    Scene* scene = _owner->_scene;
    // An object without a scene can still move if it already has a parent and the new parent has
    // no scene either.
    if ((!_parent && !scene) || (parent && parent->_owner->_scene != scene) || (!parent && !scene)) {
        Log::Error("Transform: '{}' cannot move between a template and a scene; copy it instead",
                   _owner->name);
        return;
    }
    // World values depend on the parent chain, so they must be read before the move changes it.
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const glm::vec3 scale = LossyScale();
    Attach(parent, Detach());
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        // Divides out the new parent's scale per axis: world scale 6 under a parent scale of 2
        // gives local 3. An axis where the parent's scale is 0 takes the world scale undivided.
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i)
            _localScale[i] = parentScale[i] != 0.0f ? scale[i] / parentScale[i] : scale[i];
    }
    // The new parent may differ in active state from the old one; a scene root has nothing above
    // it, so it gets true.
    _owner->RefreshActive(parent ? parent->_owner->ActiveInHierarchy() : true);
}

// at() throws std::out_of_range for a bad index; a negative one becomes a huge size_t and throws
// as well.
Transform& Transform::GetChild(int index) const {
    return _children.at(static_cast<std::size_t>(index))->transform();
}

int Transform::GetSiblingIndex() const {
    if (!_parent && !_owner->_scene) return 0;
    const Children& list = Siblings();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == _owner) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent && !_owner->_scene) return;
    Children& list = Siblings();
    auto from = static_cast<std::size_t>(GetSiblingIndex());
    // The list holds at least this object, so the upper bound is never below 0. The huge index
    // from SetAsLastSibling() ends up at the last place.
    auto to = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1));
    // Rotating only the span between the two places keeps the others in order. In A B C D, moving
    // A to 2 gives B C A D, and moving D to 1 gives A D B C.
    if (from < to)
        std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
    else if (to < from)
        std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
}

// Goes down one level per name and takes the first child that matches, without trying a later
// sibling of the same name if the rest of the path fails. Empty parts are skipped, so
// "/Panel//Button" equals "Panel/Button" and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (auto& child : at->_children)
            if (child->name == part) {
                next = &child->transform();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

void Transform::SetLocalRotation(glm::quat q) { _localRotation = glm::normalize(q); }
glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { _localRotation = FromEuler(degrees); }

glm::vec3 Transform::Position() const {
    return _parent ? glm::vec3(_parent->LocalToWorldMatrix() * glm::vec4(_localPosition, 1.0f))
                   : _localPosition;
}

void Transform::SetPosition(glm::vec3 p) {
    _localPosition = _parent ? glm::vec3(_parent->WorldToLocalMatrix() * glm::vec4(p, 1.0f)) : p;
}

glm::quat Transform::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

// Solves parent * local = q for the local rotation; the inverse must stand on the left because
// Rotation() multiplies the parent first.
void Transform::SetRotation(glm::quat q) {
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->Rotation()) * q : q);
}

glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(FromEuler(degrees)); }

glm::vec3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::Rotate(glm::vec3 eulerDegrees, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * FromEuler(eulerDegrees));
    else
        SetRotation(FromEuler(eulerDegrees) * Rotation());
}

// A Self offset is rotated but not scaled, so its length is in world units even under scaled
// parents.
void Transform::Translate(glm::vec3 offset, Space relativeTo) {
    SetPosition(Position() + (relativeTo == Space::Self ? Rotation() * offset : offset));
}

// Builds translation * rotation * scale, so a point is scaled first, then rotated, then moved.
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    return _parent ? _parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::TransformPoint(glm::vec3 p) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(glm::vec3 d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(glm::vec3 d) const {
    return glm::inverse(Rotation()) * d;
}

glm::quat Transform::FromEuler(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

// For R = Ry * Rx * Rz: R12 = -sin x, R02 / R22 = tan y, R10 / R11 = tan z (row, column).
glm::vec3 Transform::ToEuler(glm::quat q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[column][row]
    auto R = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    const float sx = std::clamp(-R(1, 2), -1.0f, 1.0f);
    // asin covers only -90..90, so angles may come back in another form of the same rotation:
    // (100, 0, 0) returns as about (80, 180, 180).
    float x = std::asin(sx), y, z;
    // The limit lies near 89.7 degrees. Beyond it cos x is almost 0, and so are both arguments of
    // each atan2 below, so the whole turn is put into y.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {  // looking straight up or down: y and z turn about the same axis
        y = std::atan2(-R(2, 0), R(0, 0));
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace engine
