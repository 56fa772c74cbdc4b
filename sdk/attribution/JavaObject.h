#pragma once
// The Java values that cross the bridge to the attribution SDK: objects by class name, strings,
// and the "java.util.HashMap" of string attributes.

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace attribution {

class JavaObject {
public:
    explicit JavaObject(std::string className) : _className(std::move(className)) {}
    virtual ~JavaObject() = default;
    /// The object's Java class, fully qualified ("java.lang.String").
    const std::string& ClassName() const { return _className; }

private:
    std::string _className;
};

using JavaRef = std::shared_ptr<JavaObject>;
/// An argument of a bridge call: a plain string (marshalled as a Java string) or an object.
using JavaArg = std::variant<std::string, JavaRef>;

inline constexpr const char* kJavaStringClass = "java.lang.String";
inline constexpr const char* kJavaHashMapClass = "java.util.HashMap";

class JavaString final : public JavaObject {
public:
    explicit JavaString(std::string text) : JavaObject(kJavaStringClass), value(std::move(text)) {}
    std::string value;
};

/// Keeps its entries in the order keys were first put, so a recorded map reads as it was built.
class JavaHashMap final : public JavaObject {
public:
    JavaHashMap() : JavaObject(kJavaHashMapClass) {}
    /// Maps `key` to `value`; returns the previous value, or null.
    JavaRef Put(JavaRef key, JavaRef value);
    const std::vector<std::pair<JavaRef, JavaRef>>& Entries() const { return _entries; }

private:
    std::vector<std::pair<JavaRef, JavaRef>> _entries;
};

/// A handle to a Java class, made by the bridge from the class's name.
struct JavaClass {
    std::string name;
};

/// A method looked up by name and JNI signature; empty when the lookup failed.
struct JavaMethodId {
    std::string className, name, signature;
    explicit operator bool() const { return !name.empty(); }
};

}  // namespace attribution
