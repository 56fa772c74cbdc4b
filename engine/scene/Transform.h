#pragma once
// Where an object is: its local position, rotation and scale, its parent and its ordered children.
//
// Rotations are quaternions; Euler angles are degrees applied about z, then x, then y (the
// convention level and scene authors use). World values are computed from the chain of parents
// when asked for.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner);
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *_owner; }

    // --- hierarchy ---
    /// The parent, or null for an object at the root of its scene (or a template's top).
    Transform* Parent() const { return _parent; }
    /// Moves the object under `parent` (null: to the scene root) as its last child. With
    /// `worldPositionStays` the world position, rotation and scale are kept; otherwise the local
    /// values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    /// The child at `index` in sibling order; `index` must be in 0..ChildCount()-1.
    Transform& GetChild(int index) const;
    /// The position among the siblings (0 is first).
    int GetSiblingIndex() const;
    /// Moves the object to `index` among its siblings (clamped to the valid range).
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    /// The descendant at a slash-separated path of child names ("Panel/Button"), or null.
    Transform* Find(std::string_view path) const;
    /// True when this is `other` or lies below it.
    bool IsChildOf(const Transform& other) const;
    Transform& Root();

    // --- local values ---
    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(glm::vec3 p) { _localPosition = p; }
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(glm::quat q);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(glm::vec3 s) { _localScale = s; }

    // --- world values ---
    glm::vec3 Position() const;
    void SetPosition(glm::vec3 p);
    glm::quat Rotation() const;
    void SetRotation(glm::quat q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    /// The world scale, ignoring any skew that rotated parents with uneven scale produce.
    glm::vec3 LossyScale() const;

    /// Turns by Euler angles (degrees), about the object's own axes or the world's.
    void Rotate(glm::vec3 eulerDegrees, Space relativeTo = Space::Self);
    void Translate(glm::vec3 offset, Space relativeTo = Space::Self);

    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }

    // --- conversions ---
    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    /// A point in this object's space to world space, and back.
    glm::vec3 TransformPoint(glm::vec3 p) const;
    glm::vec3 InverseTransformPoint(glm::vec3 p) const;
    /// A direction (rotation only) to world space, and back.
    glm::vec3 TransformDirection(glm::vec3 d) const;
    glm::vec3 InverseTransformDirection(glm::vec3 d) const;

    /// Euler angles (degrees, z then x then y) to a rotation and back; the angles come back
    /// in 0..360.
    static glm::quat FromEuler(glm::vec3 degrees);
    static glm::vec3 ToEuler(glm::quat q);

private:
    friend class GameObject;
    friend class Scene;
    using Children = std::vector<std::unique_ptr<GameObject>>;

    Children& Siblings() const;  // the list that owns this object
    std::unique_ptr<GameObject> Detach();
    void Attach(Transform* parent, std::unique_ptr<GameObject> object);

    GameObject* _owner;
    Transform* _parent = nullptr;
    Children _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
};

}  // namespace engine
