#pragma once

// Reads the board's I/O registers for the I/O watch window and shows them,
// run by the terminal loop between status polls while IOWatchRefreshDue is 1
// and the board is not in boot mode. 0 ok (the loop clears the flag), 1 a read
// failed (the loop goes offline).
int RefreshIOWatch();
