#pragma once

// The HTTP test server beside the one environment every download test program needs:
// whatever proxy the environment names, nothing a test downloads leaves the machine.

#include "http_test_server.h"

#include <gtest/gtest.h>

namespace tsumugi::test {

struct NoProxyEnvironment : ::testing::Environment {
    void SetUp() override { clearProxyEnvironment(); }
};

// Registered once in each test program that includes this header.
inline ::testing::Environment* const noProxyEnvironment =
    ::testing::AddGlobalTestEnvironment(new NoProxyEnvironment);

} // namespace tsumugi::test
