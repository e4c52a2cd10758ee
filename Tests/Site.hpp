// The tests' fixture: the stand-in host with the add-on running in it, spoken to in walls and tiles.
#pragma once

#include "Host.hpp"
#include "PlacedTiles.hpp"

#include <gmock/gmock.h>

using namespace StandIn;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

constexpr double kPi = std::numbers::pi;
constexpr const char* kLeft = "left";
constexpr const char* kRight = "right";

// 2.7 m high and 0.2 m thick, on a centred reference line.
Wall PlainWall(Point begin = {0, 0}, Point end = {5, 0}, double height = 2.7);
// Against the left face of the default PlainWall.
Wall Partition(double at, double height = 2.7);
Slab Floor(double level = 0);
// The same wall, turned about the origin and then moved.
Wall Moved(Wall wall, double angle, Point shift = {});
Point ClickBeside(const Wall& wall, const std::string& side);

std::filesystem::path BinFolder();

class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    ~TemporaryFolder() { std::filesystem::remove_all(path); }

    std::filesystem::path path;
};

struct SiteOptions {
    // Empty: the add-on's code as linked into the test program, so that a test can call its routines directly.
    std::filesystem::path addOn = BinFolder() / "Tiling.apx";
    bool loadLibrary = true;
};

inline const SiteOptions kLinked{.addOn = {}};
inline const SiteOptions kNotLoaded{.loadLibrary = false};

// A base, so that it outlives the host.
struct AddOnFile {
    std::optional<OS::Library> library;
};

// Has the stories -1, 0 and 1, at -3, 0 and 2.9 m. Every test that uses one also checks that no handle leaks.
class Site : private AddOnFile, public Host {
public:
    explicit Site(const SiteOptions& options = {});
    ~Site();

    void Tile(const std::string& wall, const std::string& side);
    void AddTiled(const std::string& id, const Wall& wall, const std::vector<std::string>& sides = {kLeft});
    void AddTiled(const std::string& id, const Slab& slab);

    template <typename Type = Wall>
    void Edit(const std::string& id, const std::function<void(std::type_identity_t<Type>&)>& edit)
    {
        Type element = std::get<Type>(Get(id).element);
        edit(element);
        Change(id, element);
    }

    // Of one side or of all, in the order of creation.
    std::vector<PlacedTile> Tiles(const std::string& host, const std::string& side = "") const;
    // Ascending, to a square centimetre.
    std::vector<double> Areas(const std::string& host, const std::string& side = "") const;
    Object& ObjectOf(const std::string& id) const { return std::get<Object>(Get(id).element); }
    template <typename Value = double>
    Value& ParameterOf(const std::string& object, const std::string& name) const
    {
        return std::get<Value>(std::ranges::find(ObjectOf(object).parameters, name, &Parameter::name)->value);
    }
    // "to:flags" for each link from the element.
    std::vector<std::string> Links(const std::string& from) const;
    // Everything about the host's tiles, as text to compare.
    std::string Describe(const std::string& host) const;
    // The reports since the last call; an alert's text begins with "!".
    std::vector<std::string> TakeReports();

    // Fails the service's nth call from now, or with 0 every one. An empty name fails nothing.
    void Fail(const std::string& service, size_t nth = 0, GSErrCode error = APIERR_GENERAL);
    // The services that the work calls, in order.
    std::vector<std::string> CallsOf(const std::function<void()>& work);

    // Puts wrapper(original, arguments...) in the slot.
    template <const auto& slot, typename Wrapper>
    void Wrap(const Wrapper& wrapper)
    {
        static std::optional<std::pair<Wrapper, decltype(slot.In(table))>> stored;
        stored.emplace(wrapper, slot.In(wrapped));
        slot.Put(wrapped, [](auto... arguments) -> GSErrCode { return stored->first(stored->second, arguments...); });
        exports.setServices(&wrapped);
    }

private:
    AddOnExports exports;
    ServiceTable wrapped = table;
};

// Whether the two lists hold the same regions in the world, in any order.
testing::AssertionResult SameRegions(const std::vector<PlacedTile>& actual, const std::vector<PlacedTile>& expected);
