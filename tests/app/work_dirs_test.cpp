/*
 * Checks the directory tree derived from a working directory and that create() builds all of it.
 */
#include <gtest/gtest.h>
#include "app/work_dirs.h"
#include "fileio/temp_dir.h"

using namespace kalto;
using namespace kalto::testing;

TEST(WorkDirs, PathsBelowTheWorkingDirectory) {
    // With or without a trailing slash, every path ends up with exactly one slash between its
    // parts.
    for (const char* working : {"/run/k", "/run/k/"}) {
        const WorkDirs d = WorkDirs::below(working);
        EXPECT_EQ(d.working, "/run/k/");
        EXPECT_EQ(d.data, "/run/k/DATA/");
        EXPECT_EQ(d.log, "/run/k/LOG/");
        EXPECT_EQ(d.config, "/run/k/CONFIG/");
        EXPECT_EQ(d.temp, "/run/k/TEMP/");
        EXPECT_EQ(d.quicklooks, "/run/k/DATA/QUICKLOOKS/");
        EXPECT_EQ(d.mdfMbf, "/run/k/MDF_MBF/");
        EXPECT_EQ(d.retrievals, "/run/k/RETRIEVALS/");
        EXPECT_EQ(d.radiometerPc, "/run/k/RADIOMETER PC/");
    }
}

TEST(WorkDirs, CreateMakesTheWholeTreeAndToleratesExistingDirectories) {
    TempDir dir;
    ASSERT_TRUE(dir.valid());
    const WorkDirs d = WorkDirs::below(dir.path());
    // A second create() on the existing tree must not fail.
    d.create();
    d.create();
    for (const std::string* p : {&d.data, &d.log, &d.config, &d.temp, &d.quicklooks, &d.mdfMbf, &d.retrievals,
                                 &d.radiometerPc})
        EXPECT_TRUE(std::filesystem::is_directory(*p)) << *p;
}
