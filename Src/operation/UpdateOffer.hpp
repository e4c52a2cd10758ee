// Offers a newer version of the add-on to the user.
#pragma once

// Returns when the check, and any alert that it shows, is over.
void CheckForUpdate();
