// The application: command line, the windowed game, headless runs and the profile tool.
#pragma once

namespace pv {
int RunApp(int argc, char** argv);
}
