#include "platform/WindowContents.h"

#include <utility>

namespace {
bool g_atFirstShow = false;
} // namespace

void SetContentsBuiltAtFirstShow(bool on) { g_atFirstShow = on; }

void WindowContents::Start(std::function<void()> build)
{
    m_build = std::move(build);
    if (!g_atFirstShow)
        Ensure();
}

void WindowContents::Ensure()
{
    // Taken out first: what the build calls may ask for the contents again.
    if (auto build = std::exchange(m_build, nullptr))
        build();
}
