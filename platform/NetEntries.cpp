// The table of the network module (NetModule.h): the one symbol it exports.
#include "platform/NetModule.h"
#include "platform/NetImplementation.h"

extern "C" __attribute__((visibility("default"))) const NetEntries* MorvanNetEntries()
{
    static const NetEntries entries{sizeof(NetEntries), kNetEntriesVersion, &net::DownloadUrlToFile,
                                    &net::VerifyDetachedSignature};
    return &entries;
}
