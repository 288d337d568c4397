#include "ide/Download.h"

// The transfer itself is not built yet: a download sends nothing.
void TransmitApplication() {}
