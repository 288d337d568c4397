#pragma once
#include <functional>

// Whether windows build their costly contents (pages, grids, charts, editors)
// the first time they are shown instead of in their constructors. The program
// turns it on before it creates its windows: it starts sooner, and a window
// that is never opened costs no memory. It is off unless turned on, so a
// window made on its own (as a test makes it) is whole after its constructor.
void SetContentsBuiltAtFirstShow(bool on);

// The contents of one window, built at once or at the window's first show:
//
//     m_contents.Start([this] { BuildPages(); });   // end of the constructor
//     void setVisible(bool visible) override
//     {
//         if (visible)
//             m_contents.Ensure();
//         QDialog::setVisible(visible);
//     }
class WindowContents {
public:
    // Builds now, unless contents wait for the first show.
    void Start(std::function<void()> build);
    // Builds them when they are not built yet.
    void Ensure();
    bool Built() const { return !m_build; }

private:
    std::function<void()> m_build;
};
