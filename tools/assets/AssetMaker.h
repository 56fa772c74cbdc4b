#pragma once
// The whole asset run: read the catalogue, make pictures, skins, sounds and videos, write the
// contact sheet and the manifest. Output layout under `out`:
//
//   Resources/...          the generated content root the resource loader reads
//   www/<url path>         the cross-promotion clips, where the development server serves them
//   contact-sheet.png      every picture, labelled
//   assets-manifest.txt    every file of this run

#include "Videos.h"

#include <filesystem>
#include <string>
#include <vector>

namespace assets {

struct MakerOptions {
    std::filesystem::path out;
    std::string catalogueFile;
    bool videos = true;
    VideoSettings video;
};

struct MakerResult {
    int pictures = 0;
    int skins = 0;
    int sounds = 0;
    int videos = 0;
    /// Everything that went wrong; the rest is still made.
    std::vector<std::string> errors;
};

/// Runs the maker.
MakerResult MakeAssets(const MakerOptions& options);

}  // namespace assets
