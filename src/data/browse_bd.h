#pragma once

// The database selection window: opens inside the frame with a window
// context of its own, or comes to the front when it is open already.
void BrowseBD();
