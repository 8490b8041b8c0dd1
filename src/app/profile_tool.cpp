// The profile tool: the same store the game opens, driven by a few sub-commands.
#include "app/profile_tool.h"

#include <charconv>
#include <memory>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/store/store.h"

namespace pv {

namespace {

namespace fs = std::filesystem;

// Runs one command against a profile database and reports through two streams and an exit code.
// RunProfileTool picks the handler from the first argument; Set and Delete receive the whole list,
// so their own arguments start at index 1. They check those arguments before OpenProfile, so a
// usage error leaves the store unopened. Each handler opens its own store and releases it on
// return. Messages about failures go to the error stream, which keeps the output of dump
// parseable.
constexpr int kOk = 0;
constexpr int kCannotOpen = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: pelvoran profile [--profile DIR] COMMAND\n"
    "  dump                  print every stored key with its kind and value as one JSON object\n"
    "  set KEY --int N       store the integer N under KEY\n"
    "  set KEY --text S      store the text S under KEY\n"
    "  delete KEY            remove KEY\n";

// Returns the usage code itself, so a handler can report and leave in one return statement.
int Usage(std::ostream& err, const std::string& problem) {
    err << "pelvoran profile: " << problem << "\n" << kUsageText;
    return kUsage;
}

// Accepts the text only when the number uses all of it: "12x" stops at the x, so ptr differs from
// end, and "3000000000" overflows int and sets ec. After a false return value may still have
// changed, as "12x" has already stored 12.
bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// A path that does not exist passes, and so does one whose state cannot be read; opening the store
// then decides. Only an existing non-folder is refused here.
bool IsUsableFolder(const fs::path& profileDir, std::ostream& err) {
    std::error_code ec;
    if (!fs::exists(profileDir, ec) || fs::is_directory(profileDir, ec)) return true;
    err << "pelvoran profile: " << profileDir.string() << " is not a folder\n";
    return false;
}

std::unique_ptr<Store> OpenProfile(const fs::path& profileDir, std::ostream& err) {
    if (!IsUsableFolder(profileDir, err)) return nullptr;
    std::string error;
    auto store = OpenSqliteStore((profileDir / kProfileFileName).string(), error);
    if (!store) err << "pelvoran profile: " << error << "\n";
    return store;
}

int Dump(const fs::path& profileDir, std::ostream& out, std::ostream& err) {
    if (!IsUsableFolder(profileDir, err)) return kCannotOpen;
    nlohmann::ordered_json all = nlohmann::ordered_json::object();
    std::error_code ec;
    // Looking must not create a profile where there was none.
    if (fs::exists(profileDir / kProfileFileName, ec)) {
        auto store = OpenProfile(profileDir, err);
        if (!store) return kCannotOpen;
        for (const Store::Entry& e : store->All()) {
            nlohmann::ordered_json item;
            item["kind"] = e.isInt ? "int" : "text";
            if (e.isInt) {
                item["value"] = e.intValue;
            } else {
                item["value"] = e.text;
            }
            all[e.key] = std::move(item);
        }
    }
    // Stored text may hold bytes that are not valid UTF-8, on which a plain dump() would throw;
    // the replace handler writes a substitute character instead. With no database file this prints
    // an empty object and succeeds.
    out << all.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    return kOk;
}

int Set(const fs::path& profileDir, const std::vector<std::string>& args, std::ostream& err) {
    // The command word is counted too: "set", KEY, the option and its value make four.
    if (args.size() != 4) return Usage(err, "set takes KEY and one of --int N or --text S");
    const std::string& key = args[1];
    const std::string& kind = args[2];
    const std::string& value = args[3];
    if (key.empty()) return Usage(err, "the key must not be empty");
    int number = 0;
    if (kind == "--int") {
        if (!ParseInt(value, number))
            return Usage(err, "--int needs a whole number that fits 32 bits, got \"" + value + "\"");
    } else if (kind != "--text") {
        return Usage(err, "set needs --int N or --text S, got \"" + kind + "\"");
    }
    auto store = OpenProfile(profileDir, err);
    if (!store) return kCannotOpen;
    if (kind == "--int") {
        store->SetInt(key, number);
    } else {
        store->SetString(key, value);
    }
    return kOk;
}

int Delete(const fs::path& profileDir, const std::vector<std::string>& args, std::ostream& err) {
    if (args.size() != 2) return Usage(err, "delete takes exactly one KEY");
    if (args[1].empty()) return Usage(err, "the key must not be empty");
    auto store = OpenProfile(profileDir, err);
    if (!store) return kCannotOpen;
    store->DeleteKey(args[1]);
    return kOk;
}

}  // namespace

int RunProfileTool(const fs::path& profileDir, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err) {
    if (args.empty()) return Usage(err, "no command given");
    const std::string& command = args[0];
    if (command == "help" || command == "--help" || command == "-h") {
        out << kUsageText;
        return kOk;
    }
    if (command == "dump") {
        if (args.size() != 1) return Usage(err, "dump takes no arguments");
        return Dump(profileDir, out, err);
    }
    if (command == "set") return Set(profileDir, args, err);
    if (command == "delete") return Delete(profileDir, args, err);
    return Usage(err, "unknown command \"" + command + "\"");
}

}  // namespace pv
