/*
 * Maps module numbers to loaded modules and decodes the resources found in them. A read goes from
 * the module number through the open modules to OS::ReadResource, and a Reader then takes the
 * bytes off the front. An unknown module or a missing resource gives empty bytes, which a Reader
 * turns into zeros and empty texts.
 */
#include "RS/Resources.hpp"

#include <map>

namespace {

std::map<GSResModule, OS::ModuleHandle>& OpenModules()
{
    static std::map<GSResModule, OS::ModuleHandle> modules;
    return modules;
}

std::string_view Read(GSResModule module, std::string_view kind, const std::string& name)
{
    const auto found = OpenModules().find(module);
    return found == OpenModules().end() ? std::string_view() : OS::ReadResource(found->second, kind, name);
}

std::string Numbered(Int32 id)
{
    return std::string("#").append(std::to_string(id));
}

} // namespace

GSResModule RSInitModuleImageCache(OS::ModuleHandle module)
{
    // Numbers start at 1, and one that was removed is not given out again.
    static GSResModule last = 0;
    OpenModules()[++last] = module;
    return last;
}

void RSRemoveModuleImageCache(GSResModule module)
{
    OpenModules().erase(module);
}

bool RSGetIndString_ParamAdapter(GS::UniString* text, Int32 list, Int32 position, GSResModule module)
{
    RS::Reader entries(module, "STRS", list);
    // Position 3 skips two texts. A list that ends sooner stops the loop.
    for (Int32 i = 1; i < position && !entries.AtEnd(); ++i)
        entries.Text();
    if (position < 1 || entries.AtEnd())
        return false;
    *text = entries.Text();
    return true;
}

namespace RS {

Reader::Reader(GSResModule module, std::string_view kind, Int32 id) : rest(Read(module, kind, Numbered(id)))
{
    // Word takes the four count bytes off first, so a count of 10 leaves at most the 10 bytes
    // after them.
    const UInt32 size = Word();
    rest = rest.substr(0, size);
}

std::string_view Reader::Bytes(size_t count)
{
    const std::string_view bytes = rest.substr(0, count);
    rest.remove_prefix(bytes.size());
    return bytes;
}

short Reader::Short()
{
    const std::string_view bytes = Bytes(2);
    if (bytes.size() < 2)
        return 0;
    // The low byte comes first: 34 12 in hexadecimal gives 0x1234. As a signed char, a low byte
    // from 0x80 up would overwrite the high one.
    return static_cast<short>(static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8);
}

UInt32 Reader::Word()
{
    // Without the cast a negative low half would set all the high bits.
    const UInt32 low = static_cast<std::uint16_t>(Short());
    const UInt32 high = static_cast<std::uint16_t>(Short());
    return high << 16 | low;
}

GS::UniString Reader::Text()
{
    // With no closing zero, find gives npos and Bytes takes all that is left.
    GS::UniString text(Bytes(rest.find('\0')));
    Bytes(1);
    return text;
}

GS::UniString Reader::WideText()
{
    std::u16string units;
    for (short unit = Short(); unit != 0; unit = Short())
        units += static_cast<char16_t>(unit);
    return GS::UniString(units);
}

std::string_view ReadImage(GSResModule module, Int32 id)
{
    // An icon group's head and the description of its first image stand before that image's number.
    constexpr size_t kImageNumberOffset = 18;
    Reader group(Read(module, OS::kIconGroupKind, std::string("I").append(std::to_string(id)).append("&96")));
    group.Bytes(kImageNumberOffset);
    return Read(module, OS::kIconKind, Numbered(group.Short()));
}

} // namespace RS
