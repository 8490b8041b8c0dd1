// Data and save folder lookup.
#include "platform/core/paths.h"

#include <unistd.h>

#include <system_error>

namespace fs = std::filesystem;

namespace pv {

namespace {
// Finds the data folder by trying places in a fixed order, and keeps the save folder in one
// function-local static, which is empty until SetSaveDir is called.
fs::path& SaveDirSlot() {
    static fs::path dir;
    return dir;
}

fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // An unreadable link gives an empty path, which makes FindDataDir skip both places relative to
    // the executable.
    return ec ? fs::path{} : exe.parent_path();
}
}  // namespace

fs::path FindDataDir(const std::string& override) {
    if (!override.empty()) return fs::path(override);
    std::error_code ec;
    fs::path exeDir = ExecutableDir();
    if (!exeDir.empty()) {
        // Looking for the scenes folder inside avoids picking an unrelated folder named data.
        if (fs::is_directory(exeDir / "data" / "scenes", ec)) return exeDir / "data";
        fs::path installed = (exeDir / PV_DATA_FROM_BIN).lexically_normal();
        if (fs::is_directory(installed / "scenes", ec)) return installed;
    }
    return fs::path(PV_DATA_DIR);
}

fs::path SaveDir() {
    return SaveDirSlot();
}

void SetSaveDir(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    SaveDirSlot() = dir;
}

}  // namespace pv
