#include "sim/BoardProfiles.h"

#include "sim/SimUnit.h"

namespace {

// Plain registers: they hold what was last written, nothing else.
void PlainBoard(SimUnit&) {}

// The board families. Their services are added here as they are simulated.
void KxrBoard(SimUnit&) {}
void QmzBoard(SimUnit&) {}
void Xol00ctBoard(SimUnit&) {}

struct Profile {
    const char* name;
    void (*setUp)(SimUnit&);
};

constexpr Profile kProfiles[] = {
    {"plain", PlainBoard},
    {"kxr", KxrBoard},
    {"qmz", QmzBoard},
    {"xol00ct", Xol00ctBoard},
};

const Profile* Find(const std::string& name)
{
    for (const Profile& p : kProfiles)
        if (name == p.name)
            return &p;
    return nullptr;
}

} // namespace

bool IsBoardProfile(const std::string& name)
{
    return Find(name) != nullptr;
}

std::vector<std::string> BoardProfileNames()
{
    std::vector<std::string> names;
    for (const Profile& p : kProfiles)
        names.emplace_back(p.name);
    return names;
}

bool ApplyBoardProfile(SimUnit& unit)
{
    const Profile* p = Find(unit.Board());
    if (!p)
        return false;
    p->setUp(unit);
    return true;
}
