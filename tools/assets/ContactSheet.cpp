/*
 * Lays the pictures out in a titled grid, each shrunk to fit a checkered cell with its label
 * beneath. Entries only point at their canvases, which must live until the call returns.
 */
#include "ContactSheet.h"

#include "Palette.h"
#include "Lettering.h"

#include <algorithm>

namespace assets {

namespace {

constexpr int kCell = 128;
constexpr int kLabel = 18;
constexpr int kGap = 8;
constexpr int kTitle = 56;

}  // namespace

Canvas MakeContactSheet(const std::vector<SheetEntry>& entries, int columns) {
    // Rounds up, so 9 entries in 4 columns take (9 + 3) / 4 = 3 rows. `columns` must be above
    // zero.
    const int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
    Canvas sheet(columns * (kCell + kGap) + kGap, kTitle + rows * (kCell + kLabel + kGap) + kGap);
    sheet.Clear(palette::kCream);
    const Shape title = font::Text("Facadia pictures", {sheet.Size().x * 0.5f, kTitle * 0.5f}, 28);
    sheet.Fill(title, palette::kInk);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        const glm::vec2 at(static_cast<float>(kGap + col * (kCell + kGap)),
                           static_cast<float>(kTitle + row * (kCell + kLabel + kGap)));
        // An 8 by 8 checkerboard of 16-pixel squares, drawn first so that transparent areas show.
        for (int y = 0; y < kCell / 16; ++y)
            for (int x = 0; x < kCell / 16; ++x)
                sheet.Fill(sdf::RoundRect(at + glm::vec2(x * 16 + 8, y * 16 + 8), glm::vec2(8), 0),
                           (x + y) % 2 ? palette::kWhite : Hex(0xDDD8D0));
        const Canvas& p = *entries[i].picture;
        // Capped at 1, so small pictures are never enlarged. A 512x256 picture gets scale 0.25,
        // becomes 128x64 and is centred by an offset of (0, 32).
        const float scale = std::min(1.0f, static_cast<float>(kCell) / static_cast<float>(std::max(p.Width(), p.Height())));
        const glm::vec2 offset = (glm::vec2(kCell) - p.Size() * scale) * 0.5f;
        sheet.Draw(p, at + offset, scale);
        const float h = font::FitHeight(entries[i].label, kCell, 10);
        sheet.Fill(font::Text(entries[i].label, at + glm::vec2(kCell * 0.5f, kCell + kLabel * 0.5f), h), palette::kInk);
    }
    return sheet;
}

}  // namespace assets
