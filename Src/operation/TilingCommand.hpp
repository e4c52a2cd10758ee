// The command behind the palette's tools: tiles the selected walls and slabs.
#pragma once

// Asks the user everything before it creates anything, so that a refusal or a cancel leaves the project as it was.
void TileSelection();
