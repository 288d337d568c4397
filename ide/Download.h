#pragma once

// Sends the board image that the last full compile wrote (the image file of
// CurrentFileName) into the board's application flash, then the initial
// values of the program's variables; reports through message boxes and panel
// 6 of the main window. It reads the file once into a buffer of its own and
// copies the initial values before it first lets messages run, so nothing done
// meanwhile changes what reaches the board. The main window keeps the commands
// that would compile or change the program disabled while it runs.
void TransmitApplication();
