#pragma once

// Start-up, the event loop and shutdown; returns only if no window could be made.
int RunProgram(int argc, char** argv);
