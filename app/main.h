#pragma once

// The entry of the application library: runs the start-up sequence and shows
// the app root. Returns the process exit code.
int appMain(int argc, char **argv);
