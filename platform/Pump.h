#pragma once
#include <functional>

// Lets the message loop handle what is pending, once. Long jobs call it between
// board exchanges (never inside one) so progress bars and Abort buttons work.
void ProcessMessages();

// The same, but keyboard and mouse input stays queued: for jobs that must not
// be re-entered by the user (a compile repaints its progress window with it).
void ProcessMessagesExceptInput();

// Tests may replace what both do (nullptr restores the default, which asks Qt
// to process pending events when an application object exists).
void SetProcessMessagesHook(std::function<void()> hook);
