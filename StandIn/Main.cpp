// standin-host: loads the add-on, plays a script, and writes what came of it.

#include "HostControl.hpp"
#include "Json.hpp"
#include "Output.hpp"

#include <fstream>
#include <iostream>

namespace {

using namespace StandIn;

// Failures to load or write end with 1; a bad command line or script ends with 2.
constexpr int kExitFailed = 1;
constexpr int kExitBadInput = 2;

struct Options {
    std::string script;
    std::string state;
    std::string picture;
    // When empty, Run takes Tiling.apx from the folder of this program.
    std::string addOn;
    bool trace = false;
};

std::optional<Options> ReadOptions(const std::vector<std::string>& arguments)
{
    Options options;
    // The map points into options, so one branch below can fill any of the three names.
    const std::map<std::string, std::string*> files = {
        {"--state", &options.state}, {"--picture", &options.picture}, {"--add-on", &options.addOn}};
    // The word after a file option is its value even if it starts with a dash: "--state --trace"
    // names the file "--trace". An option without a value, an unknown option or a second script
    // refuses the whole line.
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--trace")
            options.trace = true;
        else if (files.contains(argument) && i + 1 < arguments.size() && !arguments[i + 1].empty())
            *files.at(argument) = arguments[++i];
        else if (!argument.starts_with("-") && options.script.empty())
            options.script = argument;
        else
            return std::nullopt;
    }
    return options.script.empty() ? std::nullopt : std::optional(options);
}

std::filesystem::path PathOf(const std::string& text)
{
    // Going through u8string makes the path read the bytes as UTF-8 on every platform.
    return std::u8string(text.begin(), text.end());
}

void WriteFile(const std::string& name, const std::string& contents)
{
    std::ofstream file(PathOf(name), std::ios::binary);
    file << contents;
    // Closing writes out what is still buffered, so the check below also sees a late failure such
    // as a full disk.
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + name);
}

void Run(const Options& options)
{
    const std::optional<std::string> text = ReadFile(PathOf(options.script));
    if (!text)
        throw ScriptError("cannot be read");
    const Script script = ParseScript(*text);

    // The address of a constant in this program leads to its own module, and so to its folder.
    const IO::Location addOn(options.addOn.empty()
                                 ? OS::ModulePath(OS::ModuleOf(&kExitFailed)).replace_filename("Tiling.apx")
                                 : PathOf(options.addOn));
    // Declared before the host and so destroyed after it, because the host's destructor may still
    // call the add-on.
    std::optional<OS::Library> library;
    Host host(script.stories);
    // Set after the host is made and before Start, so that loading is traced too. The host's
    // destructor clears the hook.
    if (options.trace)
        HostControl::Hooks().debugOutput = [](std::string_view trace) { std::cerr << trace; };
    try {
        host.Start(FindExports(library.emplace(addOn.Native())));
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("cannot load the add-on " + addOn.ToPath().ToUtf8() + ": " + error.what());
    }

    const std::vector<StepResult> steps = Play(script, host);
    // Stopping before the output lets the state file hold the leak count, and the list below
    // include reports made while closing.
    const size_t leaked = host.Stop();

    for (const Report& report : host.reports)
        std::cout << (report.alert ? "alert: " : "report: ") << report.text << '\n';
    std::cout << '\n' << TilesAsTable(host.project);
    if (!options.state.empty())
        WriteFile(options.state, StateAsJson(host, steps, leaked));
    if (!options.picture.empty()) {
        WriteFile(options.picture, PictureAsSvg(host.project));
        std::cout << "\nThe picture is in " << options.picture << '\n';
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = ReadOptions(OS::Arguments(argc, argv));
    if (!options) {
        std::cerr << "usage: standin-host SCRIPT [--state FILE.json] [--picture FILE.svg] [--add-on FILE] [--trace]\n";
        return kExitBadInput;
    }
    try {
        Run(*options);
        return 0;
    } catch (const ScriptError& error) {
        // ScriptError has its own handler so that the message names the script and the exit code
        // is 2.
        std::cerr << "standin-host: " << options->script << ": " << error.what() << '\n';
        return kExitBadInput;
    } catch (const std::exception& error) {
        std::cerr << "standin-host: " << error.what() << '\n';
        return kExitFailed;
    }
}
