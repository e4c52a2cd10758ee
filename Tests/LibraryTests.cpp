/*
 * Checks how the add-on finds its tile library and passes the texture folder on to it. The fixture
 * puts the add-on and the library side by side in a temporary folder and starts a Site there. The
 * tests open the palette with Menu(1) and then compare the parameter of the library part, the
 * host's list of library folders and the reports.
 */
#include "Site.hpp"

namespace {

namespace fs = std::filesystem;

// The add-on, installed in a folder with an awkward name.
class TileLibrary : public testing::Test {
protected:
    TileLibrary()
    {
        fs::create_directory(home);
        fs::copy(BinFolder() / "Tiling.apx", home);
        fs::copy(BinFolder() / "zelvo_Tiling", library);
        site.emplace(SiteOptions{home / "Tiling.apx", false});
    }

    std::string TexturesPath(size_t part = 0) const
    {
        return std::get<std::string>(site->libraries.parts.at(part).parameters.at(0).value);
    }

    TemporaryFolder temporary;
    // Members are initialised in this order, and each path builds on an earlier member. The site
    // comes last, so it is destroyed before the folder object.
    const fs::path home = fs::canonical(temporary.path) / "100%d %s f\u00fcrd\u0151 \U0001F6C1";
    const fs::path library = home / "zelvo_Tiling";
    const std::string textures = library / "textures";
    std::optional<Site> site;
};

TEST_F(TileLibrary, IsLoadedAndToldItsTextureFolder)
{
    // Another global object is neither written nor leaked.
    site->libraries.parts.push_back({"{11111111-093C-4B1E-9894-B68B8BC6DA02}", true, {{"texturesPath", "other"}}});
    site->Menu(1);
    site->Menu(1);
    EXPECT_THAT(site->libraries.folders, ElementsAre(IO::Location(library)));
    EXPECT_THAT(site->TakeReports(), ElementsAre(textures, textures));
    EXPECT_EQ(TexturesPath(), textures);
    EXPECT_EQ(TexturesPath(1), "other");
}

TEST_F(TileLibrary, IsFoundWhenTheAddOnIsLoadedByWayOfALink)
{
    fs::create_directory_symlink(library, temporary.path / "link");
    // The file system follows the link before it applies "..", so this path leads to home.
    // Shortened as text, it would lead to the temporary folder itself, where no add-on was copied.
    site.emplace(SiteOptions{temporary.path / "link" / ".." / "Tiling.apx"});
    EXPECT_EQ(TexturesPath(), textures);
}

TEST_F(TileLibrary, WhenItOrItsWallTileIsMissingThePaletteStillOpens)
{
    for (const fs::path& missing : {library / "wall_tile.part", library}) {
        fs::remove_all(missing);
        site->SendToPalette(PaletteMessage::Close);
        site->Menu(1);
        EXPECT_THAT(site->TakeReports(),
                    ElementsAre("!Error while loading library!\nPlease check if the 'zelvo_tiling' "
                                "\nlibrary is located next to the Add-On."));
        EXPECT_EQ(TexturesPath(), "");
        EXPECT_TRUE(site->Palette()->IsVisible());
    }
}

TEST_F(TileLibrary, APickedFolderReachesItAtTheNextLoad)
{
    site->Menu(1);
    // Neither a press without a folder nor one with the folder already in use may reach the host
    // as ALIB.
    EXPECT_THAT(site->CallsOf([&] {
        site->Press("Texture folder");
        site->Press("Texture folder", {.folder = textures});
    }),
                testing::Not(testing::Contains("ALIB")));

    site->Press("Texture folder", {.folder = home});
    EXPECT_EQ(site->libraries.folders.back(), IO::Location(home));
    EXPECT_EQ(TexturesPath(), textures);
    site->Menu(1);
    EXPECT_EQ(TexturesPath(), home);
    EXPECT_THAT(site->TakeReports(), ElementsAre(textures));
}

TEST_F(TileLibrary, APathThatDoesNotFitIsNotWritten)
{
    site->Menu(1);
    site->reports.clear();
    // The last character takes two UTF-16 units.
    const std::string longest = std::string(253, 'a') + "\U0001F6C1";
    // 253 letters and the two units of the last character make 255, which still fits. One more
    // letter makes 256: that path is reported and the earlier one stays in place.
    for (const std::string& folder : {longest, "a" + longest}) {
        site->Press("Texture folder", {.folder = folder});
        site->Menu(1);
        EXPECT_EQ(TexturesPath(), longest);
    }
    EXPECT_THAT(site->TakeReports(), ElementsAre(testing::StartsWith("!The path of the texture folder is too long")));
}

} // namespace
