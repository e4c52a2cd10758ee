/*
 * Runs the library's update check against a local HTTPS server and looks at what the user is
 * offered, what gets opened and what is written to standard error. A test hands Load a behaviour,
 * the server thread runs it when the request arrives, and the alert hook records the offer and
 * presses the chosen button. The mutex guards the behaviour, which the test thread sets and the
 * server thread calls. Load clears the recorded offers, openings and reports first, so checks
 * after it concern that one load.
 */
#include "HostControl.hpp"
#include "Loopback.hpp"
#include "Site.hpp"

#include <future>
#include <httplib.h>

// The sanitizer's count of heap bytes in use. GCC ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes(); // NOLINT(bugprone-reserved-identifier)

namespace {

// The major is pasted in as raw JSON, so a case can pass 4.0 or a quoted "4". The location is not
// escaped either, so callers must write it with JSON escapes.
std::string Answer(const std::string& major, int minor, int patch,
                   const std::string& location = "https://localhost/new")
{
    return R"({"changelog": [1], "version": {"major": )" + major + R"(, "minor": )" + std::to_string(minor) +
           R"(, "patch": )" + std::to_string(patch) + R"(}, "update_location": ")" + location + R"("})";
}

// An HTTPS server on loopback in place of the maker's, and a user who answers every offer with one button.
class UpdateCheck : public testing::Test {
protected:
    UpdateCheck()
    {
        // A client that gives up closes its connection while the server may still be writing. The
        // default action of SIGPIPE would then end the whole test process.
        std::signal(SIGPIPE, SIG_IGN);
        server.Get("/zelvo_update/zelvo_update.php",
                   [this](const httplib::Request& request, httplib::Response& response) {
                       const std::lock_guard lock(mutex);
                       // The behaviour runs with the mutex held, so one that blocks also holds up
                       // the next Load. A request with another id gets an empty answer, which
                       // yields no offer.
                       if (request.get_param_value("id") == "tiling")
                           respond(response);
                   });
        server.Get("/moved",
                   [](const httplib::Request&, httplib::Response& response) { response.body = Answer("4", 0, 0); });
        loopback = Loopback{server.bind_to_any_port("127.0.0.1"), true};
        serving = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::yield();

        // The button is read when the alert appears, so a test can change it between loads.
        HostControl::Hooks().answerAlert = [this](const DG::Alert& alert) {
            offers.push_back(alert);
            return button;
        };
    }

    ~UpdateCheck() override
    {
        loopback.reset();
        // Stopping makes listen_after_bind return, so the join can finish. The join must come
        // before the members go, because handlers use the mutex and the behaviour, which are
        // destroyed before the server.
        server.stop();
        serving.join();
    }

    // Loads the library, which must succeed whatever the server does. Answers what went to standard error.
    std::string Load(const std::function<void(httplib::Response&)>& behaviour)
    {
        {
            // The lock ends with this block. Held during the load, it would keep the handler from
            // answering.
            const std::lock_guard lock(mutex);
            respond = behaviour;
        }
        offers.clear();
        site.opened.clear();
        site.reports.clear();
        testing::internal::CaptureStderr();
        site.Menu(1);
        std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_THAT(site.reports.at(site.reports.size() - 1).text, testing::EndsWith("textures"));
        return errors;
    }

    std::string Load(const std::string& body, int status = 200)
    {
        // Captures copies, because the behaviour stays stored after this call returns.
        return Load([=](httplib::Response& response) {
            response.status = status;
            response.body = body;
        });
    }

    Site site{kNotLoaded};
    short button = 1;
    std::vector<DG::Alert> offers;

private:
    httplib::SSLServer server{CERTIFICATE_FOLDER "/server.crt", CERTIFICATE_FOLDER "/server.key"};
    std::thread serving;
    std::mutex mutex;
    std::function<void(httplib::Response&)> respond;
};

// The cases place the running version at 3.9.1: 3.10.0 is newer though it sorts lower as text, and
// 2.99.99 is older because the major decides first. A major may reach 4294967295, the largest
// 32-bit unsigned value. Missing minor and patch numbers do not prevent an offer. The half
// document is cut at 70 characters, just after a complete version object, so a readable version
// alone is not enough.
TEST_F(UpdateCheck, OffersOnlyANewerVersion)
{
    const std::string deep(100000, '[');
    const struct {
        const char* name;
        std::string body;
        bool offered;
        int status = 200;
    } cases[] = {
        {"a newer patch", Answer("3", 9, 2), true},
        {"a newer minor, as a number", Answer("3", 10, 0), true},
        {"a newer major", Answer("4294967295", 0, 0), true},
        {"the same", Answer("3", 9, 1), false},
        {"older", Answer("2", 99, 99), false},
        {"a major that is text", Answer("\"4\"", 99, 0), false},
        {"a major with a fraction", Answer("4.0", 99, 0), false},
        {"a major with an exponent", Answer("4e0", 99, 0), false},
        {"a negative major", Answer("-4", 99, 0), false},
        {"an exponent that overflows", "0.0000000001e-2147483639", false},
        {"the same in an ignored member", R"({"x": 0.0000000001e-2147483639, "version": {"major": 4}})", true},
        {"a major that is too large", Answer("4294967296", 99, 0), false},
        {"a version that is no object", R"({"version": 4})", false},
        {"two documents", Answer("4", 0, 0) + "{}", false},
        {"half a document", Answer("4", 0, 0).substr(0, 70), false},
        {"nothing", "", false},
        {"an error page", "<html>Not found</html>", false, 404},
        {"an answer under an error status", Answer("4", 0, 0), true, 500},
        {"a megabyte of brackets", std::string(1000000, '['), false},
        {"deep but well formed", R"({"x": )" + deep + std::string(deep.size(), ']') + R"(, "version": {"major": 4}})",
         true},
    };
    for (const auto& test : cases) {
        // Rejected answers must be silent too: nothing may reach standard error, whatever the body
        // or status.
        EXPECT_EQ(Load(test.body, test.status), "") << test.name;
        EXPECT_EQ(offers.size(), test.offered ? 1 : 0) << test.name;
    }
}

TEST_F(UpdateCheck, TakesAnAnswerOfUpTo2MiBAndKeepsNoneOfIt)
{
    constexpr size_t kLimit = size_t{2} << 20;
    // Sent in pieces, so that the server holds no copy that would be counted.
    const auto paddedTo = [](size_t size) {
        return [size](httplib::Response& response) {
            response.set_content_provider(
                size, "application/json", [](size_t sent, size_t left, httplib::DataSink& sink) {
                    // The first piece is the real answer and the rest is spaces, which JSON allows
                    // after a document. The last piece shrinks to what is left, so the body is
                    // exactly the requested size.
                    const std::string piece =
                        sent == 0 ? Answer("4", 0, 0) : std::string(std::min<size_t>(left, 16384), ' ');
                    return sink.write(piece.data(), piece.size());
                });
        };
    };
    // The libraries keep what their first transfer sets up.
    Load("");
    const size_t before = __sanitizer_get_current_allocated_bytes();
    EXPECT_EQ(Load(paddedTo(kLimit)), "");
    EXPECT_EQ(offers.size(), 1);
    // Growth must stay under 1 MiB, which a retained 2 MiB body would exceed.
    EXPECT_LT(__sanitizer_get_current_allocated_bytes(), before + kLimit / 2);

    EXPECT_THAT(Load(paddedTo(kLimit + 1)), testing::StartsWith("curl_easy_perform() failed: "));
    EXPECT_THAT(offers, IsEmpty());
}

TEST_F(UpdateCheck, FollowsARedirectAndOpensTheDownloadOnlyOnUpdate)
{
    const auto redirect = [](httplib::Response& response) { response.set_redirect("/moved"); };
    Load(redirect);
    EXPECT_THAT(site.opened, ElementsAre("https://localhost/new"));
    const DG::Alert offer = offers.at(0);
    EXPECT_EQ(offer.type, -2);
    EXPECT_EQ(offer.title.ToUtf8(), "Warning!");
    EXPECT_THAT(offer.largeText.ToUtf8(), testing::HasSubstr("not up to date. Click the \"Update\" button"));
    EXPECT_THAT(offer.buttons, ElementsAre(GS::UniString("Update"), GS::UniString("Cancel")));

    button = 2;
    Load(redirect);
    EXPECT_EQ(offers.size(), 1);
    EXPECT_THAT(site.opened, IsEmpty());
}

TEST_F(UpdateCheck, OpensNothingButWebAddresses)
{
    // The share address is JSON-escaped here and decodes to two backslashes, share, one backslash
    // and setup.exe. The last address fails because of its leading space.
    for (const char* address : {"", "calc.exe", R"(\\\\share\\setup.exe)", "file:///setup.exe", " https://localhost"}) {
        Load(Answer("4", 0, 0, address));
        EXPECT_THAT(site.opened, IsEmpty()) << address;
        EXPECT_EQ(site.TakeReports().at(0), "The update was not opened: its address is not a web address.");
    }
    Load(Answer("4", 0, 0, "http://localhost/new"));
    EXPECT_THAT(site.opened, ElementsAre("http://localhost/new"));
}

TEST_F(UpdateCheck, GivesUpOnAStalledServer)
{
    std::promise<void> release;
    // The future is shared because std::function needs a copyable callable. Load returns on the
    // client's timeout while the handler is still waiting.
    const std::string errors = Load([held = release.get_future().share()](httplib::Response&) { held.wait(); });
    release.set_value();
    EXPECT_EQ(errors, "curl_easy_perform() failed: Timeout was reached\n");
    EXPECT_THAT(offers, IsEmpty());
}

TEST_F(UpdateCheck, RefusesAnUntrustedCertificate)
{
    loopback->trusted = false;
    EXPECT_THAT(Load(Answer("4", 0, 0)), testing::StartsWith("curl_easy_perform() failed: SSL peer certificate"));
    EXPECT_THAT(offers, IsEmpty());
}

TEST_F(UpdateCheck, TheParserAllocatesFromTheHostAndSurvivesItsRefusal)
{
    for (int refused = 1; refused <= 3; ++refused) {
        // Refuses a single allocation by its position. With refused at 2, the first request
        // passes, the second fails and later ones pass. Each round installs a new counter starting
        // at 0.
        HostControl::Hooks().refuseAllocation = [refused, seen = 0]() mutable { return ++seen == refused; };
        Load(Answer("4", 0, 0));
        EXPECT_THAT(offers, IsEmpty()) << refused;
    }
}

} // namespace
