#pragma once
// Where configuration assets and the default player record come from: text resources by path
// ("Configs/GlobalConfig", no extension). Tests and tools can serve them from memory instead.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Orlem {

class ConfigResources {
public:
    using Loader = std::function<std::optional<std::string>(std::string_view path)>;

    /// The text of the resource at `path`, or none when there is no such resource.
    static std::optional<std::string> LoadText(std::string_view path);
    /// Serves resource texts from `loader` instead of the packaged resources; null restores them.
    static void Override(Loader loader);
};

}  // namespace Orlem
