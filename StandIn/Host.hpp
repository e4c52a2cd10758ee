// The stand-in host: runs one add-on on one project, and does what a user would do. One exists at a time.
#pragma once

#include "DG/Panels.hpp"
#include "HostState.hpp"

namespace StandIn {

struct AddOnExports {
    decltype(&GetExportedFuncAddrs) getEntryPoints;
    decltype(&SetImportedFuncAddrs) setServices;
};

// Throws std::runtime_error when the library is not an add-on.
AddOnExports FindExports(const OS::Library& library);

class Host : public HostState {
public:
    explicit Host(Stories stories = {});
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    ~Host();

    // Throws std::runtime_error when the add-on refuses.
    void Start(const AddOnExports& exports);
    // Closes the palette and frees the add-on. Answers the number of handles and pointers that it still holds.
    size_t Stop();

    // The user's actions. An id that does not exist throws std::out_of_range.
    void Add(const std::string& id, const Element& element);
    void Change(const std::string& id, const Element& element);
    void Copy(const std::string& source, const std::string& id, const Element& element);
    void Delete(const std::string& id);
    void Select(const std::vector<std::string>& ids);
    void Menu(Int32 item);
    // False when the palette shows no such tool, or it is disabled.
    bool Press(const std::string& tool, Answers userAnswers = {});

    void Notify(ElementEvent event, const Entry& entry, const std::optional<API_Element>& parentRecord = {});
    void SendToPalette(PaletteMessage message, void* parameter = nullptr) const;
    // Null when it does not exist.
    DG::Palette* Palette() const;
    Entry& Get(const std::string& id) const;

    const ServiceTable table;

private:
    void DeleteEntry(Entry& entry);
    void AnnounceSelection();

    API_EntryPoints entryPoints{};
    bool running = false;
    size_t blocksBefore;
};

} // namespace StandIn
