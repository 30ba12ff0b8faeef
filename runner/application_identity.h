#pragma once

// Names the running application after its installed desktop entry and gives
// its windows the installed icon, so the desktop's launcher, task bar and dock
// show one application. Call once the application object exists.
void applyApplicationIdentity();
