/*
 * Checks that one table of path and field rows can both fill a component's references from an
 * object tree and redirect them when that tree is cloned. The fixture builds the tree in a fresh
 * world, and each test adds the component to its root and binds it. The first test then looks at
 * the bound fields and the log. The second clones the bound tree and compares the references on
 * both sides.
 */
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetTable.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// A screen whose fields point into its document, bound and remapped from one table.
struct Screen : engine::ComponentOf<Screen> {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Text> title;
    // The braces in the row's path stand for the array index, so knobs[1] is looked up at
    // Knobs/Knob1.
    std::array<engine::Ref<engine::Image>, 2> knobs;
    std::vector<engine::Ref<engine::Image>> items;
    // The fixture creates no Subtitle under Header, so this row finds nothing and the reference
    // stays null.
    engine::Ref<engine::Text> missing;

    // The table is built on the first call and then shared, so binding and remapping work from the
    // same rows.
    static const engine::WidgetTable<Screen>& Widgets() {
        static const engine::WidgetTable<Screen> table{
            {"", &Screen::root},
            {"Header/Title", &Screen::title},
            {"Knobs/Knob{}", &Screen::knobs},
            {"Items", &Screen::items},
            {"Header/Subtitle", &Screen::missing},
        };
        return table;
    }
    void OnCloned(const engine::CloneMap& map) override { Widgets().Remap(*this, map); }
};

class WidgetTableTest : public ::testing::Test {
protected:
    WidgetTableTest() : world(facadia::test::MakeWorld()) {
        document = &world->GetScene().CreateObject("Document");
        engine::GameObject& header = document->CreateChild("Header");
        header.CreateChild("Title").AddComponent<engine::Text>();
        engine::GameObject& knobs = document->CreateChild("Knobs");
        for (const char* name : {"Knob0", "Knob1"}) knobs.CreateChild(name).AddComponent<engine::Image>();
        engine::GameObject& items = document->CreateChild("Items");
        items.CreateChild("A").AddComponent<engine::Image>();
        // Has no image, so three children give two items and B lands at index 1, not 2.
        items.CreateChild("Spacer");
        items.CreateChild("B").AddComponent<engine::Image>();
    }

    std::unique_ptr<engine::World> world;
    engine::GameObject* document = nullptr;
};

TEST_F(WidgetTableTest, EveryRowPointsItsFieldAtTheWidgetAndAMissingOneIsOneLine) {
    Screen& screen = document->AddComponent<Screen>();
    // Must exist before Bind runs to catch the error it logs.
    engine::LogCapture log;
    Screen::Widgets().Bind(screen, engine::WidgetFinder(*document, "UI/Screen"));

    EXPECT_EQ(screen.root.Get(), document);
    EXPECT_EQ(screen.title.Get(), document->transform().Find("Header/Title")->gameObject().GetComponent<engine::Text>());
    EXPECT_EQ(&screen.knobs[1]->gameObject(), &document->transform().Find("Knobs/Knob1")->gameObject());
    ASSERT_EQ(screen.items.size(), 2u);  // the child without an image is passed over
    EXPECT_EQ(screen.items[1]->gameObject().name, "B");
    EXPECT_FALSE(screen.missing);
    // Exactly one error also shows that the Spacer child was skipped without a complaint.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(log.Lines().back().text, "UI/Screen: no widget at 'Header/Subtitle'");
}

TEST_F(WidgetTableTest, ACopyOfTheScreenPointsAtItsOwnWidgets) {
    Screen& screen = document->AddComponent<Screen>();
    {
        engine::LogCapture quiet;
        Screen::Widgets().Bind(screen, engine::WidgetFinder(*document, "UI/Screen"));
    }
    // Cloned after binding, so the references are already filled when OnCloned remaps them.
    engine::GameObject& copy = world->GetScene().Instantiate(*document);
    const Screen& copied = *copy.GetComponent<Screen>();

    EXPECT_EQ(copied.root.Get(), &copy);
    EXPECT_EQ(&copied.title->gameObject(), &copy.transform().Find("Header/Title")->gameObject());
    // Two parents up from a knob, past Knobs, is the root of the tree it belongs to.
    for (const auto& knob : copied.knobs) EXPECT_EQ(knob->gameObject().transform().Parent()->Parent(), &copy.transform());
    ASSERT_EQ(copied.items.size(), 2u);
    for (const auto& item : copied.items) EXPECT_EQ(item->gameObject().transform().Parent()->Parent(), &copy.transform());
    // The original keeps its own.
    EXPECT_EQ(screen.root.Get(), document);
}

}  // namespace
