// Asks a web server whether a newer version of the add-on exists.
#pragma once

#include <cstdint>
#include <string>

struct UpdateCheckResult {
    bool updateAvailable = false;
    // As the server sent it: not to be trusted.
    std::string updateLocation;
};

class UpdateChecker {
public:
    static UpdateChecker& Instance();

    void Configure(std::string address, std::uint32_t installedMajor, std::uint32_t installedMinor,
                   std::uint32_t installedPatch);
    // Blocks for at most a second. Every failure means "no update"; a failed transfer is noted on standard error.
    UpdateCheckResult Check();

private:
    bool Download(std::string& response) const;
    UpdateCheckResult ReadAnswer(const std::string& response) const;

    bool enabled = false;
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;
    std::string url;
};
