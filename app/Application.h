#pragma once

#include <functional>

class MainWindow;

namespace Kalvex {

// How the program runs; main() uses the defaults, tools and tests change
// the pause or watch the window appear.
struct StartOptions
{
    // How long the splash picture stands before the main window appears.
    int splashMs = 1500;
    // Called once the main window is shown.
    std::function<void(MainWindow&)> onShown;
};

// The whole program: application object and settings identity, language,
// splash, main window, event loop. Returns 0 in every case; an exception
// that escapes is reported on standard output and ends the program.
int RunApplication(int argc, char* argv[], const StartOptions& options = StartOptions());

} // namespace Kalvex
