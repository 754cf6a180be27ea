// The per-user settings file as an instance reads it: the bytes are the file on disk, and the
// processor re-reads it for the favourites as it does before every favourites change. A
// damaged file reads as no favourites; it never crashes the host.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::processor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzSupport::deliverPendingMessages();
    auto& processor = FuzzSupport::processor();
    static const auto file =
        FuzzSupport::homeFolder().getChildFile (".config/VORNAK/VORNAK Pexis/VORNAK Pexis.settings");

    FuzzSupport::writeFile (file, data, size);
    processor.readFavourites();
    return 0;
}
