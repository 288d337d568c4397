#pragma once
#include "config/gateway/GatewayRefresh.h"
#include "platform/ShownWindow.h"
#include "platform/UiService.h"

#include <QDialog>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

class LinkForCommand;
class PanelStatusBar;
class QAction;
class QCheckBox;
class QListWidget;
class QMenu;
class QProgressBar;
class QTimer;

// "CANopen Gateway": a live list of CANopen objects of the nodes behind the
// board, read one after another while "Enable CANopen Objects Refresh" is
// ticked, with a value written into one of them on request. The list's pop-up
// menu adds, changes and deletes objects and loads and saves ".cgo" lists.
// Shown without blocking by the terminal's menu; on top, at the bottom left of
// the screen.
class TCANGateway : public ShownWindow<QDialog> {
    Q_OBJECT
public:
    explicit TCANGateway(QWidget* parent = nullptr);
    ~TCANGateway() override;

    void FormShow();
    void FormClose();
    void CheckCANObjClick();
    void Timer1Timer();
    void AddObject1Click();
    void DeleteObject1Click();
    void DeleteAllObjects1Click();
    void ChangeObjectDef1Click();
    void ChangeObjectValue1Click();
    void LoadObjectList1Click();
    void SaveObjectList1Click();

    QString FormatGatewayObjectLine(int n) const;
    void AddGatewayListLine();
    void SetGatewayMenuIdle();
    void SetGatewayMenuRunning();

    bool Running() const;
    GatewayRefresh& Refresh() { return m_refresh; }

    PanelStatusBar* StatusBar1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QCheckBox* CheckCANObj = nullptr;
    QTimer* Timer1;
    QMenu* PopupMenu1 = nullptr;
    QAction* AddObject1 = nullptr;
    QAction* DeleteObject1 = nullptr;
    QAction* ChangeObjectValue1 = nullptr;
    QAction* ChangeObjectDef1 = nullptr;
    QAction* DeleteAllObjects1 = nullptr;
    QAction* LoadObjectList1 = nullptr;
    QAction* SaveObjectList1 = nullptr;

protected:
    void OnShown() override;
    void OnHidden() override;

private:
    void BuildControls();
    QAction* MenuItem(const char* name, const QString& caption, void (TCANGateway::*handler)());
    void StartRefresh();
    void StopRefresh();
    // Ends a running refresh after a failure, with its message.
    void AbortRefresh(const QString& text, const QString& caption, MsgIcon icon);
    // The progress bar's maximum: the object count.
    void SetProgressMaximum();
    void RedrawLine(int n);
    void RebuildList();
    int SelectedObject() const;
    // Runs the definition dialog with the link closed on Ethernet: true on OK.
    bool RunDefinitionDialog();
    // At the bottom left of the work area, moved up off the panels it keeps
    // clear of where the screen has room.
    void PlaceWindow();

    GatewayRefresh m_refresh;
    bool m_placedWithFrame = false;
    std::unique_ptr<LinkForCommand> m_link;
};

extern TCANGateway* CANGateway;

// The rectangles on the screen that the gateway keeps clear of where the
// screen has room: the terminal's board names and connection status. The
// window list installs it; until then it keeps clear of nothing.
void SetGatewayKeepClear(std::function<std::vector<QRect>()> panels);
