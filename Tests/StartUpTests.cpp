/*
 * Follows the add-on from loading to stopping, and checks what happens when the host's services
 * are absent, fail or throw. The StartUp tests hold the library without a Site, so they can look
 * at it before the services arrive and count the calls made while it starts. The later tests use a
 * running Site, with kLinked where they call the add-on's routines directly, and inject errors
 * through its watcher by service name.
 */
#include "HostServices.hpp"
#include "Site.hpp"

namespace {

// The order of the members matters: the exports are looked up in the library, and the constructor
// then uses them to fill the entry points.
class StartUp : public testing::Test {
protected:
    StartUp() { exports.getEntryPoints(&entry); }

    OS::Library library{BinFolder() / "Tiling.apx"};
    AddOnExports exports = FindExports(library);
    API_EntryPoints entry{};
};

TEST_F(StartUp, TheLibraryExportsTheInterfaceAlone)
{
    EXPECT_EQ(library.Find("_Z10Initializev"), nullptr);
    // The fill pattern exposes words that the call leaves unwritten: a zero found below must have
    // been put there.
    std::memset(&entry, 0xAA, sizeof entry);
    exports.getEntryPoints(&entry);
    // The cast compiles only if the structure is exactly 30 words, 120 bytes, long.
    const auto words = std::bit_cast<std::array<UInt32, 30>>(entry);
    EXPECT_EQ(words[0], 0x00190001);
    EXPECT_EQ(words[1], 0);
    // Four pointers of 8 bytes from offset 8 take up words 2 to 9, so the next field is word 10
    // and the 19 words from 11 to 29 are the rest.
    EXPECT_THAT((std::array{offsetof(API_EntryPoints, checkEnvironment), offsetof(API_EntryPoints, registerInterface),
                            offsetof(API_EntryPoints, initialize), offsetof(API_EntryPoints, freeData)}),
                ElementsAre(8, 16, 24, 32));
    EXPECT_EQ(words[10], 25000);
    EXPECT_EQ(std::count(words.begin() + 11, words.end(), 0), 19);
}

TEST_F(StartUp, EntryPointsRefuseUntilTheServicesArrive)
{
    API_EnvirParams about;
    // No services have been handed over yet, so the name stays empty and the other entry points
    // answer a general error.
    EXPECT_EQ(entry.checkEnvironment(&about), 0);
    EXPECT_EQ(about.name.ToUtf8(), "");
    EXPECT_EQ(entry.registerInterface(), APIERR_GENERAL);
    EXPECT_EQ(entry.initialize(&about), APIERR_GENERAL);
    EXPECT_EQ(entry.freeData(), APIERR_GENERAL);

    // A table whose slots are all null counts as arrived: the add-on now names itself, and a call
    // through an empty slot ends in APIERR_NOTSUPPORTED instead of a jump to null.
    const ServiceTable empty{};
    EXPECT_EQ(exports.setServices(&empty), NoError);
    EXPECT_EQ(entry.checkEnvironment(&about), 2);
    EXPECT_EQ(about.name.ToUtf8(), "Tiling");
    EXPECT_EQ(about.description.ToUtf8(), "ZelvoTiling");
    EXPECT_EQ(entry.registerInterface(), APIERR_NOTSUPPORTED);
    EXPECT_EQ(entry.initialize(&about), APIERR_NOTSUPPORTED);
    EXPECT_EQ(entry.freeData(), NoError);
}

TEST_F(StartUp, RegistersInOrder)
{
    std::vector<std::string> calls;
    Host host;
    // It notes each service and lets it through, so the start runs undisturbed.
    host.watcher = [&](std::string_view service) {
        calls.emplace_back(service);
        return NoError;
    };
    host.Start(exports);
    EXPECT_THAT(calls, ElementsAre("Register_Menu", "Register_Menu", "Register_BuiltInLibrary", "KeepInMemory",
                                   "Install_MenuHandler", "Notify_InstallElementObserver", "Notify_CatchProjectEvent",
                                   "Notify_CatchNewElement", "Notify_CatchNewElement", "Notify_CatchSelectionChange",
                                   "RegisterModelessWindow"));
    EXPECT_THAT(host.addOn.menus,
                ElementsAre(API_MenuRegistration{32700, 0, 0, 0}, API_MenuRegistration{32710, 32710, 12, 0}));
    EXPECT_EQ(static_cast<UInt32>(host.addOn.palette.value().referenceId), 0x8D41C164);
    EXPECT_EQ(host.addOn.palette.value().flags, 0x97);

    std::vector<std::string> menu;
    // The strings count from 1, and the loop ends at the first number that has none.
    for (GS::UniString text;
         RSGetIndString_ParamAdapter(&text, 32700, static_cast<Int32>(menu.size() + 1), host.addOn.resources);)
        menu.push_back(text.ToUtf8());
    EXPECT_THAT(menu,
                ElementsAre("ZELVO Solutions", "Tiling", "Load library / start toolbar", "User's manual", "About..."));

    EXPECT_EQ(host.Stop(), 0);
    EXPECT_FALSE(host.addOn.palette);
}

TEST_F(StartUp, FailsOnlyForTheBuiltInLibraryAndThePalette)
{
    // The numbers are the places in the order checked by RegistersInOrder: call 3 registers the
    // built-in library and call 11 the palette. Exactly one call fails in each round; the other
    // nine failures must not stop the start.
    for (size_t failing = 1; failing <= 11; ++failing) {
        Host host;
        host.watcher = [&](std::string_view) { return host.calls == failing ? APIERR_GENERAL : NoError; };
        if (failing == 3 || failing == 11)
            EXPECT_THROW(host.Start(exports), std::runtime_error) << failing;
        else
            EXPECT_NO_THROW(host.Start(exports)) << failing;
    }
}

TEST(HostServices, SuspendGroupsIsToggledOnlyWhenItDiffersAndIsKnown)
{
    Site site(kLinked);
    // SUSP flips the state without being told a target, so the current state is asked for first.
    // The second call finds it already true and must not flip it back.
    EXPECT_THAT(site.CallsOf([] { SetSuspendGroup(true); }), ElementsAre("ISSG", "SUSP"));
    EXPECT_THAT(site.CallsOf([] { SetSuspendGroup(true); }), ElementsAre("ISSG"));
    // When the state cannot be read, a flip could go either way, so the error is returned and the
    // state stays true.
    site.Fail("ISSG");
    EXPECT_EQ(SetSuspendGroup(false), APIERR_GENERAL);
    EXPECT_TRUE(site.suspendGroups);
}

TEST(HostServices, KeepTheirOwnRules)
{
    Site site(kLinked);
    site.Add("s", Floor());
    API_Element element;
    EXPECT_THAT([&] { LoadTypedElement(element, ElementType::Wall, site.Get("s").Guid()); },
                testing::ThrowsMessage<std::logic_error>(testing::StrEq("Tried to create Wallfrom : Slab")));

    // Starting from Wall shows that a failed lookup overwrites the result with None and does not
    // leave the old type.
    ElementType type = ElementType::Wall;
    EXPECT_NE(NeigToElemType({}, type), NoError);
    EXPECT_EQ(type, ElementType::None);
    EXPECT_THAT(
        site.CallsOf([&] { EXPECT_EQ(ACAPI_Element_ChangeDefaults(&element, nullptr, nullptr), APIERR_BADPARS); }),
        IsEmpty());

    // The linked code now sees no service at all: a command answers that it is unsupported, while
    // a report is dropped without an error.
    const ServiceTable empty{};
    SetImportedFuncAddrs(&empty);
    EXPECT_EQ(DeselectAll(), APIERR_NOTSUPPORTED);
    EXPECT_EQ(ACAPI_WriteReport({}, true), NoError);
    // The host's table has to go back in before the site is destroyed, because stopping uses the
    // services, and the empty table is destroyed before the site.
    SetImportedFuncAddrs(&site.table);
}

TEST(Exceptions, EndInTheReportWindowAndNeverInTheHost)
{
    Site site;
    site.AddTiled("w", PlainWall());
    const auto throwAt = [&](std::string_view service) {
        // The exception starts inside the service call and has to cross the add-on's own code. The
        // percent sign shows that the text is reported as it stands and not used as a format.
        site.watcher = [service](std::string_view called) {
            return called == service ? throw std::runtime_error("100% broken") : NoError;
        };
    };
    const API_MenuParams load{32700, 1};
    // The handler is called directly so that its return value can be checked.
    const APIMenuCommandProc menu = site.addOn.menuHandlers.at(32700);
    // The cases share one site and run in order. A library that fails to load still lets the
    // palette appear and the menu succeed, whereas a throw from the undoable command turns into
    // APIERR_GENERAL.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"ALIB",
         [&] {
             site.Palette()->UserClose();
             EXPECT_EQ(menu(&load), NoError);
             EXPECT_TRUE(site.Palette()->IsVisible());
         }},
        {"CallUndoableCommand", [&] { EXPECT_EQ(menu(&load), APIERR_GENERAL); }},
        {"Selection_Get", [&] { site.Select({"w"}); }},
        {"GSTO", [&] { site.Tile("w", kRight); }},
        {"CallUndoableCommand", [&] { site.Tile("w", kRight); }},
        {"DRLI", [&] { site.Tile("w", kRight); }},
        {"Element_GetLinks", [&] { site.Add("p", Partition(2)); }},
        {"Selection_Get", [&] { site.SendToPalette(PaletteMessage::Close), site.SendToPalette(PaletteMessage::Open); }},
    };
    for (const auto& [service, action] : cases) {
        throwAt(service);
        EXPECT_NO_THROW(action()) << service;
        // Taking the reports empties the list, so each case must add exactly one of its own.
        EXPECT_THAT(site.TakeReports(), ElementsAre("100% broken")) << service;
        // An exception halfway through must not leave the groups suspended.
        EXPECT_FALSE(site.suspendGroups) << service;
    }
}

TEST(Exceptions, AnUnreadableWallIsReportedByItsTypeNames)
{
    Site site;
    site.Add("w", PlainWall());
    site.Select({"w"});
    // An undisturbed press on the left counts the reads. That count then serves as the number of
    // the call to fail, so the press on the right breaks at the read with the same place.
    const auto reads = std::ranges::count(site.CallsOf([&] {
        site.Press("Wall", {.clicks = {{2, 1}}});
    }),
                                          "Element_Get");
    site.Select({"w"});
    site.Fail("Element_Get", static_cast<size_t>(reads));
    site.Press("Wall", {.clicks = {{2, -1}}});
    EXPECT_THAT(site.TakeReports(), ElementsAre("Tried to create Wallfrom : Nothing"));
    EXPECT_THAT(site.selection, IsEmpty());
}

TEST(Strings, SurviveTheWayThroughUtf16)
{
    // The four characters take 1, 2, 3 and 4 bytes in UTF-8; the last needs a surrogate pair, so
    // there are five units in UTF-16.
    const std::string text = "a\u00e9\u20ac\U0001F6C1";
    EXPECT_EQ(GS::UniString(text).Units(), u"a\u00e9\u20ac\U0001F6C1");
    EXPECT_EQ(GS::UniString(text).ToUtf8(), text);
    // An overlong zero, an encoded surrogate and a sequence cut short: each becomes one
    // replacement character, not one per byte, and the dashes between them survive.
    EXPECT_EQ(GS::UniString("\xC0\x80-\xED\xA0\x80-\xE2\x82").Units(), u"\uFFFD-\uFFFD-\uFFFD");
}

} // namespace
