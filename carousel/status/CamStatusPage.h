#pragma once

class QWidget;
class TCAM_Editor;

// Creates the carousel window CAM_Editor and its plate, dispenser and KXR I/O
// status windows (owned by owner), with the Debug page's poll installed.
void CreateCarouselWindows(QWidget* owner);

// The carousel window's live Debug page: adds the status controls the poll
// fills to the page and hooks the poll on the window's Timer1 and Timer2.
// Once, after the window is created.
void InstallCamStatusPoll(TCAM_Editor* editor);
