#pragma once
#include <QString>

#include <cstdint>

// The carousel status poll of the Debug page, without a window: what it reads,
// in which order and under which conditions, what it stores in the status
// arrays (carousel/status/CamStatus.h) and what it hands to the page.

// Where the poll reads from.
class CamStatusSource {
public:
    virtual ~CamStatusSource() = default;
    // count registers from first into words[0..count): 0, or non-zero when the read failed.
    virtual int Regs(uint16_t first, uint16_t count, uint16_t* words) = 0;
    // A board memory value of width bytes: 0, or non-zero when the read failed.
    virtual int Mem(uint32_t address, uint16_t width, uint32_t* value) = 0;
};

// The board at BoardNodeId, through the register exchange and the memory window.
class CamBoardSource : public CamStatusSource {
public:
    int Regs(uint16_t first, uint16_t count, uint16_t* words) override;
    int Mem(uint32_t address, uint16_t width, uint32_t* value) override;
};

// What the poll shows, by component name.
class CamStatusView {
public:
    virtual ~CamStatusView() = default;
    // An edit's text or a label's caption.
    virtual void Text(const QString& control, const QString& text) = 0;
    virtual void Hint(const QString& control, const QString& hint) = 0;
    virtual void Led(const QString& control, bool on) = 0;
    // A pie indicator's wedge, in degrees.
    virtual void Pie(const QString& control, int startAngle, int endAngle) = 0;
    virtual void Checked(const QString& control, bool on) = 0;
    // The vision speed combo (the window leaves it alone while its list is open).
    virtual void ComboIndex(const QString& control, int index) = 0;
    virtual void Shown(const QString& control, bool shown) = 0;
    // Lime when on, the button face otherwise.
    virtual void Lime(const QString& control, bool on) = 0;
};

// Sub-pages of the Debug page.
enum CamDebugSubPage { CamSubPlates = 0, CamSubDispensers = 1, CamSubVision = 2, CamSubInfo = 3 };

struct CamPollConditions {
    bool masterIsKxr = false;   // the machine master setting of the record is non-zero
    bool ioWindowShown = false; // the KXR I/O window is visible
    int subPage = CamSubPlates; // the Debug page's sub-page shown
};

// The machine master setting of the panel's record.
bool CamMasterIsKxr();

// One status poll: 0, or 1 at the first failed read (the tick ends there;
// what it showed before stays). CamUpdating is 1 while it runs.
int CamStatusPoll(CamStatusSource& source, CamStatusView& view, const CamPollConditions& conditions);

// One position poll: the carousel position and its dial. 0, or 1 when the read failed.
int CamPositionPoll(CamStatusSource& source, CamStatusView& view);
