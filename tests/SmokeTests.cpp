/*
 * Checks that a freshly constructed processor reports the expected display name.
 */
#include <gtest/gtest.h>
#include "processor/PexisProcessor.h"

TEST (Smoke, ProcessorHasName)
{
    PexisProcessor p;
    EXPECT_EQ (p.getName(), "VORNAK Pexis");
}
