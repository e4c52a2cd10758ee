// Scripts: the steps that the stand-in plays in place of a user. The README gives the format.
#pragma once

#include "Host.hpp"

#include <stdexcept>

namespace StandIn {

// Its text is one line that names the step and the field.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Step {
    std::function<void(Host&)> action;
    // The host call of this step that fails, from 1; 0 for none.
    size_t fail = 0;
};

struct Script {
    Stories stories;
    std::vector<Step> steps;
};

struct StepResult {
    size_t calls;
    double seconds;
};

// Checks all that can be known before playing: everything but the ids of objects.
Script ParseScript(std::string_view text);
std::vector<StepResult> Play(const Script& script, Host& host);

} // namespace StandIn
