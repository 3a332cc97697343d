/*
 * Checks how POSIX errno values become the Windows-style codes that fileErrorText and the access
 * log use. Mapped errnos take fixed codes. Unmapped ones keep their own number but must then have
 * no text. ENOENT is split by path into missing file (2) or missing directory (3), and
 * fileErrorText returns null for codes it does not know.
 */
#include <cerrno>
#include <gtest/gtest.h>
#include "fileio/error_codes.h"
#include "fileio/error_texts.h"
#include "fileio/temp_dir.h"

using namespace kalto;
using kalto::testing::TempDir;

TEST(ErrorCodes, ErrnoMapsToTheWindowsCodes) {
    const struct {
        int err;
        int code;
    } cases[] = {
        {ENOENT, 2},  {ENOTDIR, 3},     {EMFILE, 4},  {ENFILE, 4},  {EACCES, 5},     {EPERM, 5},
        {EBADF, 6},   {EXDEV, 17},      {EROFS, 19},  {EWOULDBLOCK, 32}, {ENOSPC, 112}, {EEXIST, 80},
        {ENAMETOOLONG, 123}, {EINVAL, 123}, {ENOTEMPTY, 145},
    };
    // For example, EWOULDBLOCK (a held lock) becomes 32, the sharing-violation code used by the
    // locking tests.
    for (const auto& c : cases) EXPECT_EQ(errnoToFileError(c.err), c.code) << "errno " << c.err;
}

TEST(ErrorCodes, UnmappedErrnoKeepsItsNumber) {
    EXPECT_EQ(errnoToFileError(EMLINK), EMLINK);
    // EMLINK passes through unchanged, and its number has no text.
    EXPECT_EQ(fileErrorText(errnoToFileError(EMLINK)), nullptr);
}

// File calls can fail with errnos whose numbers are codes of other errors; those must
// not be reported with a wrong text (EIO is 5, which would read "Access is denied.").
TEST(ErrorCodes, FileErrnosNeverBorrowAnotherErrorsText) {
    for (int err : {EIO, EBUSY, ENXIO, ENODEV, EFBIG, ENOSYS, ETIMEDOUT, ENOMEDIUM, ELOOP, EOVERFLOW}) {
        const int code = errnoToFileError(err);
        // An errno may keep its own number only if no text exists for that number.
        EXPECT_FALSE(code == err && fileErrorText(code) != nullptr) << "errno " << err;
    }
}

TEST(ErrorCodes, MissingFileOrMissingDirectory) {
    TempDir dir;
    ASSERT_TRUE(dir.valid());
    // The parent directory exists here, so the result is missing file (2). The next line's CONFIG
    // directory does not exist, so it gives 3.
    EXPECT_EQ(errnoToFileErrorForPath(ENOENT, dir / "KALTO.CFG"), 2);
    EXPECT_EQ(errnoToFileErrorForPath(ENOENT, dir / "CONFIG/KALTO.CFG"), 3);
    EXPECT_EQ(errnoToFileErrorForPath(ENOENT, "KALTO.CFG-not-here"), 2); // relative: the current directory exists
}

TEST(ErrorTexts, TableTextsAndUnknownCodes) {
    EXPECT_STREQ(fileErrorText(4), "The system cannot open the file. Too many open files!");
    EXPECT_STREQ(fileErrorText(1784), "The supplied user buffer is not valid for the requested operation.");
    EXPECT_EQ(fileErrorText(87), nullptr);
    // Code 0 and unlisted codes such as 87 return null rather than an empty string.
    EXPECT_EQ(fileErrorText(0), nullptr);
}
