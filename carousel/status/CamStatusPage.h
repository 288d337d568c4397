#pragma once

class TCAM_Editor;

// The carousel window's live Debug page: adds the status controls the poll
// fills to the page and hooks the poll on the window's Timer1 and Timer2.
// Once, after the window is created.
void InstallCamStatusPoll(TCAM_Editor* editor);
