// The floors of the house: each folder of the program includes headers of its
// own folder and of the floors below it, never of a floor above it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Floor {
    const char* folder;                  // from the repository root
    std::vector<const char*> mayInclude; // besides its own folder
};

// The folders a header's path starts with, the deeper ones first so that
// platform/settings/ is told from platform/.
const std::vector<Floor>& Floors() {
    static const std::vector<Floor> floors = {
        {"platform/settings", {"platform"}},
        {"platform", {}},
        {"link", {"platform", "platform/settings"}},
        {"compiler", {"platform", "platform/settings"}},
        {"terminal", {"platform", "platform/settings", "link", "compiler"}},
        {"ide", {"platform", "platform/settings", "link", "compiler", "terminal"}},
        {"config", {"platform", "platform/settings", "link"}},
        {"carousel", {"platform", "platform/settings", "link"}},
        // The thread-winding panel asks its service code through the
        // carousel's shared password prompt.
        {"panels", {"platform", "platform/settings", "link", "carousel"}},
        {"app",
         {"platform", "platform/settings", "link", "compiler", "terminal", "ide", "config", "carousel", "panels"}},
        // The simulated board shares no code with the program.
        {"sim", {}},
    };
    return floors;
}

// The floor a repository path belongs to, or "" for a folder outside them.
std::string FloorOf(const std::string& path) {
    for (const Floor& f : Floors()) {
        const std::string folder = f.folder;
        if (path.compare(0, folder.size() + 1, folder + "/") == 0) return folder;
    }
    return "";
}

struct Crossing {
    std::string file;
    std::string header;
};

std::vector<Crossing> IncludesAbove(const Floor& floor) {
    const fs::path root = MORVAN_SOURCE_DIR;
    std::set<std::string> allowed(floor.mayInclude.begin(), floor.mayInclude.end());
    allowed.insert(floor.folder);
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Crossing> crossings;
    for (const auto& entry : fs::recursive_directory_iterator(root / floor.folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string file = fs::relative(entry.path(), root).generic_string();
        if (FloorOf(file) != floor.folder) continue; // a deeper floor of its own
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, m, include)) continue;
            const std::string header = m[1];
            const std::string to = FloorOf(header);
            if (!to.empty() && !allowed.count(to)) crossings.push_back({file, header});
        }
    }
    return crossings;
}

class Layers : public ::testing::TestWithParam<Floor> {};

TEST_P(Layers, AFolderIncludesOnlyItselfAndTheFloorsBelowIt) {
    const std::vector<Crossing> crossings = IncludesAbove(GetParam());
    for (const Crossing& c : crossings) ADD_FAILURE() << c.file << " includes " << c.header;
    EXPECT_TRUE(crossings.empty());
}

std::string FloorName(const ::testing::TestParamInfo<Floor>& info) {
    std::string name = info.param.folder;
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Folders, Layers, ::testing::ValuesIn(Floors()), FloorName);

} // namespace
