#pragma once

#include "platform/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <memory>

// A test with the headless back end installed for its duration.
class HeadlessTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto backend = std::make_unique<platform::HeadlessBackend>();
        headless = backend.get();
        platform::install(std::move(backend));
    }
    void TearDown() override { platform::install(nullptr); }

    platform::HeadlessBackend *headless = nullptr;
};
