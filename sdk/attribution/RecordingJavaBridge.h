#pragma once
// The desktop's Java bridge for the attribution SDK: it knows "java.lang.String",
// "java.util.HashMap" (with "put") and the attribution bridge class, and records every "newEvent"
// call as one JSON line, {"event": id} or {"event": id, "attributes": {key: value, ...}}, appended
// to a file in the data root. Calls are also kept in memory.

#include "JavaBridge.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace attribution {

class RecordingJavaBridge final : public JavaBridge {
public:
    static constexpr const char* kDefaultLogName = "attribution.jsonl";
    static constexpr const char* kPutSignature = "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;";

    struct Event {
        /// The class whose "newEvent" was called.
        std::string className;
        std::string id;
        /// Absent for the one-argument form.
        std::optional<std::vector<std::pair<std::string, std::string>>> attributes;
    };

    /// Records to `logFile` (empty: "attribution.jsonl" in the data root). The attribution class's
    /// name is read from `AttributionSettings` at each lookup.
    explicit RecordingJavaBridge(std::filesystem::path logFile = {});

    std::shared_ptr<JavaClass> FindClass(const std::string& name) override;
    bool CallStatic(const JavaClass& cls, const std::string& method, const std::vector<JavaArg>& args) override;
    JavaRef NewObject(const std::string& className, const std::vector<JavaArg>& args) override;
    JavaMethodId GetMethodId(const JavaObject& object, const std::string& name, const std::string& signature) override;
    JavaRef CallObjectMethod(JavaObject& object, const JavaMethodId& method, const std::vector<JavaArg>& args) override;
    void Release(JavaRef& object) override;

    /// Every "newEvent" call so far.
    const std::vector<Event>& Events() const { return _events; }
    /// Objects made by NewObject and not released yet.
    int LiveObjects() const { return _live; }
    /// How many class handles were made.
    int ClassLookups() const { return _lookups; }
    /// The file events are appended to.
    std::filesystem::path LogFile() const;

private:
    void Record(Event event);

    std::filesystem::path _logFile;
    std::vector<Event> _events;
    int _live = 0;
    int _lookups = 0;
};

}  // namespace attribution
