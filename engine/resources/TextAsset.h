#pragma once
// A text resource (.json or .txt), kept as it was read: no byte-order mark removed, no parsing.

#include <string>

namespace engine {

class TextAsset {
public:
    TextAsset(std::string assetName, std::string content) : name(std::move(assetName)), _text(std::move(content)) {}

    std::string name;

    /// The file's content, byte for byte.
    const std::string& Text() const { return _text; }

private:
    std::string _text;
};

}  // namespace engine
