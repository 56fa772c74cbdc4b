/*
 * Answers the attribution SDK's Java calls without a Java runtime. Class handles and method ids
 * carry only names, which later calls check again before acting. A caller that wants attributes
 * makes a map and its strings with NewObject, fills the map through GetMethodId and
 * CallObjectMethod, then passes it to CallStatic, which validates the whole call before Record
 * stores it in memory and appends it to the log. Refused calls log an error and leave the recorded
 * events unchanged.
 */
#include "RecordingJavaBridge.h"

#include "AttributionSettings.h"

#include "engine/app/DataPaths.h"
#include "engine/log/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace attribution {
namespace {

// A string argument, given as a plain string or a Java string object.
const std::string* AsString(const JavaArg& arg) {
    // The result points into the argument or the string object it refers to, so it must not
    // outlive them; a null reference gives null.
    if (const auto* s = std::get_if<std::string>(&arg)) return s;
    const auto* ref = std::get_if<JavaRef>(&arg);
    const auto* js = ref ? dynamic_cast<const JavaString*>(ref->get()) : nullptr;
    return js ? &js->value : nullptr;
}

const JavaHashMap* AsMap(const JavaArg& arg) {
    const auto* ref = std::get_if<JavaRef>(&arg);
    return ref ? dynamic_cast<const JavaHashMap*>(ref->get()) : nullptr;
}

// Map entries hold objects only, so a plain string is wrapped in a new JavaString; that wrapper
// does not count in _live.
JavaRef AsObject(const JavaArg& arg) {
    if (const auto* ref = std::get_if<JavaRef>(&arg)) return *ref;
    return std::make_shared<JavaString>(std::get<std::string>(arg));
}

}  // namespace

RecordingJavaBridge::RecordingJavaBridge(std::filesystem::path logFile) : _logFile(std::move(logFile)) {}

std::filesystem::path RecordingJavaBridge::LogFile() const {
    return _logFile.empty() ? engine::DataPaths::Root() / kDefaultLogName : _logFile;
}

std::shared_ptr<JavaClass> RecordingJavaBridge::FindClass(const std::string& name) {
    if (name != AttributionSettings::bridgeClassName && name != kJavaStringClass && name != kJavaHashMapClass) {
        engine::Log::Error("Java bridge: no class '{}'", name);
        return nullptr;
    }
    ++_lookups;
    return std::make_shared<JavaClass>(JavaClass{name});
}

bool RecordingJavaBridge::CallStatic(const JavaClass& cls, const std::string& method, const std::vector<JavaArg>& args) {
    // The name is compared with the setting again, so a handle found before the setting changed is
    // refused here.
    if (cls.name != AttributionSettings::bridgeClassName || method != "newEvent") {
        engine::Log::Error("Java bridge: no static method {}.{}", cls.name, method);
        return false;
    }
    const std::string* id = args.empty() ? nullptr : AsString(args[0]);
    const JavaHashMap* map = args.size() == 2 ? AsMap(args[1]) : nullptr;
    if (!id || args.size() > 2 || (args.size() == 2 && !map)) {
        engine::Log::Error("Java bridge: {}.newEvent takes (String) or (String, Map); call refused", cls.name);
        return false;
    }
    Event event{cls.name, *id, std::nullopt};
    if (map) {
        // Engaged even when the map is empty, so the log shows "attributes": {} for it and no such
        // key for the one-argument form.
        event.attributes.emplace();
        for (const auto& [key, value] : map->Entries()) {
            const auto* k = dynamic_cast<const JavaString*>(key.get());
            const auto* v = dynamic_cast<const JavaString*>(value.get());
            // One bad pair, a null key or value included, drops the whole event, since Record runs
            // only after the loop.
            if (!k || !v) {
                engine::Log::Error("Java bridge: {}.newEvent attributes must map strings to strings; call refused",
                                   cls.name);
                return false;
            }
            event.attributes->emplace_back(k->value, v->value);
        }
    }
    Record(std::move(event));
    return true;
}

JavaRef RecordingJavaBridge::NewObject(const std::string& className, const std::vector<JavaArg>& args) {
    JavaRef made;
    if (className == kJavaHashMapClass && args.empty()) {
        made = std::make_shared<JavaHashMap>();
    } else if (className == kJavaStringClass && args.size() == 1 && AsString(args[0])) {
        made = std::make_shared<JavaString>(*AsString(args[0]));
    } else {
        engine::Log::Error("Java bridge: cannot make a {} from {} arguments", className, args.size());
        return nullptr;
    }
    ++_live;
    return made;
}

JavaMethodId RecordingJavaBridge::GetMethodId(const JavaObject& object, const std::string& name,
                                               const std::string& signature) {
    if (object.ClassName() == kJavaHashMapClass && name == "put" && signature == kPutSignature)
        return {object.ClassName(), name, signature};
    engine::Log::Error("Java bridge: no method {}{} in {}", name, signature, object.ClassName());
    return {};
}

JavaRef RecordingJavaBridge::CallObjectMethod(JavaObject& object, const JavaMethodId& method,
                                              const std::vector<JavaArg>& args) {
    auto* map = dynamic_cast<JavaHashMap*>(&object);
    if (!method || !map || method.name != "put" || args.size() != 2) {
        engine::Log::Error("Java bridge: cannot call {} on a {}", method.name, object.ClassName());
        return nullptr;
    }
    return map->Put(AsObject(args[0]), AsObject(args[1]));
}

void RecordingJavaBridge::Release(JavaRef& object) {
    // Counts released references, not destroyed objects: a string still held by a map lives on.
    // The reset nulls the caller's reference, so releasing it twice lowers the count once.
    if (!object) return;
    object.reset();
    --_live;
}

void RecordingJavaBridge::Record(Event event) {
    nlohmann::ordered_json line;
    line["event"] = event.id;
    if (event.attributes) {
        nlohmann::ordered_json attributes = nlohmann::ordered_json::object();
        for (const auto& [key, value] : *event.attributes) attributes[key] = value;
        line["attributes"] = std::move(attributes);
    }
    _events.push_back(std::move(event));

    const std::filesystem::path path = LogFile();
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    // Compact output escapes line breaks inside strings, so each event stays on one line; invalid
    // UTF-8 is replaced instead of making dump throw.
    out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    // Flushing first makes buffered write failures, as well as a failed open, visible to the check
    // below.
    out.flush();
    if (!out) engine::Log::Error("Java bridge: cannot append to the attribution log {}", path.string());
}

}  // namespace attribution
