#pragma once
// Where a level lives among the resources and how a level number becomes its asset: the folder
// by kind and level group, then the number formatted "0000" (7 -> 0007, 12345 -> 12345).
// A number without an asset, or with a file play cannot use, is "no such level": the caller
// shows the coming-soon sign.

#include "game/puzzle/FacadiaLevel.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FacadiaEditor::Scripts {

class LevelLookup {
public:
    static constexpr std::string_view kGroup0Folder = "Levels_0/";
    static constexpr std::string_view kOtherGroupFolder = "Levels_1/";
    static constexpr std::string_view kChallengingFolder = "ChallengingLevels_0/";

    /// Gives the text of the asset at a resource path (no extension), or nothing when none exists.
    using TextSource = std::function<std::optional<std::string>(const std::string& path)>;

    /// The outcome of a lookup: the path asked for and the level, when there is a usable one.
    struct Result {
        std::string path;
        std::optional<FacadiaLevel> level;
        /// True when the caller should show the coming-soon sign instead of the play button.
        bool ComingSoon() const { return !level.has_value(); }
    };

    /// The folder of a level: challenging levels have one, normal levels one per level group
    /// (group 0, and one shared by every other group).
    static std::string_view Folder(bool challenging, int levelGroup);
    /// The number as an asset name: decimal, zero-padded to at least four digits.
    static std::string AssetName(int number);
    /// Folder plus asset name, e.g. "Levels_0/0007".
    static std::string AssetPath(int number, bool challenging, int levelGroup);
    /// The asset name read back as a level number; nothing for a name that is not a plain number.
    static std::optional<int> NumberOf(std::string_view assetName);
    /// Loads and checks the level; a missing or unusable asset gives a result without a level.
    static Result Find(int number, bool challenging, int levelGroup, const TextSource& source);
    /// The level numbers present in a level folder of the game's resources, ascending. Asset
    /// names that are not numbers, and an empty folder, are logged as errors.
    static std::vector<int> Numbers(bool challenging, int levelGroup);
    /// As above, from the game's resources.
    static Result Find(int number, bool challenging, int levelGroup);
    /// Level texts from the engine's resource loader; a missing asset is quietly nothing (past the
    /// last level is the normal way to find the end).
    static TextSource ResourceText();
};

}  // namespace FacadiaEditor::Scripts
