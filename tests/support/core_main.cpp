/*
 * Runs the linked tests after filling the tables once per process.
 */
#include <gtest/gtest.h>

#include "state/tables.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    pekorina::fillTables();
    return RUN_ALL_TESTS();
}
