/*
 * Passes when an engine runtime can be built and destroyed without throwing.
 */
#include <gtest/gtest.h>
#include "engine/Runtime.h"
TEST(Runtime, Builds) { engine::Runtime rt; SUCCEED(); }
