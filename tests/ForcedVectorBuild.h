#pragma once

#include <hwy/targets.h>

#include <cstdint>

/** For tests that compare every vector build the processor has: forces one build on the
    dispatched calls (0: the processor chooses again). */
inline void forceBuild (int64_t target)
{
    hwy::SetSupportedTargetsForTest (target);
    hwy::GetChosenTarget().Update (hwy::SupportedTargets());
}

/** Lets the processor choose again when it goes, however the test leaves. */
struct ForcedBuildsOnly
{
    ~ForcedBuildsOnly() { forceBuild (0); }
};
