#pragma once

#include <hwy/targets.h>

/*
    The call to the vector build the processor chose, for every dispatched routine of the engine.

    Highway's own dispatch asks the library for its chosen build on every call, through a call
    into the shared library: every dispatched routine then saved its arguments around that call
    and restored them after, some 30 instructions a call, and a held chord's block makes about
    150 such calls whatever its length. The chosen build lives in one object of the library's
    for the whole run: a call here reads its mask where a pointer to it lies, and jumps.

    It is the library's own object, not a copy of its answer: a build chosen again (the first
    call, a test forcing a build) is seen by the very next call, as through HWY_DYNAMIC_DISPATCH.
    Include after <hwy/highway.h>, whose tables the calls index.
*/
namespace VornakDSP
{
// The library's object once this library's static objects are built. Before that (a routine
// called from another static initialiser) a stand-in that chose nothing: its index 0 takes a
// table's first entry, which chooses through the library's object and calls that build.
extern hwy::ChosenTarget* chosenBuild;
} // namespace VornakDSP

#if HWY_IDE || ((HWY_TARGETS & (HWY_TARGETS - 1)) == 0)
// One build only: Highway calls it directly, without a table.
#define PEXIS_DYNAMIC_DISPATCH(FUNC_NAME) HWY_DYNAMIC_DISPATCH (FUNC_NAME)
#else
#define PEXIS_DYNAMIC_DISPATCH(FUNC_NAME) (*(HWY_DISPATCH_TABLE (FUNC_NAME)[VornakDSP::chosenBuild->GetIndex()]))
#endif
