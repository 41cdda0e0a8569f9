#pragma once

// A test that cannot run on this machine (a tool or service it needs is
// missing) says why and is skipped; under CI, whose set-up installs all that
// the tests need, that is a failure rather than a silent skip.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

inline bool RunningUnderCi()
{
    const char *ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

#define CANNOT_RUN(why)                                                                                              \
    do {                                                                                                             \
        if (RunningUnderCi())                                                                                        \
            GTEST_FAIL() << "CI must be able to run this test: " << (why);                                           \
        else                                                                                                         \
            GTEST_SKIP() << (why);                                                                                   \
    } while (false)
