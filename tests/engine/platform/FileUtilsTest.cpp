/*
 * Exercises FileUtils on real folders that PlatformFixture provides. Relative names have two
 * meanings: reads go through the search paths in order, while writes, new folders and removals go
 * under the writable folder. Absolute names are used as given. Writes are all or nothing, so the
 * tests also list the folder afterwards to show that no temporary file stays behind.
 */
#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "engine/platform/FileUtils.h"

using eng::FileUtils;

namespace {

class FileUtilsTest : public PlatformFixture {
protected:
    // Asks for the instance each time instead of keeping a pointer, which destroyInstance() would
    // leave dangling.
    FileUtils* files() { return FileUtils::getInstance(); }
};

TEST_F(FileUtilsTest, ResolvesRelativeNamesThroughSearchPathsAndKeepsAbsoluteOnes) {
    writeFile("pic.png", "a");
    writeFile("sub/deep name.png", "b");
    std::string extra = root_ + "/extra/";
    writeFile(extra + "only-extra.png", "c");
    files()->addSearchPath(extra);
    std::string absoluteMissing = root_ + "/nowhere.png";

    struct Case {
        std::string name;
        std::string fullPath;
        bool exists;
    } cases[] = {
        {"pic.png", assets() + "pic.png", true},
        {"sub/deep name.png", assets() + "sub/deep name.png", true},
        {"only-extra.png", extra + "only-extra.png", true},
        {assets() + "pic.png", assets() + "pic.png", true},
        {"missing.png", "", false},
        {absoluteMissing, absoluteMissing, false},  // absolute names are kept as given
        {"sub", "", false},                         // a folder is not a file
        {"", "", false},
    };
    // An absolute name comes back even when nothing is there, so a non-empty path doesn't prove
    // that the file exists; isFileExist has to be asked as well.
    for (const Case& c : cases) {
        EXPECT_EQ(files()->fullPathForFilename(c.name), c.fullPath) << c.name;
        EXPECT_EQ(files()->isFileExist(c.name), c.exists) << c.name;
    }
}

TEST_F(FileUtilsTest, EarlierSearchPathWinsAndFrontInsertionGoesFirst) {
    std::string second = root_ + "/second";  // no trailing slash on purpose
    writeFile("same.png", "assets");
    writeFile(second + "/same.png", "second");
    files()->addSearchPath(second);
    EXPECT_EQ(files()->getSearchPaths().back(), second + "/");
    EXPECT_EQ(files()->getStringFromFile("same.png"), "assets");
    // The folder is already at the end of the list. Adding it at the front must still take effect,
    // so the same name now resolves to the other file.
    files()->addSearchPath(second, true);
    EXPECT_EQ(files()->getStringFromFile("same.png"), "second");
    // With no search paths a relative name has nowhere to be found, although both files are still
    // on disk.
    files()->setSearchPaths({});
    EXPECT_FALSE(files()->isFileExist("same.png"));
}

TEST_F(FileUtilsTest, WritablePathAlwaysEndsWithSlashAndIsAbsolute) {
    files()->setWritablePath(root_ + "/w");
    EXPECT_EQ(files()->getWritablePath(), root_ + "/w/");
    files()->setWritablePath("relative/dir");
    std::string p = files()->getWritablePath();
    EXPECT_EQ(p.front(), '/');
    EXPECT_EQ(p.back(), '/');
    // The next getInstance() makes a new object on which no path was set, so this checks the
    // default path too.
    FileUtils::destroyInstance();
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath().back(), '/');
}

TEST_F(FileUtilsTest, WriteAndReadRoundTripAnyBytesWithNoTemporaryLeft) {
    std::vector<uint8_t> bytes;
    // Multiplying by 7 and keeping the low byte runs through all 256 values, zero included, so the
    // data would show any text handling or stop at NUL.
    for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<uint8_t>(i * 7));
    std::string target = writable() + "blob.bin";
    ASSERT_TRUE(files()->writeDataToFile(bytes, target));
    EXPECT_EQ(files()->getDataFromFile(target), bytes);
    // Relative write targets go under the writable folder; replacing works too.
    ASSERT_TRUE(files()->writeStringToFile(std::string("x\0y", 3), "blob.bin"));
    EXPECT_EQ(readFile(target), std::string("x\0y", 3));
    ASSERT_TRUE(files()->writeStringToFile("", "empty.txt"));
    // Starts with one byte so that an empty result proves the read cleared it. Reading an empty
    // file succeeds, unlike reading a missing one.
    std::vector<uint8_t> out{1};
    EXPECT_TRUE(files()->readFile(writable() + "empty.txt", out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(listFolder(writable()), (std::vector<std::string>{"blob.bin", "empty.txt"}));
}

TEST_F(FileUtilsTest, FailedWriteLeavesPreviousFileAndNoTemporary) {
    std::string target = writable() + "keep.txt";
    writeFile(target, "previous");
    std::string folderTarget = writable() + "a-folder";
    std::filesystem::create_directories(folderTarget + "/inside");
    std::string big(64 * 1024, 'z');

    struct Case {
        const char* what;
        std::string path;
        rlim_t sizeLimit;  // 0: no limit
    } cases[] = {
        {"missing folder", root_ + "/no/such/dir/file.txt", 0},
        {"target is a folder", folderTarget, 0},
        {"disk full part way", target, 4096},
    };
    for (const Case& c : cases) {
        bool ok;
        if (c.sizeLimit) {
            // The limit lasts only for this block, so it can't affect the checks below. The text
            // is 65536 bytes and the limit 4096, so the write fails after it has begun.
            FileSizeLimit limit(c.sizeLimit);
            ok = files()->writeStringToFile(big, c.path);
        } else {
            ok = files()->writeStringToFile(big, c.path);
        }
        EXPECT_FALSE(ok) << c.what;
        // Checked after each row, but it matters most for the last, where the target itself is
        // being replaced: the old content must outlive the failed write.
        EXPECT_EQ(readFile(target), "previous") << c.what;
        EXPECT_EQ(listFolder(writable()), (std::vector<std::string>{"a-folder", "keep.txt"}))
            << c.what;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folderTarget + "/inside"));
    // Writing a file doesn't create its missing parent folders; that takes createDirectory.
    EXPECT_FALSE(std::filesystem::exists(root_ + "/no"));
}

TEST_F(FileUtilsTest, WriteListenerHearsEveryAttempt) {
    std::vector<std::pair<std::string, bool>> heard;
    // The listener gets the resolved path, not the name that was passed: "a.txt" arrives with the
    // writable folder in front. Failed writes are reported too, with false.
    files()->setWriteListener([&](const std::string& p, bool ok) { heard.emplace_back(p, ok); });
    files()->writeStringToFile("1", "a.txt");
    files()->writeStringToFile("2", root_ + "/missing/b.txt");
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::make_pair(writable() + "a.txt", true));
    EXPECT_EQ(heard[1], std::make_pair(root_ + "/missing/b.txt", false));
}

TEST_F(FileUtilsTest, ReadingMissingFilesGivesEmptyAndFalse) {
    // Filled beforehand to show that a failed read empties the buffer, so old bytes can't be taken
    // for file content.
    std::vector<uint8_t> out{1, 2};
    EXPECT_FALSE(files()->readFile("missing.txt", out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(files()->getStringFromFile("missing.txt"), "");
    EXPECT_TRUE(files()->getDataFromFile(root_ + "/missing.bin").empty());
    EXPECT_FALSE(files()->readFile(assets(), out));  // a folder
}

TEST_F(FileUtilsTest, DirectoriesAreCreatedWithParentsAndFilesRemoved) {
    EXPECT_TRUE(files()->createDirectory("photos/2024"));
    EXPECT_TRUE(files()->isDirectoryExist(writable() + "photos/2024"));
    EXPECT_TRUE(files()->createDirectory(writable() + "photos"));  // already there
    writeFile("icons/x.png", "x");
    EXPECT_TRUE(files()->isDirectoryExist("icons"));  // relative: through the search paths
    EXPECT_FALSE(files()->isDirectoryExist("icons/x.png"));

    ASSERT_TRUE(files()->writeStringToFile("x", "gone.txt"));
    EXPECT_TRUE(files()->removeFile("gone.txt"));
    EXPECT_FALSE(files()->isFileExist(writable() + "gone.txt"));
    // The file went with the first call, so removing it again reports false: the result tells
    // whether something was removed.
    EXPECT_FALSE(files()->removeFile("gone.txt"));
    EXPECT_FALSE(files()->removeFile(writable() + "photos"));  // folders are not removed
}

}  // namespace
