#pragma once

// The hourglass over the whole application while a command runs; the normal
// cursor comes back with Restore() or at the end of the scope.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor() { Restore(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    void Restore();

private:
    bool m_on = true;
};
