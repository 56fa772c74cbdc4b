#pragma once
// The engine's bridge to Java classes, as far as the attribution SDK needs it: class handles by
// name, static calls by name, objects made by class name, and object methods looked up by name and
// signature. On a phone this is JNI; on a desktop `RecordingJavaBridge` stands in.

#include "JavaObject.h"

#include <memory>
#include <string>
#include <vector>

namespace attribution {

class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    /// A handle to the class `name`, or null (logged) when there is no such class.
    virtual std::shared_ptr<JavaClass> FindClass(const std::string& name) = 0;
    /// Calls the static method `method` of `cls`; false (logged) when it cannot be called.
    virtual bool CallStatic(const JavaClass& cls, const std::string& method, const std::vector<JavaArg>& args) = 0;
    /// A new object of `className` from constructor arguments, or null (logged).
    virtual JavaRef NewObject(const std::string& className, const std::vector<JavaArg>& args) = 0;
    /// The method `name` with JNI `signature` of the object's class; empty (logged) when missing.
    virtual JavaMethodId GetMethodId(const JavaObject& object, const std::string& name,
                                     const std::string& signature) = 0;
    /// Calls an object-returning method; returns its result (possibly null).
    virtual JavaRef CallObjectMethod(JavaObject& object, const JavaMethodId& method,
                                     const std::vector<JavaArg>& args) = 0;
    /// Lets go of a reference the caller made.
    virtual void Release(JavaRef& object) = 0;

    /// The bridge in force: a recording bridge with default settings unless one was installed.
    static JavaBridge& Current();
    /// Installs `bridge`; null goes back to the default.
    static void Install(std::unique_ptr<JavaBridge> bridge);
};

}  // namespace attribution
