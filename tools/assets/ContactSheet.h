#pragma once
// One PNG showing every picture the maker drew, each on a checkerboard (so transparency shows)
// with its name under it.

#include "Canvas.h"

#include <string>
#include <vector>

namespace assets {

struct SheetEntry {
    std::string label;
    const Canvas* picture = nullptr;
};

/// The sheet of `entries`, `columns` to a row.
Canvas MakeContactSheet(const std::vector<SheetEntry>& entries, int columns = 10);

}  // namespace assets
