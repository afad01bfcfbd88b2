// Fatal errors end the program through Halt. This runs an action and passes
// when it ended the program with an exit code that reports a failure.
#pragma once

#include "NumericRules.h"

#include <gtest/gtest.h>

#include <functional>

inline ::testing::AssertionResult HaltsWithAFailure(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EHalt& halt) {
        if (halt.ExitCode == 0)
            return ::testing::AssertionFailure() << "the program ended with exit code 0";
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the program went on";
}
