// The profile tool: inspect and edit a player's save from the command line.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace pv {

// Runs one of `dump`, `set KEY --int N`, `set KEY --text S`, `delete KEY` on the profile database in
// `profileDir`. Returns 0 on success, 1 when the profile cannot be opened, 2 on a usage error.
int RunProfileTool(const std::filesystem::path& profileDir, const std::vector<std::string>& args,
                   std::ostream& out, std::ostream& err);

}  // namespace pv
