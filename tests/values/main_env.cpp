/*
 * Registers, before main runs, the environment that turns built-in raises into C++ exceptions.
 */
#include "tests/values/values_fixture.h"

namespace {
const auto* const kRaiseEnv = ::testing::AddGlobalTestEnvironment(new zq::testing::RaiseEnvironment);
}
