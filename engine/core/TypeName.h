#pragma once
// Readable type names for log lines ("GameManager" rather than a mangled symbol).

#include <string>
#include <typeinfo>

namespace engine {

/// The demangled name of a type, without namespaces. The string lives as long as the process.
const std::string& TypeName(const std::type_info& type);

}  // namespace engine
