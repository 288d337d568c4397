#pragma once
#include <functional>

// Lets the message loop handle what is pending, once. Long jobs call it between
// board exchanges (never inside one) so progress bars and Abort buttons work.
void ProcessMessages();

// Tests may replace what ProcessMessages does (nullptr restores the default,
// which asks Qt to process pending events when an application object exists).
void SetProcessMessagesHook(std::function<void()> hook);
