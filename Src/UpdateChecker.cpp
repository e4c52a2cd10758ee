/*
 * Downloads a small JSON answer with libcurl and compares the version in it with the installed
 * one. Configure has to come first, since Check returns an empty result without contacting the
 * server until then. Check passes the text from Download to ReadAnswer, which treats missing or
 * mistyped members as absent. The parser takes its memory from the host, and a failed allocation
 * travels as an exception up to Check, which turns it into "no update".
 */
#include "UpdateChecker.hpp"

#include "GS/Memory.hpp"

#include <charconv>
#include <cstdio>
#include <curl/curl.h>
#include <memory>
#include <rapidjson/document.h>
#include <tuple>

namespace {

// The limit covers the whole transfer, connecting included.
constexpr long kTransferSeconds = 1;
// Parsing can take thirty times the size of an answer.
constexpr size_t kLargestAnswer = size_t{2} * 1024 * 1024;

// RapidJSON does not test its allocations, so a failure has to throw.
struct HostAllocator {
    // Tells RapidJSON that blocks have to be handed back through Free.
    static constexpr bool kNeedFree = true;

    static void* Malloc(size_t size) { return Realloc(nullptr, 0, size); }
    static void* Realloc(void* block, size_t /*oldSize*/, size_t size)
    {
        void* resized = BMReallocPtr(block, size);
        if (resized == nullptr)
            throw std::bad_alloc();
        return resized;
    }
    static void Free(void* block) { BMKillPtr(block); }
};

// ParseJson passes the reader this type and not its base, so the RawNumber here hides the
// inherited one and is the one called.
struct JsonDocument
    : rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<HostAllocator>, HostAllocator> {
    // The reader hands in each number as text. One that cannot be a version number becomes null.
    bool RawNumber(const char* digits, rapidjson::SizeType length, bool /*copy*/)
    {
        std::uint32_t number = 0;
        const auto [end, error] = std::from_chars(digits, digits + length, number);
        // The whole text has to be used up: 9 is kept, while -1, 1.5 and 4294967296, which is one
        // too large for 32 bits, become null.
        return error == std::errc() && end == digits + length ? Uint(number) : Null();
    }
};

using JsonValue = JsonDocument::ValueType;

bool ParseJson(const std::string& text, JsonDocument& document)
{
    // The recursive parser would let a deeply nested answer overflow the host's stack, and RapidJSON's conversion to
    // floating point reads outside a table for a number such as 0.0000000001e-2147483639.
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    // The reader's own stack uses the throwing allocator as well.
    rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, HostAllocator> reader;
    rapidjson::StringStream input(text.c_str());
    // The argument is ignored because it is the base type, whose RawNumber would be called
    // instead. Populate takes the finished value over only when this returns true.
    auto read = [&](auto& /*base*/) { return !reader.Parse<kFlags>(input, document).IsError(); };
    document.Populate(read);
    return !reader.HasParseError();
}

// A null value where there is no such member.
const JsonValue& GetJsonMember(const JsonValue& value, const char* name)
{
    // Static, so that the reference returned outlives the call. Since it is not an object, a
    // lookup inside a missing member finds nothing either.
    static const JsonValue missing;
    if (!value.IsObject())
        return missing;
    const auto member = value.FindMember(name);
    return member == value.MemberEnd() ? missing : member->value;
}

// Leaves the number as it was when the member is missing or no unsigned integer, so the caller's
// starting value stands.
bool GetJsonUintMember(const JsonValue& value, const char* name, std::uint32_t& number)
{
    const JsonValue& member = GetJsonMember(value, name);
    if (member.IsUint())
        number = member.GetUint();
    return member.IsUint();
}

bool GetJsonStringMember(const JsonValue& value, const char* name, std::string& text)
{
    const JsonValue& member = GetJsonMember(value, name);
    if (member.IsString())
        text = member.GetString();
    return member.IsString();
}

// No exception may cross libcurl; a short count fails the transfer instead.
size_t WriteResponseCallback(char* data, size_t size, size_t count, void* response) noexcept
{
    std::string& answer = *static_cast<std::string*>(response);
    // Each stored chunk has passed this test, so the answer never exceeds the limit and the
    // subtraction cannot wrap. With 10 bytes of room left, a chunk of 11 is refused.
    if (size * count > kLargestAnswer - answer.size())
        return 0;
    try {
        answer.append(data, size * count);
        return size * count;
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

UpdateChecker& UpdateChecker::Instance()
{
    static UpdateChecker checker;
    return checker;
}

void UpdateChecker::Configure(std::string address, std::uint32_t installedMajor, std::uint32_t installedMinor,
                              std::uint32_t installedPatch)
{
    url = std::move(address);
    major = installedMajor;
    minor = installedMinor;
    patch = installedPatch;
    enabled = true;
}

UpdateCheckResult UpdateChecker::Check()
{
    try {
        std::string response;
        return enabled && Download(response) ? ReadAnswer(response) : UpdateCheckResult();
    } catch (const std::bad_alloc&) {
        return {};
    }
}

bool UpdateChecker::Download(std::string& response) const
{
    // The handle is released on each way out, and curl_easy_init can return null.
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    if (!handle)
        return false;

    curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, WriteResponseCallback);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &response);
    curl_easy_setopt(handle.get(), CURLOPT_TIMEOUT, kTransferSeconds);
    // Has the operating system's certificate store used. The option is read as a long through
    // variable arguments, hence the explicit type.
    curl_easy_setopt(handle.get(), CURLOPT_SSL_OPTIONS, long{CURLSSLOPT_NATIVE_CA});

    const CURLcode code = curl_easy_perform(handle.get());
    // The code speaks for the transfer alone. A page sent with an HTTP error status also arrives
    // as success and goes to ReadAnswer, where text that is not JSON means no update.
    if (code != CURLE_OK)
        std::fprintf(stderr, "curl_easy_perform() failed: %s\n", curl_easy_strerror(code));
    return code == CURLE_OK;
}

UpdateCheckResult UpdateChecker::ReadAnswer(const std::string& response) const
{
    JsonDocument root;
    if (!ParseJson(response, root))
        return {};

    const JsonValue& version = GetJsonMember(root, "version");
    // Zeros stand in for absent numbers. Without a version the answer counts as 0.0.0, which is
    // newer than nothing; with only a major number of 4 it counts as 4.0.0.
    std::uint32_t latestMajor = 0;
    std::uint32_t latestMinor = 0;
    std::uint32_t latestPatch = 0;
    GetJsonUintMember(version, "major", latestMajor);
    GetJsonUintMember(version, "minor", latestMinor);
    GetJsonUintMember(version, "patch", latestPatch);

    UpdateCheckResult result;
    GetJsonStringMember(root, "update_location", result.updateLocation);
    // Compared from left to right, the first difference deciding: 3.10.0 is newer than 3.9.1
    // because 10 exceeds 9, whatever the patch numbers. Equal versions give no update.
    result.updateAvailable = std::tie(latestMajor, latestMinor, latestPatch) > std::tie(major, minor, patch);
    return result;
}
