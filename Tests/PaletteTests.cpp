/*
 * Checks the add-on's palette and menu as a user and the host see them. The helpers read the state
 * back from the palette's items: which tools are enabled, whether the palette is shown and where
 * its items lie. The tests then change the selection, send host messages, resize the palette or
 * choose menu items, and compare that state. Hooks in HostControl stand in for the folder chooser
 * and for running a modal dialog.
 */
#include "HostControl.hpp"
#include "Site.hpp"

namespace {

using enum PaletteMessage;

// Keeps the order of the palette's items. Enabled relies on this when it pairs the button at one
// position with the label at the same position. The palette must exist, since its pointer is not
// checked.
template <typename Item>
std::vector<Item*> ItemsOf(const Site& site)
{
    std::vector<Item*> found;
    for (DG::Item* item : site.Palette()->GetItems()) {
        if (auto* typed = dynamic_cast<Item*>(item))
            found.push_back(typed);
    }
    return found;
}

// The first letters of the enabled tools.
std::string Enabled(const Site& site)
{
    std::string letters;
    for (size_t i = 0; i < 4; ++i) {
        if (ItemsOf<DG::IconButton>(site).at(i)->IsEnabled())
            letters += ItemsOf<DG::LeftText>(site).at(i)->GetText().ToUtf8().at(0);
    }
    return letters;
}

bool IsShown(const Site& site)
{
    // Starts with the wrong answer where it can: true without a palette, false with one. A
    // callback that writes nothing therefore shows up in both cases.
    bool visible = site.Palette() == nullptr;
    site.SendToPalette(IsVisible, &visible);
    return visible;
}

// From the head of a PNG file.
std::pair<int, int> ImageSize(std::string_view png)
{
    // In a PNG the width is a big-endian number at bytes 16 to 19 and the height one at 20 to 23.
    // The lower two bytes are enough below 65536: a width of 380 is 1 * 256 + 124. The casts keep
    // bytes from 128 upwards from turning negative where char is signed.
    const auto at = [&](size_t i) {
        return static_cast<unsigned char>(png.at(i)) * 256 + static_cast<unsigned char>(png.at(i + 1));
    };
    return {at(18), at(22)};
}

TEST(Palette, ToolsFollowTheSelection)
{
    Site site;
    EXPECT_EQ(site.Palette()->GetTitle().ToUtf8(), "ZelvoTiling");
    for (const DG::IconButton* button : ItemsOf<DG::IconButton>(site))
        EXPECT_EQ(ImageSize(button->GetIcon().image), std::pair(30, 30));
    EXPECT_EQ(Enabled(site), "T");
    EXPECT_FALSE(site.Press("Wall"));

    site.Add("w", PlainWall());
    site.Add("s", Floor());
    site.Add("r", Roof());
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"s", "w"}, "WST"}, {{"r"}, "T"}, {{"s"}, "ST"}, {{}, "T"}, {{"w"}, "WT"}};
    for (const auto& [ids, tools] : cases) {
        site.Select(ids);
        EXPECT_EQ(Enabled(site), tools);
    }
    EXPECT_THAT(site.reports, IsEmpty());

    // The selection that was read last is the wall. When the next one cannot be read, the tools
    // stay as they were for the wall instead of falling back to "T".
    site.Fail("Selection_Get");
    site.Select({});
    EXPECT_EQ(Enabled(site), "WT");
    EXPECT_THAT(site.TakeReports(), ElementsAre("!No Archicad element selected!"));
}

TEST(Palette, GroupsAreSuspendedDuringAClickOnly)
{
    Site site;
    bool during = false;
    // Runs in the middle of the click, the one moment when the suspended state can be seen.
    // Returning nothing stands for a cancelled chooser.
    HostControl::Hooks().chooseFolder = [&](const IO::Location&) {
        during = site.suspendGroups;
        return std::nullopt;
    };
    // Starting from both states shows that the click restores the earlier one and does not just
    // switch suspension off.
    for (const bool before : {false, true}) {
        site.suspendGroups = before;
        site.Press("Texture folder");
        EXPECT_TRUE(during);
        EXPECT_EQ(site.suspendGroups, before);
    }
    EXPECT_THAT(site.undo, IsEmpty());

    // The loop above leaves suspendGroups at true, so a click that wrote back a default of false
    // would be noticed here.
    site.Fail("ISSG", 1);
    site.Press("Texture folder");
    EXPECT_TRUE(site.suspendGroups) << "a state that could not be read was overwritten";
}

TEST(Palette, AnswersTheHostsMessages)
{
    Site site(kNotLoaded);
    site.Add("w", PlainWall());
    site.Select({"w"});
    // The order matters, since each step starts from the state the previous one left. Opening
    // again does not lift a disabled state, and DisableBegin on a hidden palette has no effect
    // that is still there after HideEnd. A message with the unknown number 8 changes nothing.
    const struct {
        PaletteMessage message;
        bool shown;
        // Null while there is no palette.
        const char* tools;
    } steps[] = {
        {Close, false, nullptr},      {HideBegin, false, nullptr},
        {HideEnd, false, nullptr},    {DisableBegin, false, nullptr},
        {DisableEnd, false, nullptr}, {Open, true, "WT"},
        {DisableBegin, true, ""},     {Open, true, ""},
        {DisableEnd, true, "WT"},     {HideBegin, false, "WT"},
        {DisableBegin, false, "WT"},  {HideEnd, true, "WT"},
        {IsVisible, true, "WT"},      {PaletteMessage{8}, true, "WT"},
        {Close, false, nullptr},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(&step - steps);
        site.SendToPalette(step.message);
        EXPECT_EQ(IsShown(site), step.shown);
        // Stops the test on a mismatch, because Enabled below would otherwise go through a null
        // palette.
        ASSERT_EQ(site.Palette() != nullptr, step.tools != nullptr);
        EXPECT_TRUE(step.tools == nullptr || Enabled(site) == step.tools);
    }
    EXPECT_EQ(site.addOn.palette.value().callback(1, Open, nullptr), NoError);
    EXPECT_EQ(site.Palette(), nullptr);
}

TEST(Palette, ClosingOnlyHidesItAndTheMenuBringsItBack)
{
    Site site;
    DG::Palette* palette = site.Palette();
    palette->UserClose();
    EXPECT_FALSE(IsShown(site));
    site.Menu(1);
    EXPECT_EQ(site.Palette(), palette);
    EXPECT_TRUE(IsShown(site));
}

// "x,y" of each visible item, then the width of the last where that varies.
template <typename Item>
std::string Places(const Site& site)
{
    std::string places;
    std::string width;
    for (const Item* item : ItemsOf<Item>(site)) {
        if (!item->IsVisible())
            continue;
        places +=
            (places.empty() ? "" : " ") + std::to_string(item->GetRect().x) + "," + std::to_string(item->GetRect().y);
        width = std::is_same_v<Item, DG::LeftText> ? " w" + std::to_string(item->GetRect().width) : "";
    }
    return places + width;
}

TEST(Palette, ArrangesItsToolsForAnySize)
{
    // Sizes one step apart mark the limits. At a width of 88 the rows are 44 apart, at 87 they are
    // 33. A single row of labelled tools gets a quarter of the width each, 360 / 4 = 90, while at
    // 300 the labels go and the buttons close up to 44. Without labels beside them, the 30 wide
    // buttons are centred in a single column: (42 - 30) / 2 = 6 and (60 - 30) / 2 = 15. At 10 x 10
    // one button is left.
    const struct {
        short width;
        short height;
        const char* buttons;
        const char* leftLabels;
        const char* centreLabels;
    } cases[] = {
        {120, 180, "0,0 0,44 0,88 0,132", "33,8 33,52 33,96 33,140 w89", ""},
        {88, 200, "0,0 0,44 0,88 0,132", "33,8 33,52 33,96 33,140 w57", ""},
        {87, 200, "0,0 0,33 0,66 0,99", "33,8 33,41 33,74 33,107 w56", ""},
        {360, 40, "0,5 90,5 180,5 270,5", "33,13 123,13 213,13 303,13 w57", ""},
        {120, 120, "11,6 72,6 11,67 72,67", "", "0,37 61,37 0,98 61,98"},
        {100, 100, "0,6 44,6 0,50 44,50", "", ""},
        {300, 40, "0,5 44,5 88,5 132,5", "", ""},
        {50, 130, "0,0 0,33 0,66 0,99", "33,8 33,41 33,74 33,107 w19", ""},
        {42, 130, "6,0 6,33 6,66 6,99", "", ""},
        {10, 10, "0,5", "", ""},
        {60, 220, "15,0 15,55 15,110 15,165", "", "4,31 4,86 4,141 4,196"},
    };
    Site site;
    for (const auto& test : cases) {
        SCOPED_TRACE(std::to_string(test.width) + " x " + std::to_string(test.height));
        // The first is the size at which the palette opens.
        if (&test != cases)
            site.Palette()->UserResize(test.width, test.height);
        EXPECT_EQ(Places<DG::IconButton>(site), test.buttons);
        EXPECT_EQ(Places<DG::LeftText>(site), test.leftLabels);
        EXPECT_EQ(Places<DG::CenterText>(site), test.centreLabels);
    }
    // Ten resizes and the opening make one redraw for each of the eleven cases, so no resize may
    // redraw twice.
    EXPECT_EQ(site.Palette()->GetRedrawCount(), std::ssize(cases));
}

TEST(Menu, OpensTheUserGuideAndTheAboutDialog)
{
    Site site(kNotLoaded);
    std::optional<DG::ModalDialog> about;
    // Clicks count items from 1, while the list below counts from 0, so click 3 is the OK button
    // at index 2. The first two items must leave the dialog open. The dialog is copied so that it
    // can be examined after the menu call has returned.
    HostControl::Hooks().workDialog = [&](DG::ModalDialog& dialog) {
        dialog.Click(1);
        dialog.Click(2);
        EXPECT_EQ(dialog.result, 0);
        dialog.Click(3);
        about = dialog;
    };
    for (const Int32 item : {0, 2, 3, 4})
        site.Menu(item);

    // Each of the four items leaves an undo entry, even though just one of them opens the guide.
    EXPECT_THAT(site.undo, testing::SizeIs(4));
    EXPECT_EQ(site.Palette(), nullptr);
    EXPECT_THAT(site.opened, ElementsAre("https://" TILING_SERVER "/tiling_userguide"));
    ASSERT_TRUE(about);
    EXPECT_EQ(about->result, 1);
    EXPECT_EQ(about->title.ToUtf8(), "About");
    EXPECT_EQ(about->rect, (DG::Rect{300, 300, 380, 460}));
    EXPECT_EQ(ImageSize(about->items.at(0).picture), std::pair(380, 350));
    EXPECT_EQ(about->items.at(1).text.ToUtf8(), "Version: 3.9.1.1 Date: 2025-12-09");
    EXPECT_EQ(about->items.at(2).text.ToUtf8(), "OK");
}

} // namespace
