// The tile library beside the add-on's file, and the folder in which it looks for textures.
#pragma once

#include <string_view>

// The blank in the second group is part of the IDs that the library parts carry.
inline constexpr struct {
    std::string_view wall = "{D361AB1E-C84F-4DA6-9347-F81D6AF4027C}-{00000000 0000-0000-0000-000000000000}";
    std::string_view slab = "{9E389B03-B6B4-4BC9-BDEC-D4A38A514FE1}-{00000000 0000-0000-0000-000000000000}";
} tileLibPartIds;

// Checks for an update, adds the library to the project and tells it the texture folder.
void LoadTilingLibrary();

// Lets the user pick the texture folder. The library hears of it at the next LoadTilingLibrary.
void ChooseTexturesFolder();

bool IsTexturesFolderChanged();
void SetTexturesFolderChanged(bool changed);
